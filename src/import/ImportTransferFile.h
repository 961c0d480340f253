// The import command: reads the received transfer files (those dropped on the drop window, or
// those the user picks) one after another and lets the user store each as a new employee or
// as a new version of a stored one in its own import window. A file that cannot be imported
// is said and the next one follows; "&Annuleren" skips one file, the close box may stop the
// rest; several files end with one summary of what became of each. The drop window is busy
// for the whole command; every path empties the pending drop list (deleting its temporary
// copies) except a cancelled file dialog, which leaves it as it was.
#pragma once

#include "exchange/ImportedValues.h"

#include <functional>

class QWidget;

namespace velmora {

class DropTarget;
class CEmployeeStore;
class ImportDialog;
class CRecordListView;
class CRecordTable;
class CSettingsFile;
class CUnicodeString;

// What the import needs of the main window.
struct ImportContext {
    QWidget* mainWindow = nullptr;
    CRecordListView* employeeList = nullptr;
    CEmployeeStore* store = nullptr;
    DropTarget* dropTarget = nullptr; // null without a drop window: the file dialog asks
    const CSettingsFile* settings = nullptr;
    std::function<void()> setDropBusy;
    std::function<void()> setDropReady;
    std::function<void()> refreshEmployeeList;
    // Every stored current employee with the list's columns, in the list's order where the
    // list shows them all (empty: the list's rows).
    std::function<bool(CRecordTable* stored)> storedEmployees;
    // Runs the import window (for tests; empty: exec).
    std::function<int(ImportDialog& window)> runImportWindow;
};

void ImportTransferFile(const ImportContext& context);

} // namespace velmora
