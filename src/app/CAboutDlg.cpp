/*
 * Fills the dialog from its template, then sets the edition's texts and the program icon, and ties
 * a click on that icon to the chime.
 */
#include "CAboutDlg.h"

#include "Edition.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "ui_CAboutDlg.h"

namespace velmora {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    LoadTemplate(this, *m_ui, tmpl::About);
    setWindowTitle(QString::fromLatin1(edition::kAboutCaption));
    m_ui->IDC_ABOUT_TEXT->setText(QString::fromLatin1(edition::kAboutText));
    m_ui->IDC_ABOUT_ICON->setIcon(ProgramIcon());
    connect(m_ui->IDC_ABOUT_ICON, &QAbstractButton::clicked, this, [this] { OnIconClicked(); });
    setFixedSize(sizeHint());
}

// Defined here because the header only declares Ui::CAboutDlg, and the unique_ptr needs the
// complete type to delete it.
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnIconClicked() {
    PlayWaveResource(res::AboutSound);
}

} // namespace velmora
