#include "CImportDlg.h"

namespace velmora {

// Until the employee editor is part of the build, viewing shows nothing.
void OpenEmployeeView(const EmployeeView&) {}

} // namespace velmora
