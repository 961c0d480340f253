// The remark window: a multi-line remark read or written, resizable. The General
// tab opens it for "Opmerkingen", the Payroll tab for "Opmerkingen loonadm".
#pragma once

#include "support/UnicodeString.h"
#include "widgets/ControlWrappers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class RemarkDialog;
}

namespace velmora {

class RemarkDialog : public QDialog {
public:
    explicit RemarkDialog(QWidget* parent = nullptr);
    ~RemarkDialog() override;

    // Inputs, before exec().
    void SetRemark(const CUnicodeString& remark);
    void SetEditable(bool editable);

    // Output, meaningful after exec() == Accepted: the edit's text, fewer than 61440 characters.
    const CUnicodeString& Remark() const { return m_remark; }

    // "&Bewaren": closes with Accepted, the edited text kept.
    void accept() override;
    // Escape, "&Annuleren" and the close box: after a change, only when the user agrees.
    void reject() override;

private:
    std::unique_ptr<Ui::RemarkDialog> m_ui;
    EditBox m_edit;
    Button m_okButton;
    Button m_cancelButton;
    CUnicodeString m_remark;
    bool m_editable = false;
};

} // namespace velmora
