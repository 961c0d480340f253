// The mutation overview window as users drive it: the period typed into its date fields, the
// rows and count it shows, the differences window and the read-only editor of a row, the
// print into a PDF file, the CSV saved, and the same rows from velmora-db.
#include "MutationOverviewDialog.h"
#include "ReadOnlyEditor.h"
#include "VersionDifferencesDialog.h"

#include "overview/MutationCsv.h"
#include "overview/MutationRegister.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Printing.h"
#include "support/TestFolder.h"
#include "support/gui/ModalWindows.h"
#include "tools/RunVelmoraDb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

namespace velmora::test {
namespace {

// Drives the overview window with simulated keys and clicks on a register built through the store.
// Hooks take the place of the message boxes, the file and print dialogs and the read-only editor,
// so a test does not wait for a user and can check what was asked. A test usually fills the
// register, opens the window on March, acts on a row or button found by its object name, then
// looks at the list, a hook's record or the file written. Handlers for modal windows are
// registered before the action that opens them.
class MutationOverviewDialogTest : public MutationRegisterFixture {
protected:
    // The message box and file dialog hooks are static and outlive a test, so each is switched on
    // and then reset, to start without answers or records of an earlier one.
    void SetUp() override {
        MutationRegisterFixture::SetUp();
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        FileDialogHook::Enable(true);
        FileDialogHook::Reset();
        // The handler keeps a copy of what the editor would show, so the test can check it after
        // the click. It captures this fixture and therefore has to be removed in TearDown.
        SetReadOnlyEditorHook([this](const ReadOnlyEmployee& view) { viewed.push_back(view); });
        const std::string path = db.Folder() + "/velmora.ini";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "";
        settings.SetFile(path.c_str());
    }
    // Runs after a failed ASSERT as well, so no hook, and above all not the one pointing to this
    // fixture, reaches the next test.
    void TearDown() override {
        SetReadOnlyEditorHook({});
        PrintDialogHook::PrintToPdf("");
        FileDialogHook::Reset();
        FileDialogHook::Enable(false);
        MessageBoxHook::Reset();
        MessageBoxHook::Enable(false);
    }

    // The window on the register, shown, with the rows of March 2026 typed in as a user does.
    std::unique_ptr<MutationOverviewDialog> OpenOnMarch() {
        auto window = std::make_unique<MutationOverviewDialog>(connection);
        // Set before the period is typed, as the rows read then depend on these settings. The
        // window gets a pointer: the fixture's settings must outlive it, which holds for a window
        // kept in a local variable of the test.
        window->SetSettingsFile(&settings);
        window->SetProgramTitle(QStringLiteral("Velmora Server"));
        window->show();
        // Keys and clicks are sent only once the window is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        TypePeriod(*window, kMarchFirst, kMarchLast);
        return window;
    }

    // Types both dates whole, from the first field on, then clicks "Vernieuwen" or, with
    // `enter`, presses Enter in the second field.
    static void TypePeriod(MutationOverviewDialog& window, const char* from, const char* to,
                           bool enter = false) {
        // Only the first field gets its focus from the code. The rest goes to whatever widget has
        // the focus, so the typing also checks that Tab leads from the first date to the second.
        window.findChild<QWidget*>("vanDate")->setFocus(Qt::TabFocusReason);
        const char* dates[] = {from, to};
        for (int i = 0; i < 2; ++i) {
            // Selects the whole text, so the keys that follow replace the old date instead of
            // adding to it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), dates[i]);
            // The first date ends with Tab in both ways of working; only the second can end with
            // Enter.
            QTest::keyClick(QApplication::focusWidget(),
                            i == 1 && enter ? Qt::Key_Return : Qt::Key_Tab);
        }
        // With Enter nothing is clicked, so new rows then prove that the key alone reads the
        // period.
        if (!enter)
            QTest::mouseClick(Button(window, "vernieuwenButton"), Qt::LeftButton);
    }

    // Searches by object name and type, and reports a name that is not found, which tells a
    // renamed button from one that does not work.
    static QPushButton* Button(MutationOverviewDialog& window, const char* name) {
        auto* button = window.findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    static QTreeWidget* List(MutationOverviewDialog& window) {
        return window.findChild<QTreeWidget*>("mutationList");
    }

    // The list's rows as the user sees them, each as its column texts.
    static std::vector<std::vector<std::string>> Shown(MutationOverviewDialog& window) {
        // The texts are copied out of the items, so the result can still be used after the window
        // is gone.
        std::vector<std::vector<std::string>> rows;
        QTreeWidget* list = List(window);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < list->columnCount(); ++c)
                row.push_back(list->topLevelItem(r)->text(c).toStdString());
            rows.push_back(row);
        }
        return rows;
    }

    // Needs the date next to the name, as one employee can have several rows: Bakker is listed on
    // 05-03 and on 20-03.
    static void SelectRow(MutationOverviewDialog& window, const char* naam, const char* date) {
        QTreeWidget* list = List(window);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = list->topLevelItem(r);
            if (item->text(0) == QLatin1String(date) && item->text(1) == QLatin1String(naam)) {
                list->setCurrentItem(item);
                return;
            }
        }
        // Reached only when no row matched; the selection is then still the one from before.
        ADD_FAILURE() << "no row " << naam << " " << date;
    }

    CSettingsFile settings;
    // Filled by the read-only editor hook, one entry for each time a version is viewed.
    std::vector<ReadOnlyEmployee> viewed;
};

TEST_F(MutationOverviewDialogTest, ShowsTheRowsOfTheTypedPeriodAndTheirCount) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    const auto rows = Shown(*window);
    const std::vector<ExpectedMutation>& expected = ExpectedMarchRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Columns 0, 1, 5 and 6 hold the date, name, kind and changes, the same four texts that
        // the expected rows give.
        EXPECT_EQ(rows[i][0], expected[i].date);
        EXPECT_EQ(rows[i][1], expected[i].naam);
        EXPECT_EQ(rows[i][5], expected[i].soort);
        EXPECT_EQ(rows[i][6], expected[i].changes);
    }
    EXPECT_EQ(window->findChild<QLabel*>("countLabel")->text().toStdString(), kMarchCount);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());

    // Another period, taken with Enter: the rows of that one only.
    TypePeriod(*window, "20-03-2026", "20-03-2026", true);
    // Abels, who is new, and the second change of Bakker are the two rows of that day.
    EXPECT_EQ(Shown(*window).size(), 2u);
    EXPECT_EQ(window->findChild<QLabel*>("countLabel")->text().toStdString(),
              "2 mutaties, 1 nieuw, 0 uit dienst");
}

TEST_F(MutationOverviewDialogTest, OpensOnLastMonthAndClosesWithEscape) {
    BuildMarchRegister();
    CCalendarDate first, last;
    PreviousMonth(CCalendarDate(), &first, &last);
    std::string van, totEnMet;
    bool closed = false;
    ModalWindows windows;
    // Registered before the window opens, because OpenMutationOverview returns only after it has
    // closed. What the handler sees is kept in variables outside it and compared afterwards.
    windows.When(OfClass<MutationOverviewDialog>(), [&](MutationOverviewDialog* window) {
        van = window->findChild<QDateEdit*>("vanDate")->date().toString("dd-MM-yyyy").toStdString();
        totEnMet = window->findChild<QDateEdit*>("totEnMetDate")
                       ->date()
                       .toString("dd-MM-yyyy")
                       .toStdString();
        // The keys go where the user's would: into the period's first field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Checked before the key is sent: without a focused widget there would be nothing to send
        // it to, and the window would not close.
        ASSERT_EQ(QApplication::focusWidget(), window->findChild<QWidget*>("vanDate"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        closed = !window->isVisible();
    });
    QWidget parent;
    OpenMutationOverview(&parent, connection, QStringLiteral("Velmora Server"), &settings);
    // No handler left over means the window did appear; otherwise the checks below would compare
    // values that were never filled in.
    EXPECT_EQ(windows.Pending(), 0);
    EXPECT_EQ(van, first.ToText());
    EXPECT_EQ(totEnMet, last.ToText());
    EXPECT_TRUE(closed);
}

TEST_F(MutationOverviewDialogTest, APeriodEndingBeforeItStartsIsRefusedAndTheRowsStay) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    // Both dates are valid by themselves and only their order is wrong, so the refusal concerns
    // the period as a whole.
    TypePeriod(*window, "31-03-2026", "01-03-2026");
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              CUnicodeString("De datum \"Van\" ligt na de datum \"Tot en met\".").GetString());
    // The refused period neither empties the list nor reads it again for other dates: the March
    // rows are still there.
    EXPECT_EQ(Shown(*window).size(), ExpectedMarchRows().size());
}

TEST_F(MutationOverviewDialogTest, ComparesARowWithTheVersionBeforeIt) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    // The three ways a user can open the differences of a row; they must lead to the same window.
    enum class How { Button, DoubleClick, EnterOnTheList };
    struct Case {
        const char* naam;
        const char* date;
        How how;
        const char* caption1;
        const char* functie1;
        const char* functie2;
    };
    // Aarts has no earlier version, so the caption says so and both values are empty. The Functie
    // line must still be in the window, since a line that is not found leaves the result without
    // its two entries.
    const Case cases[] = {
        // The deleted version of 15-03 is passed over.
        {"Dekker", "25-03-2026", How::Button, "Vorige versie", "Kok", "Chef"},
        {"Bakker", "05-03-2026", How::DoubleClick, "Vorige versie", "Kok", "Chef"},
        {"Aarts", "01-03-2026", How::Button, "Geen vorige versie", "", ""},
        {"Dekker", "25-03-2026", How::EnterOnTheList, "Vorige versie", "Kok", "Chef"},
    };
    for (const Case& c : cases) {
        SelectRow(*window, c.naam, c.date);
        std::vector<std::string> headers, functie;
        // A new one for each case, so that Pending below speaks of this case only.
        ModalWindows windows;
        windows.When(OfClass<VersionDifferencesDialog>(), [&](VersionDifferencesDialog* dialog) {
            // The texts are read while the dialog is open and copied, as the dialog is closed
            // before the checks run.
            const QAbstractItemModel* model = dialog->GetList().GetControl()->model();
            for (int col = 0; col < model->columnCount(); ++col)
                headers.push_back(model->headerData(col, Qt::Horizontal).toString().toStdString());
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toString() == QLatin1String("Functie")) {
                    functie = {model->index(row, 1).data().toString().toStdString(),
                               model->index(row, 2).data().toString().toStdString()};
                }
            }
            // Closes the dialog, which lets the click or key that opened it return to the test.
            dialog->reject();
        });
        QTreeWidget* list = List(*window);
        // Kept as a pointer on purpose: filling the list again would make new items, so the same
        // item afterwards shows that the list was left alone.
        QTreeWidgetItem* selected = list->currentItem();
        switch (c.how) {
        case How::DoubleClick:
            // The click goes to the viewport, because visualItemRect gives its position in the
            // viewport's coordinates.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(selected).center());
            break;
        case How::EnterOnTheList:
            window->activateWindow(); // back from the differences window of the cases before
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            // Enter has to arrive at the list itself; in a date field the same key reads the
            // period again.
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case How::Button:
            QTest::mouseClick(Button(*window, "verschillenButton"), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(windows.Pending(), 0) << c.naam;
        // The list was not read again: the user is still on the row.
        EXPECT_EQ(list->currentItem(), selected) << c.naam;
        EXPECT_EQ(headers,
                  (std::vector<std::string>{"Gegevens", c.caption1, "Deze versie", "Verschil"}))
            << c.naam;
        EXPECT_EQ(functie, (std::vector<std::string>{c.functie1, c.functie2})) << c.naam;
    }
}

TEST_F(MutationOverviewDialogTest, ViewsTheVersionOfARowWithItsChildren) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    SelectRow(*window, "Bakker", "20-03-2026");
    QTest::mouseClick(Button(*window, "bekijkenButton"), Qt::LeftButton);
    // One click views one version, and entry 0 can be read only if the hook was called.
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(ValueOf(viewed[0].employee, "Aantal kinderen"), "2");
    EXPECT_EQ(ValueOf(viewed[0].employee, col::DatumMutatie), "20-03-2026");
    // The children belong to the version of the row: Bram was added on 20-03, while the version
    // before has Anna alone.
    ASSERT_EQ(viewed[0].children.GetRowCount(), 2);
    EXPECT_EQ(ValueOf(viewed[0].children, col::NaamKind, 1), "Bram");
    // Bakker is the second employee hired by BuildMarchRegister.
    EXPECT_EQ(viewed[0].employeeNumber, 2);
}

// The window is opened and the period read as in the other tests, so the buttons are off for lack
// of a row and not because nothing was read yet.
TEST_F(MutationOverviewDialogTest, RowButtonsNeedASelectedRow) {
    auto window = OpenOnMarch(); // an empty register: no rows
    EXPECT_FALSE(Button(*window, "verschillenButton")->isEnabled());
    EXPECT_FALSE(Button(*window, "bekijkenButton")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>("countLabel")->text().toStdString(),
              "0 mutaties, 0 nieuw, 0 uit dienst");
}

TEST_F(MutationOverviewDialogTest, PrintsThroughThePrintDialogIntoAPdf) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    const std::string pdf = db.Folder() + "/overzicht.pdf";
    // Set before the click, so the print dialog is answered with this file as soon as it is asked
    // for.
    PrintDialogHook::PrintToPdf(pdf);
    QTest::mouseClick(Button(*window, "afdrukkenButton"), Qt::LeftButton);
    EXPECT_EQ(PrintDialogHook::PrintedCount(), 1);
    // A PDF file starts with these four characters, so the file was written and not just created.
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

TEST_F(MutationOverviewDialogTest, AReportTooLongForOnePageGoesOnOnTheNext) {
    // Sixty new employees on one day in March give sixty rows, meant to be more than one landscape
    // A4 page can hold.
    for (int i = 0; i < 60; ++i) {
        const std::string naam = "Werknemer" + std::to_string(i);
        Hire(naam.c_str(), "10-03-2026", {});
    }
    auto window = OpenOnMarch();
    ASSERT_EQ(Shown(*window).size(), 60u);
    const std::string pdf = db.Folder() + "/lang.pdf";
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // Prints straight to the writer, without the button and the dialog, so the page size and
    // orientation are fixed by the test.
    ASSERT_TRUE(window->PrintTo(writer));
    const std::string content = ReadFile(pdf);
    std::size_t pages = 0;
    // The line end belongs to the search text: without it the /Type /Pages entry, which holds the
    // page tree, would be counted as a page too.
    for (std::size_t at = content.find("/Type /Page\n"); at != std::string::npos;
         at = content.find("/Type /Page\n", at + 1))
        ++pages;
    // Two or more, as the exact number depends on the height of the rows in the font at hand.
    EXPECT_GE(pages, 2u);
}

TEST_F(MutationOverviewDialogTest, SavesTheRowsAsCsvForItsOwnerOnly) {
    BuildMarchRegister();
    auto window = OpenOnMarch();
    const std::string chosen = db.Folder() + "/maart";
    // The name is given without an extension; the window adds .csv, as the path checked below
    // shows.
    FileDialogHook::PrepareAnswer(chosen);
    QTest::mouseClick(Button(*window, "opslaanButton"), Qt::LeftButton);
    const std::string saved = chosen + ".csv";
    const auto dialogs = FileDialogHook::TakeShown();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].folder, "Mutatieoverzicht 01-03-2026 tot en met 31-03-2026.csv")
        << "the name proposed for the period shown";
    // The file holds the same bytes as the CSV of the rows the window keeps, with nothing added or
    // converted on the way.
    EXPECT_EQ(ReadFile(saved), MutationCsv(window->Overview().Rows()));
    // Read and write for the owner and nothing for the group or others, as the file holds personal
    // data.
    EXPECT_EQ(ModeOf(saved), 0600u);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());

    // The name with ".csv" added is asked for before it is replaced; No keeps it.
    WriteFile(saved, "eerder");
    // Again without the extension: the file dialog knows only of maart, so the question about the
    // existing maart.csv has to come from the window.
    FileDialogHook::PrepareAnswer(chosen);
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    QTest::mouseClick(Button(*window, "opslaanButton"), Qt::LeftButton);
    const auto asked = MessageBoxHook::TakeShown();
    ASSERT_EQ(asked.size(), 1u);
    // No is the default button, so an Enter pressed without reading keeps the file.
    EXPECT_EQ(asked[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(ReadFile(saved), "eerder");

    // A folder that cannot be written says so.
    FileDialogHook::PrepareAnswer(db.Folder() + "/geen-map/maart.csv");
    QTest::mouseClick(Button(*window, "opslaanButton"), Qt::LeftButton);
    const auto failed = MessageBoxHook::TakeShown();
    ASSERT_EQ(failed.size(), 1u);
    // The first 40 characters are the fixed part of the message, up to and including the space
    // after the colon. What follows is not compared.
    EXPECT_EQ(std::u16string_view(failed[0].text).substr(0, 40),
              u"Het bestand kan niet opgeslagen worden: ");
}

TEST_F(MutationOverviewDialogTest, VelmoraDbPrintsTheRowsTheWindowShows) {
    BuildMarchRegister();
    std::vector<std::vector<std::string>> shown;
    {
        // The inner block destroys the window before HandToProgram closes the connection the
        // window was given.
        auto window = OpenOnMarch();
        shown = Shown(*window);
    }
    ASSERT_FALSE(shown.empty());
    const std::string program = HandToProgram();
    const ToolRun run = Tool({"changes", program, "--from", kMarchFirst, "--to", kMarchLast});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<std::string>> printed;
    // The position after the first line end; the search for rows starts there.
    std::size_t start = run.out.find('\n') + 1; // after the column names
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        // Starts with one field and adds one at each tab, so empty columns keep their place: a
        // line with six tabs gives seven fields.
        std::vector<std::string> fields(1);
        for (char c : run.out.substr(start, end - start)) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        printed.push_back(fields);
    }
    // Taking the last entry off an empty vector is not allowed, so output without lines must stop
    // the test here.
    ASSERT_FALSE(printed.empty());
    printed.pop_back(); // the count line
    // Equal in order, number of columns and texts, so a change in how the window shows a value has
    // to be made in the program's output too.
    EXPECT_EQ(printed, shown);
}

} // namespace
} // namespace velmora::test
