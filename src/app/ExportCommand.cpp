// The administrator's export command. Compiled into the administrator's edition only.
#include "CZPH_ClientDlg.h"

namespace velmora {

void CZPH_ClientDlg::OnExport() {
    SetDropBusy();
    SetDropReady();
}

} // namespace velmora
