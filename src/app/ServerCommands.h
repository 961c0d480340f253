// The commands only the payroll administrator's edition has: receiving transfer files (the
// drop window and the import) and exporting. The main window gets them as it is made, from
// the edition it belongs to; the employer's edition has none, and its program holds none of
// their code, so that its main window shows no such menus.
#pragma once

#include <memory>

class QWidget;

namespace velmora {

class CDbConnection;
class CDbRecordset;
class DropWindow;
class DropTarget;
class CRecordListView;
class CRecordTable;

// The main window as the server commands work on it.
class ServerCommandsHost {
public:
    // The window that owns the commands' windows and messages.
    virtual QWidget* GetWindow() = 0;
    virtual CRecordListView& GetEmployeeList() = 0;
    virtual CDbConnection& GetDatabase() = 0;
    virtual CDbRecordset& GetMainRecordset() = 0;
    virtual void RefreshEmployeeList() = 0;
    // Every stored current employee with the list's columns, also those a search hides; in
    // the list's order where the list shows them all.
    virtual bool GetStoredEmployees(CRecordTable* stored) = 0;
    // A drop on the drop window has completed: called once the drag is over, never inside it.
    virtual void OnFileDropped() = 0;

protected:
    ~ServerCommandsHost() = default;
};

class ServerCommands {
public:
    virtual ~ServerCommands() = default;

    // The drop window: made as the main window opens (and by "&Import venster" when it is
    // gone), destroyed as the main window closes.
    virtual void CreateDropWindow() = 0;
    virtual void DestroyDropWindow() = 0;
    virtual bool IsDropWindowVisible() const = 0;
    virtual DropWindow* GetDropWindow() const = 0;
    virtual DropTarget* GetDropTarget() const = 0;
    // While a command runs the drop window takes no drops.
    virtual void SetDropBusy() = 0;
    virtual void SetDropReady() = 0;

    // "&Import venster": shows or hides the drop window, making it when it is gone.
    virtual void ToggleDropWindow() = 0;
    // "Importeer &bestand": a file the user picks, into the import window.
    virtual void ImportFile() = 0;
    // A completed drop on the drop window: the dropped file, into the import window.
    virtual void ImportDroppedFile() = 0;
    // "&Export": the export window on a copy of the employee list.
    virtual void Export() = 0;
};

// Makes an edition's server commands for its main window; null for an edition without them.
using ServerCommandsFactory = std::unique_ptr<ServerCommands> (*)(ServerCommandsHost& mainWindow);

} // namespace velmora
