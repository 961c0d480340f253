#include "RemarkDialog.h"

#include "EditorDialogs.h"

#include "SaveButtons.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_RemarkDialog.h"

#include <QResizeEvent>

namespace velmora {

namespace {

// The edit fills the window but for these margins; the buttons sit this far from the edges.
constexpr int kEditWidthMargin = 20;
constexpr int kEditHeightMargin = 50;
constexpr int kButtonMargin = 10;
// A remark is handed back with fewer than 61440 characters.
constexpr int kRemarkLimit = 61439;

} // namespace

RemarkDialog::RemarkDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RemarkDialog>()) {
    LoadTemplate(this, *m_ui, tmpl::Opmerking);
    // Resizable with a maximise box and no minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    m_edit.Attach(m_ui->IDC_OPMERKING);
    m_okButton.Attach(m_ui->IDOK);
    m_cancelButton.Attach(m_ui->IDCANCEL);
    connect(m_ui->IDOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons are as wide as their texts need, also at a large scale factor.
    for (QPushButton* button : {m_ui->IDOK, m_ui->IDCANCEL})
        button->resize(button->sizeHint().expandedTo(button->size()));
    PlaceControls();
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
    m_ui->IDCANCEL->setDefault(!editable);
    if (editable)
        m_edit.SetFocus();
    else
        m_cancelButton.SetFocus();
}

void RemarkDialog::OnOK() {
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
            accept();
            return;
        }
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    m_remark = FromQString(text.left(kRemarkLimit));
    accept();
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

void RemarkDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isMinimized())
        PlaceControls();
}

void RemarkDialog::PlaceControls() {
    const int width = this->width();
    const int height = this->height();
    QWidget* edit = m_ui->IDC_OPMERKING;
    edit->resize(qMax(0, width - kEditWidthMargin), qMax(0, height - kEditHeightMargin));
    QPushButton* cancel = m_ui->IDCANCEL;
    QPushButton* ok = m_ui->IDOK;
    cancel->move(width - cancel->width() - kButtonMargin,
                 height - cancel->height() - kButtonMargin);
    ok->move(cancel->x() - ok->width() - kButtonMargin, height - ok->height() - kButtonMargin);
    update();
}

} // namespace velmora
