// The administrator's receiving and exporting commands on a main window: the drop window with
// its drop target, the import of transfer files and the export. Compiled into the
// administrator's edition only.
#pragma once

#include "ServerCommands.h"

#include <QPointer>

namespace velmora {

class ServerEditionCommands : public ServerCommands {
public:
    explicit ServerEditionCommands(ServerCommandsHost& mainWindow);

    void CreateDropWindow() override;
    void DestroyDropWindow() override;
    bool IsDropWindowVisible() const override;
    DropWindow* GetDropWindow() const override;
    DropTarget* GetDropTarget() const override { return m_dropTarget; }
    void SetDropBusy() override;
    void SetDropReady() override;

    void ToggleDropWindow() override;
    void ImportFile() override;
    void ImportDroppedFile() override;
    void Export() override;

private:
    // The file dropped on the drop window, else one the user picks, into the import window,
    // which decides how it is stored.
    void ImportTransferFile();

    ServerCommandsHost& m_mainWindow;
    QPointer<DropWindow> m_dropWindow;
    DropTarget* m_dropTarget = nullptr; // a child of the main window
};

// The factory the administrator's edition hands its main window.
std::unique_ptr<ServerCommands> MakeServerEditionCommands(ServerCommandsHost& mainWindow);

} // namespace velmora
