// Opening the employee editor read-only on one stored version, as the history window does for
// "&Bekijken". Kept apart so that the window does not depend on how the editor is driven.
#pragma once

#include "data/RecordTable.h"
#include "support/SettingsFile.h"

#include <functional>

class QWidget;

namespace velmora {

// What the read-only editor is given: the version (row 0), its children, the employee number
// and whether the worked days/hours feature is on.
struct ReadOnlyEmployee {
    CRecordTable employee;
    CRecordTable children;
    long long employeeNumber = 0;
    bool daysHours = true;
};

// Runs the editor modally over `owner`; it changes nothing.
void OpenReadOnlyEditor(QWidget* owner, const ReadOnlyEmployee& view,
                        const CSettingsFile& settings);

// Test hook: while set, the editor does not open and the hook is given what it would show.
void SetReadOnlyEditorHook(std::function<void(const ReadOnlyEmployee&)> hook);

} // namespace velmora
