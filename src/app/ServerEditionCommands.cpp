/*
 * Ties a new set of server commands to one main window.
 */
#include "ServerEditionCommands.h"

namespace velmora {

// Keeps only a reference, so the window must outlive this object.
ServerEditionCommands::ServerEditionCommands(ServerCommandsHost& mainWindow)
    : m_mainWindow(mainWindow) {}

std::unique_ptr<ServerCommands> MakeServerEditionCommands(ServerCommandsHost& mainWindow) {
    return std::make_unique<ServerEditionCommands>(mainWindow);
}

} // namespace velmora
