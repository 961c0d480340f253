// Qt's own texts in a Dutch program: the file dialogs' columns, the standard buttons and the
// month names Qt formats itself. A test program of its own, since the translations and the
// locale hold for the whole process once installed.
#include "Application.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DutchQtTexts, FileDialogsStandardButtonsAndMonthsSpeakDutch) {
    ASSERT_TRUE(InstallDutchQtTexts()) << "Qt's Dutch translations (qt6-translations-l10n)";

    QFileSystemModel files;
    const auto header = [&](int column) {
        return files.headerData(column, Qt::Horizontal).toString().toStdString();
    };
    EXPECT_EQ(header(0), "Naam");
    EXPECT_NE(header(1), "Size");
    EXPECT_NE(header(3), "Date Modified");

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Annuleren");
    EXPECT_EQ(QLocale().monthName(3).toStdString(), "maart");
    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 1), QStringLiteral("d MMM yyyy")).toStdString(),
              "1 mrt. 2026");
}

} // namespace
} // namespace velmora
