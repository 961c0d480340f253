// The administrator's receiving commands: the drop window and the import. Compiled into the
// administrator's edition only.
#include "CZPH_ClientDlg.h"

namespace velmora {

void CZPH_ClientDlg::OnImportFile() {
    SetDropBusy();
    SetDropReady();
}

void CZPH_ClientDlg::OnImportWindow() {}

void CZPH_ClientDlg::SetDropBusy() {}

void CZPH_ClientDlg::SetDropReady() {}

} // namespace velmora
