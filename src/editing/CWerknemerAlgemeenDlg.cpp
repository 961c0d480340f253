/*
 * Sets up an editor page from its template and keeps the inputs it is handed; Open and
 * SetNewEmployee both update those inputs first and then run Refresh, which puts the
 * out-of-service flag back to false.
 */
#include "CWerknemerAlgemeenDlg.h"

#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "ui_CWerknemerAlgemeenDlg.h"

namespace velmora {

CWerknemerAlgemeenDlg::CWerknemerAlgemeenDlg(QWidget* parent)
    : CEditorPage(parent), m_ui(std::make_unique<Ui::CWerknemerAlgemeenDlg>()) {
    LoadTemplate(this, *m_ui, tmpl::WerknemerAlgemeen);
}

CWerknemerAlgemeenDlg::~CWerknemerAlgemeenDlg() = default;

void CWerknemerAlgemeenDlg::Open(const EditorInputs& inputs) {
    m_inputs = inputs;
    Refresh();
}

bool CWerknemerAlgemeenDlg::ValidateAndStore() {
    return true;
}

void CWerknemerAlgemeenDlg::Refresh() {
    m_outOfService = false;
}

void CWerknemerAlgemeenDlg::SetNewEmployee(bool isNew) {
    m_inputs.newEmployee = isNew;
    Refresh();
}

} // namespace velmora
