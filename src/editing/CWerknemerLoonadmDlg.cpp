#include "CWerknemerLoonadmDlg.h"

#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "ui_CWerknemerLoonadmDlg.h"

namespace velmora {

// A first form of the page: the template and the page's place in the editor. Its controls,
// checks and states follow.
CWerknemerLoonadmDlg::CWerknemerLoonadmDlg(QWidget* parent)
    : CEditorPage(parent), m_ui(std::make_unique<Ui::CWerknemerLoonadmDlg>()) {
    LoadTemplate(this, *m_ui, tmpl::WerknemerLoonadm);
}

CWerknemerLoonadmDlg::~CWerknemerLoonadmDlg() = default;

void CWerknemerLoonadmDlg::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    Refresh();
}

bool CWerknemerLoonadmDlg::ValidateAndStore() {
    return true;
}

void CWerknemerLoonadmDlg::Refresh() {}

} // namespace velmora
