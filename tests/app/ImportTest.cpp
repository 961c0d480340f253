// Receiving in Velmora Server's main window on real databases: files dropped on the drop
// window or picked with "Importeer &bestand", the import window run as the user runs it, and
// what ends up stored; the drop window's life with the main window.
#include "AppTestSupport.h"

#include "data/EmployeeColumns.h"
#include "exchange/TransferFile.h"
#include "import/DropTarget.h"
#include "import/DropWindow.h"
#include "import/ImportDialog.h"
#include "import/ImportMessages.h"
#include "import/ImportTransferFile.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Resources.h"
#include "posix/Process.h"
#include "support/Base64Coder.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::Employee;

// stat follows links, so a link whose target is missing counts as absent, and so does a path that
// cannot be looked up for another reason.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The tests count on these rows: three employees to start with, a next number of 4, and names that
// occur once, so that "where Naam = 'Jansen'" finds one row until an import adds another version.
const std::vector<Employee> kThree = {
    {"Jansen", "01-02-1970", "100"},
    {"Bakker", "31-12-1969", "80"},
    {"Visser", "29-02-1988", "50"},
};

// Each test starts with a main window open on a database that holds kThree. Received makes a
// transfer file from a listed employee, DropFiles or the prepared file dialog offers it, and
// WithImportWindow or WithImportWindows plays the user in the window that follows. A dropped file
// waits until events are processed; a picked one is imported inside OnImportFile. What was said is
// then taken from MessageBoxHook, and what was stored is read back with Count and Value over the
// window's own connection.
class ImportTest : public test::AppWindowTest {
protected:
    // The employees are stored before the window opens, so its list holds them from the start. The
    // messages shown up to then are taken at the end, because the tests count messages exactly and
    // would otherwise count those of the set-up as their own.
    void SetUp() override {
        AppWindowTest::SetUp();
        FileDialogHook::Enable(true);
        FileDialogHook::Reset();
        CreateDatabase();
        AddEmployees(kThree);
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(window->Open());
        MessageBoxHook::TakeShown();
    }
    // The database is closed and the window destroyed before the base class cleans up. The test
    // for null is for a set-up that ended before the window was made.
    void TearDown() override {
        if (window)
            window->CloseDatabase();
        window.reset();
        // The transfer files are still there after an import, so the folders they were written to
        // are removed here.
        for (const std::string& folder : m_written)
            RemoveTempPath(folder);
        FileDialogHook::Reset();
        FileDialogHook::Enable(false);
        AppWindowTest::TearDown();
    }

    // The stored row of the employee named `naam`, as the list holds it.
    CRecordTable ListedRow(const char* naam) {
        CRecordTable rows, row;
        EXPECT_TRUE(window->GetEmployeeList().GetAllRows(&rows));
        row.SetColumns(rows.Columns());
        // All rows with the name are kept, not just the first. A caller that needs one employee
        // has to check the count, as Received does.
        for (int i = 0; i < rows.GetRowCount(); ++i) {
            CUnicodeString value;
            rows.GetValue(i, col::Naam, &value);
            if (value.ToUtf8() == naam)
                row.AddRow(*rows.RowAt(i));
        }
        return row;
    }

    // Only the name, birth date and sex are filled in; the other columns stay empty. The row gets
    // its full width first, because SetAt writes at the index that Find gives, whatever the order
    // of the columns. An empty list gives a table with columns and no rows, which stands for an
    // employee without children.
    static CRecordTable Children(std::initializer_list<const char*> names) {
        CRecordTable table;
        CUnicodeStringArray columns;
        for (const ColumnDef& column : KinderenColumns())
            columns.Add(column.name);
        table.SetColumns(columns);
        for (const char* name : names) {
            CRecordTable one;
            CUnicodeStringArray row;
            row.SetSize(columns.GetCount());
            row.SetAt(columns.Find(col::NaamKind), name);
            row.SetAt(columns.Find(col::Geboortedatum), "01-02-2003");
            row.SetAt(columns.Find(col::Geslacht), "V");
            table.AddRow(row);
        }
        return table;
    }

    // A transfer file as the employer's program writes it (its send path's writer), made from
    // the stored employee `naam` with a new address.
    using Changes = std::vector<std::pair<const char*, std::string>>;
    std::string Received(const char* naam, std::initializer_list<const char*> kids,
                         const char* adres = "Kade 4") {
        return Received(naam, Children(kids), {{"Adres", adres}});
    }
    // The changes are made on a copy of the listed row, so the database keeps the old values until
    // the file is imported. The fixed values go in first and `changes` after them, so a change
    // wins: with "Dijk 1" as address the row gets "Kade 4" and then "Dijk 1". The Sofi-nummer is
    // filled in because a file without one is refused; it also shows up in the file's name, as in
    // Visser_123456782.txt.
    std::string Received(const char* naam, const CRecordTable& children, const Changes& changes) {
        CRecordTable employee = ListedRow(naam);
        // The lines below write to row 0, so the name must match exactly one listed employee. It
        // no longer does once a test has stored the same name as a new employee.
        EXPECT_EQ(employee.GetRowCount(), 1);
        employee.SetValue(0, "Adres", CUnicodeString("Kade 4"));
        employee.SetValue(0, "Sofi-nummer", CUnicodeString("123456782"));
        employee.SetValue(0, "ID", CUnicodeString("913")); // the sender's own row number
        for (const auto& [column, value] : changes)
            employee.SetValue(0, column, CUnicodeString::FromUtf8(value));
        CUnicodeString path, attachment, subject;
        EXPECT_TRUE(WriteTransferFile(&employee, &children, &path, &attachment, &subject));
        // The writer chooses the folder itself, so it is noted here for TearDown.
        m_written.push_back(FolderOfPath(path.ToUtf8()));
        return path.ToUtf8();
    }

    // One drag and drop onto the drop window; the import runs once events are processed.
    bool Drop(const QMimeData& data) {
        DropWindow* target = window->GetDropWindow();
        EXPECT_NE(target, nullptr);
        if (!target)
            return false;
        // The enter event goes first, as in a real drag: a window that does not accept it gets no
        // drop. A result of true says only that the drop was accepted, not that the file is any
        // good; a folder or a damaged file is accepted here and refused later with a message.
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    // Bytes outside plain ASCII are percent-encoded and the slashes kept, so a file "gro\xEFt.txt"
    // ends as "gro%EFt.txt" and reaches the program with its original bytes. The mime data is gone
    // when this returns, while the import comes later, so the drop window must have taken what it
    // needs during the drop.
    bool DropFiles(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        // By the path's own bytes, as a file manager gives a name that is not UTF-8.
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromEncoded(
                "file://" + QByteArray::fromStdString(path).toPercentEncoding("/")));
        data.setUrls(urls);
        return Drop(data);
    }

    // Runs `action`; when the import window shows up meanwhile, `decide` gets it and must close
    // it. Returns whether it showed up.
    bool WithImportWindow(const std::function<void()>& action,
                          const std::function<void(ImportDialog&)>& decide) {
        // The handler must be in place before `action` starts, since the import window is modal
        // and `action` does not return until it is closed.
        test::ModalWindows windows;
        windows.When(test::OfClass<ImportDialog>(), [&](ImportDialog* dialog) {
            decide(*dialog);
            // A window left open by `decide` would keep `action` waiting, so it is cancelled here.
            if (dialog->isVisible())
                dialog->reject();
        });
        action();
        // One handler was registered and it is used up when a window appears, so nothing pending
        // means the window was shown.
        return windows.Pending() == 0;
    }

    // Runs `action`; each import window that shows up meanwhile gets the next of `decide`
    // (and is cancelled when it is still open afterwards). Gives the captions seen.
    std::vector<std::string>
    WithImportWindows(const std::function<void()>& action,
                      const std::vector<std::function<void(ImportDialog&)>>& decide) {
        std::vector<std::string> captions;
        test::ModalWindows windows;
        // This handler stays in place for each next import window, where When in WithImportWindow
        // serves for one.
        windows.Every(test::OfClass<ImportDialog>(), [&](ImportDialog* dialog) {
            captions.push_back(dialog->windowTitle().toStdString());
            // The caption has already been added, so the first window finds size 1 and takes
            // decide[0]. With one decision and three windows the second and third get none, and an
            // empty list serves to check that no window comes at all.
            if (captions.size() <= decide.size())
                decide[captions.size() - 1](*dialog);
        });
        action();
        return captions;
    }

    // A file with `name` in the test's folder holding `bytes`.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk when the path is returned. Binary mode and the string's own length keep a NUL
        // inside the bytes. Opening also empties an existing file, so a loop can use one name
        // again.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The button's handler has run to its end when click returns, so a caller can look at the
    // window straight away. A disabled button ignores the click.
    static void Click(ImportDialog& dialog, const char* name) {
        test::Child<QPushButton>(&dialog, name)->click();
    }

    // The query runs on the window's own connection, so the database must still be open in the
    // window.
    int Count(const std::string& sql) {
        CDbRecordset recordset;
        recordset.SetConnection(window->GetDatabase().GetConnection());
        EXPECT_TRUE(recordset.Open(CUnicodeString::FromUtf8(sql)));
        return recordset.GetRecordCount();
    }
    // Only the first row is read, so the query has to pick out one row or give an order. A
    // computed column needs a name to be asked for, hence "max(ID) as M".
    std::string Value(const std::string& sql, const char* column) {
        CDbRecordset recordset;
        recordset.SetConnection(window->GetDatabase().GetConnection());
        EXPECT_TRUE(recordset.Open(CUnicodeString::FromUtf8(sql)));
        CRecordTable table;
        recordset.ReadAll(&table);
        CUnicodeString value;
        table.GetValue(0, column, &value);
        return value.ToUtf8();
    }

    // This is the state in which a next file can be dropped: target enabled, window ready, nothing
    // waiting. The loops check it after each case, so that a case that leaves the target busy is
    // reported there and not as a refused drop in the next one.
    void ExpectReady() {
        EXPECT_TRUE(window->GetDropTarget()->IsEnabled());
        EXPECT_TRUE(window->GetDropWindow()->IsReady());
        EXPECT_EQ(window->GetDropTarget()->GetPendingCount(), 0);
    }

    std::unique_ptr<MainWindow> window;
    // Folders of the files made by Received, removed in TearDown. Files made by WriteFile are in
    // the test's own folder and are not listed here.
    std::vector<std::string> m_written;
};

TEST_F(ImportTest, ADroppedFileStoredAsAMutationBecomesTheCurrentVersionWithItsChildren) {
    const std::string file = Received("Jansen", {"Anna", "Bram"});
    // The ID and number are read before the import, because afterwards two rows have this name and
    // the same query would no longer point to the old one.
    const std::string oldId = Value("select ID from Werknemer where Naam = 'Jansen'", "ID");
    const std::string number =
        Value("select ID_Aangever from Werknemer where Naam = 'Jansen'", "ID_Aangever");
    ASSERT_TRUE(DropFiles({file}));
    bool busyMeanwhile = false;
    std::string importedName, matchedName;
    const bool shown = WithImportWindow(
        [] { QCoreApplication::processEvents(); },
        [&](ImportDialog& dialog) {
            // Drops are closed off while the import window is open: the target is disabled and the
            // drop window not ready. The flag is narrowed below with the refusal of a second drag,
            // so it ends true only if all three held.
            busyMeanwhile =
                !window->GetDropTarget()->IsEnabled() && !window->GetDropWindow()->IsReady();
            // A second file dragged meanwhile is refused.
            QMimeData second;
            second.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
            QDragEnterEvent enter(window->GetDropWindow()->rect().center(), Qt::CopyAction, &second,
                                  Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->GetDropWindow(), &enter);
            busyMeanwhile = busyMeanwhile && !enter.isAccepted();
            CUnicodeStringArray row;
            dialog.GetImportList().GetRow(0, &row);
            // Nothing has been clicked yet, so a selected row here means that the window itself
            // found the stored employee the file belongs to.
            CRecordTable selected;
            dialog.GetStoredList().GetSelectedRows(&selected);
            CUnicodeString naam;
            selected.GetValue(0, col::Naam, &naam);
            matchedName = naam.ToUtf8();
            Click(dialog, "mutatieButton");
        });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(matchedName, "Jansen");
    // A complete file is stored as a mutation without a question; the question about empty fields
    // is for files that lack some.
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());

    // The import is the current version, numbered as the stored one, with its children; the
    // previous version is history.
    EXPECT_EQ(Count("select * from Werknemer where Naam = 'Jansen'"), 2);
    EXPECT_EQ(Value("select Historie from Werknemer where ID = " + oldId, "Historie"), "Ja");
    const std::string newId =
        Value("select ID from Werknemer where Naam = 'Jansen' and Historie = False", "ID");
    EXPECT_NE(newId, oldId);
    // 913 is the row number in the sender's database. The stored row must get one of its own here.
    EXPECT_NE(newId, "913");
    EXPECT_EQ(Value("select * from Werknemer where ID = " + newId, "Adres"), "Kade 4");
    // The number in ID_Aangever belongs to the employee and stays the same over the versions,
    // while ID differs for each version.
    EXPECT_EQ(Value("select * from Werknemer where ID = " + newId, "ID_Aangever"), number);
    // In Kinderen the column ID_Aangever holds the ID of one version in Werknemer, not that
    // version's ID_Aangever. Each version has its own children, so the query must use newId and
    // not `number`.
    EXPECT_EQ(Count("select * from Kinderen where ID_Aangever = " + newId), 2);
    // The main list shows it, selected, and the user's file is still there.
    EXPECT_EQ(window->GetEmployeeList().GetRowCount(), 3);
    CRecordTable selected;
    window->GetEmployeeList().GetSelectedRows(&selected);
    CUnicodeString id;
    selected.GetValue(0, col::ID, &id);
    EXPECT_EQ(id.ToUtf8(), newId);
    EXPECT_TRUE(Exists(file));
    ExpectReady();
}

// The file the send command hands to the mail program, dropped on the drop window: the
// import carries every value and child of the version that was sent.
TEST_F(ImportTest, AFileSentByMailImportsAsTheVersionThatWasSent) {
    WriteSettings("[Settings]\r\nEMail=loonadministratie@example.nl\r\n");
    CDbRecordset& main = window->GetMainRecordset();
    // Find makes Jansen the current record, which ReadCurrentRecord reads and UpdateRecord writes
    // back. Moving the recordset in between would put the values in another employee's row.
    ASSERT_TRUE(main.Find("Naam = 'Jansen'"));
    CRecordTable sent;
    ASSERT_TRUE(main.ReadCurrentRecord(&sent));
    sent.SetValue(0, "Sofi-nummer", CUnicodeString("123456782"));
    // The decoded file is text with sections and "key=value" lines, so a value with a line break,
    // "=", ";" and brackets shows whether such characters survive the journey.
    sent.SetValue(0, "Opmerkingen", CUnicodeString("regel 1\r\nregel 2 = ; [x]"));
    sent.SetValue(0, "Aantal kinderen", CUnicodeString("2")); // as the editor keeps it
    ASSERT_TRUE(main.UpdateRecord(&sent));
    CUnicodeString idText;
    sent.GetValue(0, col::ID, &idText);
    long long sentId = 0;
    ASSERT_TRUE(ParseRecordNumber(idText, &sentId));
    CEmployeeStore store(window->GetDatabase(), main);
    CRecordTable kids = Children({"Anna", "Bram"});
    ASSERT_TRUE(store.SaveChildren(sentId, &kids));
    // The record was changed behind the list's back, so the list is read again first. The row
    // selected after that is the employee OnSend sends; selecting before the refresh could lose
    // the choice.
    window->RefreshEmployeeList();
    ASSERT_TRUE(window->GetEmployeeList().SelectRowWhere(col::ID, idText));

    ProcessRecorder::Enable(true);
    ProcessRecorder::Reset();
    window->OnSend();
    const auto runs = ProcessRecorder::TakeRuns();
    ProcessRecorder::Enable(false);
    MessageBoxHook::TakeShown(); // the send question
    // Each recorded run is a list of arguments in which the file's path follows "--attach". The
    // loop stops one before the end, so an "--attach" without a value is not read past.
    std::string attachment;
    for (const auto& run : runs) {
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            if (run[i] == "--attach")
                attachment = run[i + 1];
        }
    }
    // Without this stop an empty path would be dropped below, and the test would fail on something
    // other than the missing mail.
    ASSERT_FALSE(attachment.empty()) << "no mail was handed over";

    ASSERT_TRUE(DropFiles({attachment}));
    ASSERT_TRUE(WithImportWindow([] { QCoreApplication::processEvents(); },
                                 [](ImportDialog& dialog) { Click(dialog, "mutatieButton"); }));
    const std::string newId =
        Value("select ID from Werknemer where Naam = 'Jansen' and Historie = False", "ID");
    // The same ID would mean that no new version was stored, and the comparison below would have
    // nothing to compare.
    ASSERT_NE(newId, std::to_string(sentId));
    // Every column but the version's own ID, its Historie and the insurances (which the file
    // carries only when the sender has them switched on) came across unchanged.
    CDbRecordset versions;
    versions.SetConnection(window->GetDatabase().GetConnection());
    ASSERT_TRUE(
        versions.Open(CUnicodeString("select * from Werknemer where Naam = 'Jansen' order by ID")));
    CRecordTable both;
    versions.ReadAll(&both);
    ASSERT_EQ(both.GetRowCount(), 2);
    const CUnicodeStringArray& names = both.Columns();
    for (int c = 0; c < names.GetCount(); ++c) {
        const std::string name = names.ElementAt(c)->ToUtf8();
        // FindWerknemerColumn can give null for a column it does not know. Such a column is still
        // compared; only a known insurance column is left out.
        const ColumnDef* column = FindWerknemerColumn(name.c_str());
        if (name == col::ID || name == col::Historie || (column && column->insurance))
            continue;
        EXPECT_EQ(both.RowAt(0)->ElementAt(c)->ToUtf8(), both.RowAt(1)->ElementAt(c)->ToUtf8())
            << name;
    }
    EXPECT_EQ(Count("select * from Kinderen where ID_Aangever = " + newId), 2);
}

// "Nieuw" makes a second current Bakker beside the first and leaves that one alone. The new row
// gets the highest number plus one, here 3 + 1 = 4, and the list grows from three rows to four.
TEST_F(ImportTest, APickedFileStoredAsNewGetsTheNextNumber) {
    const std::string file = Received("Bakker", {});
    FileDialogHook::PrepareAnswer(file);
    // A picked file is imported within OnImportFile, so no events have to be processed first, as
    // they do after a drop.
    ASSERT_TRUE(WithImportWindow([&] { window->OnImportFile(); },
                                 [](ImportDialog& dialog) { Click(dialog, "nieuwButton"); }));
    const auto dialogs = FileDialogHook::TakeShown();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, CUnicodeString(importmsg::FileDialogCaption).GetString());
    EXPECT_EQ(Count("select * from Werknemer where Naam = 'Bakker' and Historie = False"), 2);
    EXPECT_EQ(Value("select max(ID_Aangever) as M from Werknemer", "M"), "4");
    EXPECT_EQ(window->GetEmployeeList().GetRowCount(), 4);
    EXPECT_TRUE(Exists(file));
    ExpectReady();
}

TEST_F(ImportTest, WhatCannotBeImportedIsSaidAndLeavesNothingBehind) {
    const std::string good = Received("Visser", {});
    // The Adres column does not hold 200 characters. The temporary string lives until the call is
    // over, so its c_str() is still good while the file is written.
    const std::string tooLong = Received("Visser", {}, std::string(200, 'x').c_str());
    const std::string garbage = m_folder + "/plain.txt";
    // This is the text a transfer file holds once decoded, but written uncoded, so it must be
    // refused as a bad format.
    std::ofstream(garbage) << "[Version]\r\nVersion=1.1\r\n";
    const int before = Count("select * from Werknemer");
    struct Case {
        const char* name;
        std::function<bool()> drop;
        const char* caption;
        std::string text; // the start of the message
    };
    // The drops are stored as functions so that each takes place in its own turn of the loop,
    // after the case before it has been checked.
    const std::vector<Case> cases = {
        {"no transfer file", [&] { return DropFiles({garbage}); }, importmsg::ErrorCaption,
         importmsg::BadFormat},
        {"a value longer than its column", [&] { return DropFiles({tooLong}); },
         importmsg::ErrorCaption, std::string(importmsg::BadFormat) + "\n\nHet veld \"Adres\""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.drop()) << c.name;
        EXPECT_FALSE(
            WithImportWindow([] { QCoreApplication::processEvents(); }, [](ImportDialog&) {}))
            << c.name;
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, U16(c.caption)) << c.name;
        // rfind with position 0 looks only at the start of the message, so 0 means that the
        // message begins with the text. The length limit that follows the field's name need not be
        // given here.
        EXPECT_EQ(shown[0].text.rfind(CUnicodeString::FromUtf8(c.text).GetString(), 0), 0u)
            << c.name;
        EXPECT_EQ(Count("select * from Werknemer"), before) << c.name;
        ExpectReady();
    }
    EXPECT_TRUE(Exists(good) && Exists(garbage)) << "the user's files are never deleted";
}

// A file cut off or changed on the way never blanks an employee: one that lost the name or the
// Sofi-nummer is refused, one that lost other fields is stored as a mutation only when the
// user says so, having seen which fields it leaves empty.
TEST_F(ImportTest, ADamagedFileIsCaughtBeforeAnythingIsStored) {
    const std::string whole = test::ReadWholeFile(Received("Jansen", {"Anna"}));
    ASSERT_GT(whole.size(), 200u);
    CBase64Coder header;
    // The header is 32 bytes, which Base64 codes as 44 characters with one "=" at the end, so 43
    // remain after the loop below. The case that cuts at 44 characters keeps a full last group and
    // so decodes to 33 bytes, one more than this header.
    header.Encode(std::string_view("[Version]\r\nVersion=1.1\r\n[Data]\r\n"));
    std::string headerOnly = header.GetText();
    while (headerOnly.back() == '=')
        headerOnly.pop_back();
    // Four Base64 characters code three bytes, so the cut is rounded down to a multiple of four: a
    // length of 1010 gives 505 and then 504. The first half then decodes without a broken group at
    // its end.
    const std::size_t half = whole.size() / 2 / 4 * 4; // on a Base64 group
    struct Case {
        const char* name;
        std::string bytes;
        bool refused; // else: the import window asks before the mutation
    };
    // The NUL and the "!" leave the second half in the file, yet the question about empty fields
    // is expected as for the file cut in half: what comes after the damage does not count as
    // received. None of the cases may change the number of stored employees.
    const std::vector<Case> cases = {
        {"the version header only", headerOnly, true},
        {"cut after the header", whole.substr(0, 44), true},
        {"cut in half", whole.substr(0, half), false},
        {"a NUL in the outer text", whole.substr(0, half) + '\0' + whole.substr(half), false},
        {"a stray character in the outer text", whole.substr(0, half) + '!' + whole.substr(half),
         false},
    };
    const int before = Count("select * from Werknemer");
    for (const Case& c : cases) {
        const std::string file = WriteFile("damaged.txt", c.bytes);
        ASSERT_TRUE(DropFiles({file})) << c.name;
        const auto captions =
            WithImportWindows([] { QCoreApplication::processEvents(); }, {[](ImportDialog& dialog) {
                                  // Enter on the question: its default, No.
                                  Click(dialog, "mutatieButton");
                                  // Answering No goes back to the import window instead of closing
                                  // it, so the user can still choose something else. The window is
                                  // cancelled afterwards, and nothing is stored.
                                  EXPECT_TRUE(dialog.isVisible());
                              }});
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        // A refused file brings up no import window at all; the others bring up one.
        EXPECT_EQ(captions.empty(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(shown[0].text, U16(importmsg::BadFormat) +
                                         u"\n\nHet bestand heeft geen Naam en geen Sofi-nummer.")
                << c.name;
        } else {
            EXPECT_EQ(shown[0].text.rfind(u"Het bestand laat deze velden leeg: ", 0), 0u) << c.name;
            EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoDefaultNo) << c.name;
            // No answer was prepared, so the No came from the question's own default.
            EXPECT_FALSE(shown[0].prepared) << c.name;
        }
        EXPECT_EQ(Count("select * from Werknemer"), before) << c.name;
        ExpectReady();
    }
}

TEST_F(ImportTest, AnEmployeeWithoutNameOrSofiNummerIsRefusedSayingWhichIsMissing) {
    struct Case {
        Changes changes;
        const char16_t* line;
    };
    const Case cases[] = {
        {{{"Naam", ""}}, u"\n\nHet bestand heeft geen Naam."},
        {{{"Sofi-nummer", ""}}, u"\n\nHet bestand heeft geen Sofi-nummer."},
        {{{"Naam", ""}, {"Sofi-nummer", ""}},
         u"\n\nHet bestand heeft geen Naam en geen Sofi-nummer."},
    };
    // The sending program writes no such file: these are made by hand.
    for (const Case& c : cases) {
        // The file has two layers: each value is coded by itself behind its key, and the whole
        // text is then coded again.
        std::string plain = "[Version]\r\nVersion=1.1\r\n[Data]\r\n";
        // Both keys are written every time. A key named in the case's changes gets an empty value,
        // so "Naam=" is in the file with nothing behind it; the value given in the change plays no
        // part.
        for (const auto& [key, value] : Changes{{"Naam", "Jansen"}, {"Sofi-nummer", "123456782"}}) {
            bool emptied = false;
            for (const auto& change : c.changes)
                emptied = emptied || std::string(change.first) == key;
            CBase64Coder coded;
            coded.Encode(std::string_view(emptied ? "" : value));
            std::string text = coded.GetText();
            // The test for empty comes first because back() may not be called on an empty string,
            // and an emptied value codes to one. "Jansen" and the number are 6 and 9 bytes,
            // multiples of three, and have no "=" to remove; a value of another length would.
            while (!text.empty() && text.back() == '=')
                text.pop_back();
            plain += std::string(key) + "=" + text + "\r\n";
        }
        CBase64Coder outer;
        outer.Encode(std::string_view(plain));
        const std::string file = WriteFile("handmade.txt", outer.GetText());
        FileDialogHook::PrepareAnswer(file);
        EXPECT_TRUE(WithImportWindows([&] { window->OnImportFile(); }, {}).empty());
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, U16(importmsg::BadFormat) + c.line);
        EXPECT_EQ(shown[0].caption, U16(importmsg::ErrorCaption));
    }
    EXPECT_EQ(Count("select * from Werknemer"), 3);
}

// Values longer than a short column holds are refused naming the field, as the long ones are.
TEST_F(ImportTest, AValueLongerThanItsShortColumnIsRefusedNamingTheField) {
    for (const char* column : {"Postcode", "Voorletters", "Telefoon", "Personeelsnummer"}) {
        const ColumnDef* def = FindWerknemerColumn(column);
        // The value below is made one character longer than the limit, which says something only
        // for a column that has a limit.
        ASSERT_TRUE(def && def->limit > 0) << column;
        const std::string file =
            Received("Visser", Children({}), {{column, std::string(def->limit + 1, '7')}});
        FileDialogHook::PrepareAnswer(file);
        EXPECT_TRUE(WithImportWindows([&] { window->OnImportFile(); }, {}).empty()) << column;
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << column;
        // The whole message is compared, so the field's name and its limit must both be right,
        // unlike the check on the start of the text for Adres above.
        EXPECT_EQ(shown[0].text,
                  CUnicodeString::FromUtf8(std::string(importmsg::BadFormat) + "\n\nHet veld \"" +
                                           column + "\" is langer dan " +
                                           std::to_string(def->limit) + " tekens.")
                      .GetString())
            << column;
    }
    EXPECT_EQ(Count("select * from Werknemer"), 3);
}

// The file claims 3 children but carries 7. What is stored must follow the children themselves, or
// the employee would disagree with the rows in Kinderen.
TEST_F(ImportTest, AantalKinderenIsTheNumberOfChildrenStored) {
    const CRecordTable kids = Children({"A", "B", "C", "D", "E", "F", "G"});
    const std::string file = Received("Bakker", kids, {{"Aantal kinderen", "3"}});
    FileDialogHook::PrepareAnswer(file);
    ASSERT_EQ(WithImportWindows([&] { window->OnImportFile(); },
                                {[](ImportDialog& dialog) { Click(dialog, "nieuwButton"); }})
                  .size(),
              1u);
    // Two employees are called Bakker by now; the one just stored has the highest ID.
    const std::string id = Value("select max(ID) as M from Werknemer where Naam = 'Bakker'", "M");
    EXPECT_EQ(Count("select * from Kinderen where ID_Aangever = " + id), 7);
    EXPECT_EQ(Value("select * from Werknemer where ID = " + id, "Aantal kinderen"), "7");
}

// What is dropped but is no file is said, with the reason, as for a file picked in the dialog.
TEST_F(ImportTest, AFolderOrABrokenLinkIsRefusedSayingWhy) {
    const std::string dangling = m_folder + "/weg.txt";
    const std::string loop = m_folder + "/rond.txt";
    ASSERT_EQ(::symlink((m_folder + "/bestaat-niet").c_str(), dangling.c_str()), 0);
    // A link that points to itself can be made, but opening it never reaches a file. It must be
    // told apart from the link above, whose target is simply missing.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    struct Case {
        std::string path;
        const char* line;
    };
    const Case cases[] = {
        {m_folder, importmsg::PathIsFolder},
        {dangling, importmsg::PathDanglingLink},
        {loop, importmsg::PathLinkLoop},
    };
    for (const Case& c : cases) {
        // Each path is offered both ways, since a drop and the file dialog reach the import by
        // different routes and must give the same message. The drop itself is accepted, and the
        // refusal comes only when events are processed.
        for (const bool dropped : {true, false}) {
            if (dropped) {
                ASSERT_TRUE(DropFiles({c.path})) << c.path;
                QCoreApplication::processEvents();
            } else {
                FileDialogHook::PrepareAnswer(c.path);
                window->OnImportFile();
            }
            const auto shown = MessageBoxHook::TakeShown();
            ASSERT_EQ(shown.size(), 1u) << c.path;
            // The message line has a place for the path, which arg fills in, so the whole text can
            // be compared.
            const QString line = QString::fromUtf8(c.line).arg(QString::fromStdString(c.path));
            EXPECT_EQ(shown[0].text, U16(importmsg::BadFormat) + line.toStdU16String()) << c.path;
            ExpectReady();
        }
    }
    EXPECT_EQ(Count("select * from Werknemer"), 3);
}

// Five attachments dragged together: one import window each, "(n van 5)" in its caption, each
// decided on its own, a failing file said and passed, and one summary at the end.
TEST_F(ImportTest, SeveralFilesDroppedTogetherAreImportedOneAfterAnother) {
    // All five files are made before the first import, while each name still matches one listed
    // employee. Their order decides the captions and the summary below.
    const std::vector<std::string> files = {
        Received("Jansen", {"Anna"}),
        Received("Bakker", {}, "Dijk 1"),
        Received("Visser", {}),
        WriteFile("kapot.txt", "geen overdrachtsbestand"),
        Received("Visser", {}, "Plein 9"),
    };
    const int before = Count("select * from Werknemer");
    ASSERT_TRUE(DropFiles(files));
    const auto captions =
        WithImportWindows([] { QCoreApplication::processEvents(); },
                          {[](ImportDialog& dialog) { Click(dialog, "nieuwButton"); },
                           [](ImportDialog& dialog) { Click(dialog, "mutatieButton"); },
                           [](ImportDialog& dialog) { Click(dialog, "annulerenButton"); },
                           [](ImportDialog& dialog) { Click(dialog, "mutatieButton"); }});
    // The numbers count files, not windows: the fourth file cannot be read and gets no window, so
    // the captions go from 3 to 5 and four decisions serve five files.
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Import werknemer (1 van 5)", "Import werknemer (2 van 5)",
                            "Import werknemer (3 van 5)", "Import werknemer (5 van 5)"}));
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, U16(importmsg::BadFormat)); // the fourth file
    EXPECT_EQ(shown[1].caption, U16(importmsg::MultiFileCaption));
    // Employees are named by their name, the unreadable file by its file name. Visser is in two
    // lines because its third file was cancelled and its fifth stored.
    EXPECT_EQ(shown[1].text, u"Resultaat van 5 bestanden:\n"
                             u"\nNieuw bewaard: Jansen"
                             u"\nAls mutatie bewaard: Bakker, Visser"
                             u"\nOvergeslagen: Visser"
                             u"\nGeweigerd: kapot.txt");
    // Three of the five files are stored, each as one row: a new Jansen and new versions of Bakker
    // and Visser, so 3 + 3 = 6 rows. Only the new employee adds to the current ones, 3 + 1 = 4,
    // because a mutation turns the version before it into history.
    EXPECT_EQ(Count("select * from Werknemer"), before + 3);
    EXPECT_EQ(Count("select * from Werknemer where Historie = False"), 4);
    EXPECT_EQ(Value("select * from Werknemer where Naam = 'Visser' and Historie = False", "Adres"),
              "Plein 9");
    for (const std::string& file : files)
        EXPECT_TRUE(Exists(file)) << "the user's files stay";
    ExpectReady();
}

// Only the first window is closed with its close box. With the answer No the second and third are
// cancelled by the helper, which asks nothing, so either answer gives two messages: the question
// and the summary.
TEST_F(ImportTest, TheCloseBoxAsksWhetherToStopTheRest) {
    const std::vector<std::string> files = {Received("Jansen", {}), Received("Bakker", {}),
                                            Received("Visser", {})};
    for (const MsgAnswer stop : {MsgAnswer::Yes, MsgAnswer::No}) {
        MessageBoxHook::PrepareAnswer(stop);
        // Several picked files are given to the dialog as one answer with a line for each path.
        FileDialogHook::PrepareAnswer(files[0] + "\n" + files[1] + "\n" + files[2]);
        const auto captions = WithImportWindows([&] { window->OnImportFile(); },
                                                {[](ImportDialog& dialog) { dialog.close(); }});
        EXPECT_EQ(captions.size(), stop == MsgAnswer::Yes ? 1u : 3u);
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, U16(importmsg::StopRestQuestion));
        // Files left unread are named by their file names.
        const std::u16string skipped = stop == MsgAnswer::Yes
                                           ? u"Jansen, Bakker_123456782.txt, Visser_123456782.txt"
                                           : u"Jansen, Bakker, Visser";
        EXPECT_EQ(shown[1].text, u"Resultaat van 3 bestanden:\n"
                                 u"\nNieuw bewaard: geen"
                                 u"\nAls mutatie bewaard: geen"
                                 u"\nOvergeslagen: " +
                                     skipped + u"\nGeweigerd: geen");
        // The file dialog must let the user pick more than one file. Taking the shown dialogs here
        // also keeps this round's dialog out of the next one.
        EXPECT_EQ(FileDialogHook::TakeShown().at(0).mode, FileDialogMode::OpenMany);
    }
    EXPECT_EQ(Count("select * from Werknemer"), 3);
}

// A file over the size limit is refused whole, also one whose name is not UTF-8 and is read
// through a private copy: the copy is never cut to the limit, which would make its start pass.
TEST_F(ImportTest, AFileOverTheSizeLimitIsRefusedWhateverItsName) {
    std::string bytes = test::ReadWholeFile(Received("Visser", {}));
    bytes += '\0'; // the text ends here; what follows only makes the file too large
    // The length is now 100 bytes over the limit, and the beginning is a complete, valid file.
    // Reading only the first part would therefore import it instead of refusing it.
    bytes.resize(kMaxTransferFileSize + 100, 'A');
    // The escape \xEF ends at the "t" because that is no hexadecimal digit; a letter from a to f
    // there would be taken into it. The single byte EF followed by "t" is not valid UTF-8.
    for (const char* name : {"groot.txt", "gro\xEFt.txt"}) {
        const std::string file = WriteFile(name, bytes);
        ASSERT_TRUE(DropFiles({file})) << name;
        EXPECT_TRUE(WithImportWindows([] { QCoreApplication::processEvents(); }, {}).empty())
            << name;
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].text, U16(importmsg::BadFormat)) << name;
        EXPECT_TRUE(Exists(file)) << name;
        ExpectReady();
    }
    EXPECT_EQ(Count("select * from Werknemer"), 3);
}

TEST_F(ImportTest, NamedContentIsImportedFromAPrivateCopyThatIsDeletedInEveryOutcome) {
    const std::string file = Received("Visser", {});
    const std::string content = test::ReadWholeFile(file);
    for (const bool valid : {true, false}) {
        QMimeData data;
        // Here the drag carries a name and the bytes themselves instead of the path of a file, so
        // the program has to write the content to a file of its own before it can import it.
        data.setData(QLatin1String(dropfmt::ContentName), "Visser_123456782.txt");
        data.setData(QLatin1String(dropfmt::Content),
                     QByteArray::fromStdString(valid ? content : std::string("not coded!")));
        ASSERT_TRUE(Drop(data));
        CUnicodeString copy;
        // The path of the copy can be asked only while the drop is still waiting, so it is read
        // before events are processed. The copy exists from the drop on.
        ASSERT_TRUE(window->GetDropTarget()->GetPending(0, &copy, nullptr));
        EXPECT_TRUE(Exists(copy.ToUtf8()));
        const bool shown = WithImportWindow([] { QCoreApplication::processEvents(); },
                                            [](ImportDialog& dialog) { dialog.reject(); });
        EXPECT_EQ(shown, valid);
        // Cancelling says nothing, and content that cannot be read gives one message. The copy
        // must be gone after both.
        EXPECT_EQ(MessageBoxHook::TakeShown().size(), valid ? 0u : 1u);
        EXPECT_FALSE(Exists(copy.ToUtf8())) << (valid ? "after a cancel" : "after a failure");
        ExpectReady();
    }
}

// Each way storing can fail is said with its own message, and nothing is stored.
TEST_F(ImportTest, AFailedStoreIsSaidAndStoresNothing) {
    const std::string file = Received("Visser", {"Anna"});
    // This store works on the window's database and recordset but belongs to the test, so a
    // failure can be set on it. That is why the import is started below with a context of its own
    // and not through OnImportFile.
    CEmployeeStore store(window->GetDatabase(), window->GetMainRecordset());
    struct Case {
        const char* name;
        std::function<void(ImportDialog&)> decide;
        std::u16string caption;
        std::u16string text; // empty: the store's error text
    };
    const std::vector<Case> cases = {
        {"the new row refused",
         [&](ImportDialog& dialog) {
             // The failure is set only when the import window is already there, so it hits the
             // storing and not the steps before it.
             store.SetFailureStep(1);
             dialog.OnNieuw();
         },
         U16(importmsg::AppendCaption),
         {}},
        {"no highest number",
         [&](ImportDialog& dialog) {
             // With the main recordset closed the highest number cannot be found, so the new
             // employee has no number to get. The loop opens the recordset again before the next
             // case.
             window->GetMainRecordset().Close();
             dialog.OnNieuw();
         },
         U16("Fout"), U16(importmsg::NumberNotFound)},
        {"the stored version gone meanwhile",
         [&](ImportDialog& dialog) {
             // The choice is made first and the employee deleted after it, so the import goes on
             // to store a mutation of an employee that is no longer there.
             dialog.OnMutatie();
             CUnicodeString number;
             number.SetInt(static_cast<int>(dialog.ResultStoredIdAangever()));
             ASSERT_EQ(store.DeleteEmployee(number), StoreOutcome::Ok);
         },
         U16("Fout"), U16(importmsg::SaveFailed)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = {std::to_string(Count("select * from Werknemer")),
                                                 std::to_string(Count("select * from Kinderen"))};
        FileDialogHook::PrepareAnswer(file);
        ImportContext context;
        context.mainWindow = window.get();
        context.employeeList = &window->GetEmployeeList();
        context.store = &store;
        context.refreshEmployeeList = [this] { window->RefreshEmployeeList(); };
        // The import window is not run as a modal one here: the case calls its handlers directly,
        // and result() gives what the user's choice would have given.
        context.runImportWindow = [&](ImportDialog& dialog) {
            c.decide(dialog);
            return dialog.result();
        };
        ImportTransferFile(context);
        // Without this the failure could still be set when the next case stores.
        store.SetFailureStep(0);
        const auto shown = MessageBoxHook::TakeShown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, c.caption) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(shown[0].text, c.text) << c.name;
        }
        EXPECT_EQ(shown[0].icon, MsgIcon::Error) << c.name;
        if (!window->GetMainRecordset().IsOpen()) {
            ASSERT_TRUE(window->GetMainRecordset().Open(CurrentEmployeeQuery()));
        }
        // The last case deletes an employee itself, so its counts differ for that reason and are
        // not compared.
        if (std::string(c.name) != "the stored version gone meanwhile") {
            EXPECT_EQ(std::to_string(Count("select * from Werknemer")), before[0]) << c.name;
            EXPECT_EQ(std::to_string(Count("select * from Kinderen")), before[1]) << c.name;
        }
    }
    // After the last case the deleted employee is gone from the list as well.
    EXPECT_EQ(window->GetEmployeeList().GetRowCount(), 2);
}

TEST_F(ImportTest, ACancelledFileDialogLeavesNoTrace) {
    // An empty answer stands for a dialog that was cancelled.
    FileDialogHook::PrepareAnswer("");
    window->OnImportFile();
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    ExpectReady();
}

TEST_F(ImportTest, TheDropWindowLivesWithTheMainWindow) {
    DropWindow* drop = window->GetDropWindow();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(drop->y(), 1);
    // The centres are whole pixels, so an odd difference in width can put them one apart.
    EXPECT_LE(std::abs(drop->geometry().center().x() - drop->screen()->geometry().center().x()), 1);
    // The drop window has to stay usable while the main window is minimized.
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(drop->isVisible());

    // The same command hides the drop window when it is visible and shows it when it is hidden.
    window->OnImportWindow();
    EXPECT_FALSE(drop->isVisible());
    window->OnImportWindow();
    EXPECT_TRUE(drop->isVisible());

    // Gone, the command makes it again; a failure to make it or to connect it is said.
    window->GetServerCommands()->DestroyDropWindow();
    EXPECT_EQ(window->GetDropWindow(), nullptr);
    // Each simulated failure is meant for one attempt: neither is switched off, and the third
    // command below succeeds.
    DropWindow::SimulateCreationFailure(true);
    window->OnImportWindow();
    DropTarget::SimulateRegistrationFailure(true);
    window->OnImportWindow();
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, U16(importmsg::DropWindowFailed));
    EXPECT_EQ(shown[1].text, U16(importmsg::DropRegistrationFailed));
    EXPECT_EQ(shown[1].caption, U16("Fout"));
    // When the connection fails, the window that was already made must be gone too, so that the
    // next command starts afresh and does not just show a window that takes no drops.
    EXPECT_EQ(window->GetDropWindow(), nullptr);
    window->OnImportWindow();
    ASSERT_NE(window->GetDropWindow(), nullptr);
    EXPECT_TRUE(window->GetDropWindow()->isVisible());
    EXPECT_TRUE(window->GetDropTarget()->IsRegistered());
}

// The program runs its main window in an event loop of its own; the drop window, a window of
// its own beside it, must still take the mouse then. Input goes through the window system's
// delivery, which drops what reaches a window that a modal one blocks.
class RunningMainWindowTest : public test::AppWindowTest {};

TEST_F(RunningMainWindowTest, TheDropWindowTakesTheMouseWhileTheMainWindowRuns) {
    CreateDatabase();
    MainWindow window;
    bool checked = false, menuShown = false;
    QPoint moved;
    // No real count can be -1, so the check after the run also fails if the handler never got as
    // far as Escape.
    int answersLeft = -1;
    test::ModalWindows windows;
    // Run does not return until the main window ends, so all input is given from this handler,
    // which is called inside the running loop. The results are kept in the variables above and
    // checked after Run.
    windows.When(test::OfClass<MainWindow>(), [&](QWidget*) {
        checked = true;
        DropWindow* drop = window.GetDropWindow();
        if (drop && drop->windowHandle()) {
            QWindow* handle = drop->windowHandle();
            const QPoint middle = drop->rect().center();
            QTest::mousePress(handle, Qt::RightButton, {}, middle);
            menuShown = drop->GetMenu()->isVisible();
            // The menu is hidden before the next input, because an open popup menu would take the
            // mouse events meant for the drop window.
            drop->GetMenu()->hide();
            QTest::mouseRelease(handle, Qt::RightButton, {}, middle);

            const QPoint before = drop->pos();
            QTest::mousePress(handle, Qt::LeftButton, {}, middle);
            QTest::mouseMove(handle, middle + QPoint(8, 12));
            // The window has followed the mouse: it is over the same point of it again.
            QTest::mouseRelease(handle, Qt::LeftButton, {}, middle);
            moved = drop->pos() - before;
        }
        // Escape still asks the close question, and its yes ends the run.
        MessageBoxHook::TakeShown();
        MessageBoxHook::PrepareAnswer(MsgAnswer::Ok);
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        // The prepared answer is used up only when a question is asked, so 0 left means that
        // Escape did ask it.
        answersLeft = MessageBoxHook::PreparedCount();
        window.OnCloseNow(); // in case the question did not come
    });
    window.Run();
    EXPECT_TRUE(window.HasEnded());
    ASSERT_TRUE(checked);
    EXPECT_TRUE(menuShown) << "a right click on the drop window opens its menu";
    EXPECT_EQ(moved, QPoint(8, 12)) << "dragging the drop window moves it";
    EXPECT_EQ(answersLeft, 0) << "Escape asks the close question";
    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, U16(edition::kCloseQuestion));
}

} // namespace
} // namespace velmora
