/*
 * Fills the About window from its form and the edition's texts and plays a sound on each icon
 * click.
 */
#include "AboutDialog.h"

#include "Edition.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "ui_AboutDialog.h"

namespace velmora {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
    setWindowTitle(QString::fromLatin1(edition::kAboutCaption));
    m_ui->versieLabel->setText(QString::fromLatin1(edition::kAboutText));
    m_ui->pictogramButton->setIcon(ProgramIcon());
    connect(m_ui->pictogramButton, &QAbstractButton::clicked, this, [this] { OnIconClicked(); });
    setFixedSize(sizeHint());
}

// Defined here, where Ui::AboutDialog is a complete type; unique_ptr needs that to delete the
// form.
AboutDialog::~AboutDialog() = default;

void AboutDialog::OnIconClicked() {
    PlayWaveResource(res::AboutSound);
}

} // namespace velmora
