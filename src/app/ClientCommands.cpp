// The employer's edition neither receives, nor has a drop window, nor exports: these commands
// do nothing (their menus are removed as the window opens).
#include "CZPH_ClientDlg.h"

namespace velmora {

void CZPH_ClientDlg::CreateDropWindow() {}
void CZPH_ClientDlg::DestroyDropWindow() {}
bool CZPH_ClientDlg::IsDropWindowVisible() const {
    return false;
}
CDropDlg* CZPH_ClientDlg::GetDropWindow() const {
    return nullptr;
}
void CZPH_ClientDlg::SetDropBusy() {}
void CZPH_ClientDlg::SetDropReady() {}
void CZPH_ClientDlg::OnImportWindow() {}
void CZPH_ClientDlg::OnImportFile() {}
void CZPH_ClientDlg::OnDropMessage() {}
void CZPH_ClientDlg::ImportTransferFile() {}
void CZPH_ClientDlg::OnExport() {}

} // namespace velmora
