#include "ServerEditionCommands.h"

namespace velmora {

ServerEditionCommands::ServerEditionCommands(CZPH_ClientDlg& mainWindow)
    : m_mainWindow(mainWindow) {}

std::unique_ptr<ServerCommands> MakeServerEditionCommands(CZPH_ClientDlg& mainWindow) {
    return std::make_unique<ServerEditionCommands>(mainWindow);
}

} // namespace velmora
