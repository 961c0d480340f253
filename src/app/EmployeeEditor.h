// How the main window's commands run the employee editor: in new mode for "&Nieuw..." and in
// view mode (with "&Mutatie" allowed) for "&Bekijken...". The commands hand over copies and get
// the edited tables back; storing them is theirs.
#pragma once

#include "SoftChecks.h"
#include "data/RecordTable.h"
#include "support/SettingsFile.h"

#include <functional>

class QWidget;

namespace velmora {

enum class EditorMode { New, View };

struct EmployeeEditorSession {
    // Inputs.
    EditorMode mode = EditorMode::View;
    CRecordTable employee; // row 0 is the version shown
    CRecordTable children;
    long long employeeNumber = 0; // "ID_Aangever"
    bool daysHours = true;
    const CSettingsFile* settings = nullptr;
    SofiHolderLookup sofiHolder; // another current employee with a Sofi-nummer

    // Outputs, meaningful only when saved.
    bool saved = false;
    CRecordTable savedEmployee; // new mode: the edited employee and children
    CRecordTable savedChildren;
    bool hasMutation = false; // view mode: "&Mutatie" made a new version
    CRecordTable mutationEmployee;
    CRecordTable mutationChildren;
};

// Runs the editor modally over `owner` and fills in the outputs; true when saved.
bool RunEmployeeEditor(QWidget* owner, EmployeeEditorSession* session);

// Test hook: while set, the editor does not open; the hook plays the user's part and fills in
// the outputs.
void SetEmployeeEditorHook(std::function<void(EmployeeEditorSession&)> hook);

} // namespace velmora
