#include "RemarkDialog.h"

#include "EditorDialogs.h"

#include "SaveButtons.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_RemarkDialog.h"

namespace velmora {

namespace {

// A remark is handed back with fewer than 61440 characters.
constexpr int kRemarkLimit = 61439;

} // namespace

RemarkDialog::RemarkDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RemarkDialog>()) {
    m_ui->setupUi(this);
    // Resizable with a maximise box and no minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    m_edit.Attach(m_ui->opmerkingEdit);
    m_okButton.Attach(m_ui->bewarenButton);
    m_cancelButton.Attach(m_ui->annulerenButton);
    connect(m_ui->bewarenButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->annulerenButton, &QPushButton::clicked, this, &QDialog::reject);
}

RemarkDialog::~RemarkDialog() = default;

void RemarkDialog::SetRemark(const CUnicodeString& remark) {
    m_remark = remark;
    m_edit.SetText(remark);
}

void RemarkDialog::SetEditable(bool editable) {
    m_editable = editable;
    m_edit.SetReadOnly(!editable);
    ShowSaveButtons(m_okButton, m_cancelButton, editable);
    m_ui->annulerenButton->setDefault(!editable);
    if (editable)
        m_edit.SetFocus();
    else
        m_cancelButton.SetFocus();
}

void RemarkDialog::accept() {
    // The edit shows every line break as one "\n". A remark that came in with Windows line
    // breaks ("\r\n", as a transfer file from a Windows office has them) keeps them: unchanged
    // it is handed back as it came, changed its new lines take the same form.
    CUnicodeString typed;
    m_edit.GetText(&typed);
    QString text = ToQString(typed);
    const QString remark = ToQString(m_remark);
    if (remark.contains(QLatin1String("\r\n"))) {
        if (text == QString(remark).replace(QLatin1String("\r\n"), QLatin1String("\n")) &&
            m_remark.GetLength() <= kRemarkLimit) {
            QDialog::accept();
            return;
        }
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    m_remark = FromQString(text.left(kRemarkLimit));
    QDialog::accept();
}

void RemarkDialog::reject() {
    if (m_editable) {
        CUnicodeString typed;
        m_edit.GetText(&typed);
        // The edit shows a Windows line break as one "\n".
        const QString remark =
            ToQString(m_remark).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (ToQString(typed) != remark && !MayDiscardChanges(this))
            return;
    }
    QDialog::reject();
}

} // namespace velmora
