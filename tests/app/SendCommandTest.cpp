// The main window's send command on a real database, through the real xdg-email to a stand-in
// mail program that records what it was given and keeps a copy of the attachment.
#include "AppTestSupport.h"

#include "Application.h"
#include "data/EmployeeColumns.h"
#include "exchange/TransferFile.h"
#include "platform/mail/MailAttachments.h"
#include "platform/mail/ScratchMailDesktop.h"
#include "platform/qt/Resources.h"
#include "posix/Process.h"
#include "support/TestFolder.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {
namespace {

using Mailer = test::ScratchMailDesktop::Mailer;
using test::Exists;
using test::NamesIn;
using test::ReadFile;
using test::WriteFile;

// The exact text both ways of testing compare with: the recorded boxes in BoxesAfterTheQuestion
// and the real QMessageBox in the progress window test.
constexpr char kQuestion[] = "Geselecteerde regel versturen met E-Mail?";

// One row for the children table, as plain text values that StoreEmployee copies column by column.
// It is unrelated to the test::Child template, which looks up a widget and is written with its
// namespace here.
struct Child {
    const char* naam;
    const char* geboortedatum;
    const char* geslacht;
};

// Fixture for the send command. Each test gets its own temporary folder through TMPDIR, so the
// transfer folders that MailFolders counts there come from the test itself. The usual order is
// WriteSettings, StoreEmployee, a ScratchMailDesktop, then a MainWindow that is opened and
// clicked.
class SendCommandTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        m_temp = m_folder + "/tmp";
        // The folder lies inside m_folder, which the base SetUp has to provide first. It must
        // exist before TMPDIR points at it and before a transfer file is made.
        ASSERT_EQ(mkdir(m_temp.c_str(), 0700), 0);
        m_tmpdir = std::make_unique<test::ScopedEnv>("TMPDIR", m_temp.c_str());
        CreateDatabase();
    }
    void TearDown() override {
        // Kept transfer files go first, while TMPDIR still names this test's folder. The variable
        // is put back before the base class cleans up, the reverse of the order in SetUp.
        RemoveKeptMailFiles();
        m_tmpdir.reset();
        AppWindowTest::TearDown();
    }

    // Stores one employee with its children through the store.
    void StoreEmployee(const std::string& naam, const char* sofi,
                       const std::vector<Child>& kids = {}) {
        // The ASSERT macros return from this helper alone, not from the test that called it. After
        // a failure here the test goes on without a stored employee, so look at the first reported
        // failure.
        CUnicodeResourceString password;
        ASSERT_TRUE(password.Load(strings::DatabasePassword));
        CDbConnection connection;
        ASSERT_TRUE(connection.Open(
            MakeConnectionString(CUnicodeString::FromUtf8(DatabasePath()), password)));
        CDbRecordset main;
        main.SetConnection(connection.GetConnection());
        ASSERT_TRUE(main.Open(CurrentEmployeeQuery()));
        CEmployeeStore store(connection, main);
        CSettingsFile settings;
        settings.UseProgramFile();
        CUnicodeStringArray names;
        // The employee table takes its columns from the open query, so NewEmployeeRow and the
        // SetValue calls below find the names that the database has.
        ASSERT_TRUE(main.GetFieldNames(&names));
        CRecordTable employee;
        employee.SetColumns(names);
        // This makes row 0, which the next lines fill in. It has to come before them, as there is
        // no row to write to until then.
        ASSERT_EQ(store.NewEmployeeRow(&employee, settings), StoreOutcome::Ok);
        employee.SetValue(0, col::Naam, CUnicodeString::FromUtf8(naam));
        employee.SetValue(0, col::SofiNummer, CUnicodeString(sofi));
        employee.SetValue(0, "Voornaam", CUnicodeString("Jan"));
        employee.SetValue(0, col::Geboortedatum, CUnicodeString("01-02-1970"));
        CRecordTable children;
        // Called for the column layout: the loop below asks this table how many columns a new
        // child row needs. The children themselves come from kids.
        ASSERT_TRUE(store.LoadChildren(0, &children));
        for (const Child& kid : kids) {
            // A row is added with one empty text for each column, and then three of them are
            // overwritten by name. Columns that Child does not cover are stored as empty text.
            CUnicodeStringArray empty;
            for (int i = 0; i < children.GetColumnCount(); ++i)
                empty.Add("");
            const int row = children.AddRow(empty);
            children.SetValue(row, col::NaamKind, CUnicodeString(kid.naam));
            children.SetValue(row, col::Geboortedatum, CUnicodeString(kid.geboortedatum));
            children.SetValue(row, col::Geslacht, CUnicodeString(kid.geslacht));
        }
        // The employee and its children go in with one call, so the children belong to the version
        // of the employee that is stored here.
        ASSERT_EQ(store.StoreNewEmployee(&employee, &children), StoreOutcome::Ok)
            << store.GetErrorText().ToUtf8();
    }

    // Opens the main window, answers the question and clicks "&Versturen".
    void ClickSend(MainWindow& window, MsgAnswer answer = MsgAnswer::Yes) {
        QPushButton* send = test::Child<QPushButton>(&window, "versturenButton");
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(send->isEnabled());
        // The answer has to be ready before the click: click() runs the command directly, and the
        // question is asked before it returns.
        MessageBoxHook::PrepareAnswer(answer);
        send->click();
    }

    // Opens the window and sends its selected employee; the one mail the stand-in got, which
    // must have come without a message and with one attachment.
    test::ScratchMailDesktop::Call SendWithoutMessage(MainWindow& window,
                                                      const test::ScratchMailDesktop& desktop) {
        // EXPECT is used throughout because the ASSERT macros need a function that returns void,
        // and this one returns the call.
        EXPECT_TRUE(window.Open());
        ClickSend(window);
        EXPECT_TRUE(BoxesAfterTheQuestion().empty());
        const auto calls = desktop.Calls();
        EXPECT_EQ(calls.size(), 1u);
        // Without this, calls[0] would be read from an empty list when no mail was sent. The empty
        // Call that is returned has no attachments, so callers that index attachments check the
        // size first.
        if (calls.size() != 1)
            return {};
        EXPECT_TRUE(calls[0].missing.empty());
        EXPECT_EQ(calls[0].attachments.size(), 1u);
        return calls[0];
    }

    // The boxes shown, as captions and texts; the first must be the question.
    std::vector<std::u16string> BoxesAfterTheQuestion() {
        const auto shown = MessageBoxHook::TakeShown();
        std::vector<std::u16string> texts;
        EXPECT_FALSE(shown.empty());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i == 0) {
                EXPECT_EQ(shown[i].text, U16(kQuestion));
                EXPECT_EQ(shown[i].caption, U16("Versturen"));
                EXPECT_EQ(shown[i].icon, MsgIcon::Question);
                EXPECT_EQ(shown[i].buttons, MsgButtons::YesNo);
                continue;
            }
            EXPECT_EQ(shown[i].caption, U16("Fout"));
            EXPECT_EQ(shown[i].icon, MsgIcon::Error);
            texts.push_back(shown[i].text);
        }
        return texts;
    }

    // The stored current version of the only employee, read the way the program reads it.
    CRecordTable StoredEmployee(MainWindow& window) {
        // Reads through the window's own recordset, so it has to be called between window.Open()
        // and CloseDatabase(). Row 0 is enough because the tests store one employee.
        CRecordTable record;
        EXPECT_TRUE(window.GetMainRecordset().ReadRecordAt(0, &record));
        return record;
    }

    static std::string ValueOf(const CRecordTable& table, const char* column, int row = 0) {
        CUnicodeString value;
        table.GetValue(row, column, &value);
        return value.ToUtf8();
    }

    // Reads a transfer file the way the administrator's import does.
    static bool ReadTransfer(const std::string& path, CRecordTable* employee,
                             CRecordTable* children) {
        // Both tables need their columns before the file is read. They come from the shared column
        // definitions, not from the database, so the reading side works without one.
        CUnicodeStringArray werknemer, kinderen;
        for (const ColumnDef& column : WerknemerColumns())
            werknemer.Add(column.name);
        for (const ColumnDef& column : KinderenColumns())
            kinderen.Add(column.name);
        employee->SetColumns(werknemer);
        children->SetColumns(kinderen);
        const CUnicodeString file = CUnicodeString::FromUtf8(path);
        return ReadTransferFile(&file, employee, children);
    }

    // The transfer-file folders in the temporary folder.
    std::vector<std::string> MailFolders() const {
        std::vector<std::string> folders;
        for (const std::string& name : NamesIn(m_temp)) {
            // rfind with start position 0 can match at the start of the name and nowhere else, so
            // this is a test for the prefix. Names are collected, not full paths.
            if (name.rfind(kMailFolderPrefix, 0) == 0)
                folders.push_back(name);
        }
        return folders;
    }

    // Writes the recorded attachment to a file of its own: the first call gives copy-1.txt, the
    // next copy-2.txt. Two readers in one test therefore do not share a file, and the attachment
    // the program made is left alone.
    std::string CopyOf(const std::string& content) {
        const std::string path = m_folder + "/copy-" + std::to_string(++m_copies) + ".txt";
        WriteFile(path, content);
        return path;
    }

    std::string m_temp;
    // Held by pointer so that TearDown can end the override at a chosen moment, before the base
    // class cleans up, instead of when the fixture is destroyed.
    std::unique_ptr<test::ScopedEnv> m_tmpdir;
    int m_copies = 0;
};

TEST_F(SendCommandTest, VersturenHandsTheMailProgramTheStoredEmployeeAsTheTransferToolReadsIt) {
    WriteSettings("[Settings]\nEMail=loonadmin@example.nl\n[Verzekeringen]\nPensioen=1\n");
    StoreEmployee("Jansen", "123456782", {{"Piet", "03-04-2005", "M"}, {"Els", "05-06-2008", "V"}});
    test::ScratchMailDesktop desktop(Mailer::Generic);
    MainWindow window;
    const auto call = SendWithoutMessage(window, desktop);
    ASSERT_EQ(call.attachments.size(), 1u);
    const auto seen = test::ScratchMailDesktop::Interpret(call);
    EXPECT_EQ(seen.to, std::vector<std::string>{"loonadmin@example.nl"});
    EXPECT_EQ(seen.subject, "Informatie (Jansen - 123456782)");
    ASSERT_EQ(seen.attachmentPaths.size(), 1u);
    const std::string attachment = seen.attachmentPaths[0];
    // The file name is made of the Naam and the SofiNummer with an underscore between them: Jansen
    // and 123456782 give Jansen_123456782.txt.
    EXPECT_EQ(attachment.substr(attachment.rfind('/') + 1), "Jansen_123456782.txt");
    // Checks that the path begins with this test's temporary folder and the start of a transfer
    // folder's name, so the program followed TMPDIR.
    EXPECT_EQ(attachment.rfind(m_temp + "/VL", 0), 0u) << attachment;
    // The mail program reads it when it likes: it is still there after the command.
    EXPECT_EQ(ReadFile(attachment), call.attachments[0]);

    // The administrator's side reads back the stored version and the children of that version.
    const CRecordTable stored = StoredEmployee(window);
    CRecordTable employee, children;
    ASSERT_TRUE(ReadTransfer(CopyOf(call.attachments[0]), &employee, &children));
    for (const ColumnDef& column : WerknemerColumns()) {
        // Insurance columns other than Pensioen are left out here, since the file does not carry
        // their stored values. The comparison with the tool's output below covers them as empty.
        if (!column.insurance || column.name == std::string("Pensioen")) {
            EXPECT_EQ(ValueOf(employee, column.name), ValueOf(stored, column.name)) << column.name;
        }
    }
    ASSERT_EQ(children.GetRowCount(), 2);
    // Piet in row 0 and V, the value of Els, in row 1 show that the children keep their order and
    // that their values stay in the right row.
    EXPECT_EQ(ValueOf(children, col::NaamKind, 0), "Piet");
    EXPECT_EQ(ValueOf(children, col::Geslacht, 1), "V");

    // Insurance columns that are not in use stay out of the file.
    CSettingsFile settings;
    settings.UseProgramFile();
    // Builds the start of the tool's output: the section heading, then one name=value line for
    // each column in definition order. A column that is not carried still gets its line, with
    // nothing after the equals sign.
    std::string expected = "[Werknemer]\n";
    for (const ColumnDef& column : WerknemerColumns()) {
        const bool carried = !column.insurance || InsuranceInUse(settings, column.name);
        expected += std::string(column.name) + "=" +
                    (carried ? ValueOf(stored, column.name) : std::string()) + "\n";
    }
    const ProcessResult shown =
        RunProgram({VELMORA_TRANSFER_TOOL, "show", CopyOf(call.attachments[0])});
    ASSERT_TRUE(shown.Succeeded()) << shown.errorOutput;
    // Compares as much of the output as was built above, since the children's sections follow it.
    // Output that is too short also fails, because substr then returns less than expected.
    EXPECT_EQ(shown.output.substr(0, expected.size()), expected);
    EXPECT_NE(shown.output.find("[Kind2]\n"), std::string::npos);

    // Drops are taken again and the window is as it was.
    EXPECT_FALSE(window.isMinimized());
    window.CloseDatabase();
}

struct FailureCase {
    const char* name;
    const char* settings;
    const char* sofi;
    int mailerExit;
    bool withoutXdgEmail;
    MsgAnswer answer;
    const char* message; // null: none after the question
    // Also the number of transfer folders that must remain after the command, because a folder is
    // kept for each run of the mail program.
    std::size_t mails;   // runs of the mail program
    // Lets GoogleTest print the case by name in its messages instead of as raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SendFailureTest : public SendCommandTest,
                        public ::testing::WithParamInterface<FailureCase> {};

// Runs the command once for each FailureCase, then checks three things: the message, the runs of
// the mail program, and the folders left behind.
TEST_P(SendFailureTest, TellsTheUserAndLeavesNoTransferFileUnlessAMailProgramHasIt) {
    const FailureCase& c = GetParam();
    WriteSettings(c.settings);
    StoreEmployee("Jansen", c.sofi);
    test::ScratchMailDesktop desktop(Mailer::Generic, c.mailerExit);
    // Has to be done before the click, as the command looks for xdg-email while it runs.
    if (c.withoutXdgEmail)
        desktop.HideXdgEmail();
    MainWindow window;
    ASSERT_TRUE(window.Open());
    ClickSend(window, c.answer);

    const std::vector<std::u16string> boxes = BoxesAfterTheQuestion();
    if (c.message)
        EXPECT_EQ(boxes, std::vector<std::u16string>{U16(c.message)});
    else
        EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(desktop.Calls().size(), c.mails);
    // A transfer file stays only where a mail program was handed it, until the program closes.
    EXPECT_EQ(MailFolders().size(), c.mails);
    // This is the cleanup for kept files that the fixture also calls. In MailProgramFails it takes
    // the folder count from 1 to 0; in the other cases there is nothing to remove.
    RemoveKeptMailFiles();
    EXPECT_TRUE(MailFolders().empty());
    window.CloseDatabase();
}

// MailProgramFails expects one run and one kept folder although the user sees an error: the
// program did start and was handed the file. NoSofiNummer ends after the question with neither a
// message nor a mail.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SendFailureTest,
    ::testing::Values(FailureCase{"AnswerNo", "[Settings]\nEMail=a@example.nl\n", "123456782", 0,
                                  false, MsgAnswer::No, nullptr, 0},
                      FailureCase{"NoAddress", "[Settings]\nLoonAdmin=1\n", "123456782", 0, false,
                                  MsgAnswer::Yes, "Geen E-Mail adres gevonden", 0},
                      FailureCase{"NoXdgEmail", "[Settings]\nEMail=a@example.nl\n", "123456782", 0,
                                  true, MsgAnswer::Yes, "Mapi Niet geinstalleerd", 0},
                      FailureCase{"MailProgramFails", "[Settings]\nEMail=a@example.nl\n",
                                  "123456782", 1, false, MsgAnswer::Yes,
                                  "Fout met versturen E-Mail", 1},
                      FailureCase{"NoSofiNummer", "[Settings]\nEMail=a@example.nl\n", "", 0, false,
                                  MsgAnswer::Yes, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A mail program that was found but could not be started, or did not end, never got the file:
// the transfer file with the employee's data is deleted at once, not only when the program
// closes.
TEST_F(SendCommandTest, AMailProgramThatCannotStartOrDoesNotEndLeavesNoTransferFileBehind) {
    WriteSettings("[Settings]\nEMail=a@example.nl\n");
    StoreEmployee("Jansen", "123456782");
    test::ScratchMailDesktop desktop(Mailer::Generic); // xdg-email is there
    // The two results differ in started and timedOut, but must lead to the same message and the
    // same empty folder.
    ProcessResult notStarted;
    notStarted.started = false;
    ProcessResult timedOut;
    timedOut.started = true;
    timedOut.timedOut = true;
    for (const ProcessResult& result : {notStarted, timedOut}) {
        ProcessRecorder::Enable(true);
        ProcessRecorder::Reset();
        // The prepared result has to be in place before the click, and is set again in each round
        // after Reset.
        ProcessRecorder::PrepareResult(result);
        MainWindow window;
        ASSERT_TRUE(window.Open());
        ClickSend(window);
        const auto runs = ProcessRecorder::TakeRuns();
        // Switched off before the results are checked, so that a failing ASSERT below does not
        // leave the recorder on for later tests.
        ProcessRecorder::Enable(false);
        ASSERT_EQ(runs.size(), 1u) << result.timedOut;
        // The first item of a recorded run is the program's path. Its folder depends on the
        // machine, so the part after the last slash is compared.
        EXPECT_EQ(runs[0][0].substr(runs[0][0].rfind('/') + 1), "xdg-email");
        EXPECT_EQ(BoxesAfterTheQuestion(),
                  std::vector<std::u16string>{U16("Fout met versturen E-Mail")});
        EXPECT_TRUE(MailFolders().empty()) << result.timedOut;
        window.CloseDatabase();
    }
}

// With real message boxes: at each box, the progress window "E-Mail" is no longer on screen.
TEST_F(SendCommandTest, TheProgressWindowIsGoneBeforeEveryMessage) {
    struct Case {
        const char* settings;
        int mailerExit;
        bool withoutXdgEmail;
        const char* message;
    };
    StoreEmployee("Jansen", "123456782");
    for (const Case& c :
         {Case{"[Settings]\nLoonAdmin=1\n", 0, false, "Geen E-Mail adres gevonden"},
          Case{"[Settings]\nEMail=a@example.nl\n", 0, true, "Mapi Niet geinstalleerd"},
          Case{"[Settings]\nEMail=a@example.nl\n", 1, false, "Fout met versturen E-Mail"}}) {
        // One stored employee serves all three rounds. The settings are replaced before the window
        // opens, so each round runs with its own.
        WriteSettings(c.settings);
        test::ScratchMailDesktop desktop(Mailer::Generic, c.mailerExit);
        if (c.withoutXdgEmail)
            desktop.HideXdgEmail();
        MainWindow window;
        ASSERT_TRUE(window.Open());

        struct Seen {
            QString text;
            bool progressOnScreen;
        };
        // Declared before windows, so it is destroyed after it: the handler holds a reference to
        // this list.
        std::vector<Seen> boxes;
        test::ModalWindows windows;
        windows.Every(test::OfClass<QMessageBox>(), [&](QDialog* dialog) {
            auto* box = static_cast<QMessageBox*>(dialog);
            // Looks at all top-level windows and counts those that are visible with the title
            // E-Mail. A progress window that still exists but is hidden does not count.
            bool progress = false;
            for (QWidget* top : QApplication::topLevelWidgets())
                progress = progress || (top->isVisible() && top->windowTitle() == "E-Mail");
            boxes.push_back({box->text(), progress});
            // The question has a Yes button and is answered with it, which lets the command go on.
            // An error box has none, so the handler falls back to Ok. Without a click the box
            // would stay open and click() would not return.
            QAbstractButton* answer = box->button(QMessageBox::Yes);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            if (answer)
                answer->click();
        });
        // The hook is off for the click alone and is switched on again directly after it, before
        // any check can leave the test.
        MessageBoxHook::Enable(false);
        test::Child<QPushButton>(&window, "versturenButton")->click();
        MessageBoxHook::Enable(true);

        // The question and then one error. The size is asserted because the next two lines index
        // both entries.
        ASSERT_EQ(boxes.size(), 2u) << c.message;
        EXPECT_EQ(boxes[0].text.toStdString(), kQuestion);
        EXPECT_EQ(boxes[1].text.toStdString(), c.message);
        for (const Seen& box : boxes)
            EXPECT_FALSE(box.progressOnScreen) << box.text.toStdString();
        window.CloseDatabase();
    }
}

// The address setting is passed on as it stands: the expected list has one entry with the
// semicolon still in it, not two entries.
TEST_F(SendCommandTest, TwoAddressesWithASemicolonGoToTheMailProgramAsOneRecipient) {
    WriteSettings("[Settings]\nEMail=loon@example.nl;kopie@example.nl\n");
    StoreEmployee("Jansen", "123456782");
    test::ScratchMailDesktop desktop(Mailer::Generic);
    MainWindow window;
    EXPECT_EQ(test::ScratchMailDesktop::Interpret(SendWithoutMessage(window, desktop)).to,
              std::vector<std::string>{"loon@example.nl;kopie@example.nl"});
    window.CloseDatabase();
}

// A Naam from a received file must not add parameters (another of the user's files as an
// attachment) to what the mail program is given; the transfer file itself keeps it whole.
class SendInjectionTest : public SendCommandTest, public ::testing::WithParamInterface<Mailer> {};

TEST_P(SendInjectionTest, ANaamCannotAttachAnotherFile) {
    const std::string secret = m_folder + "/secret.txt";
    WriteFile(secret, "not for the mail");
    // The doubled backslash puts a real backslash in the name, followed by x2f. In the subject and
    // the file name the quotes, the comma and the backslash each become an underscore, so
    // ',attachment=' turns into __attachment=_ while the equals sign stays.
    const std::string naam = "Jansen',attachment='secret.txt\\x2f";
    WriteSettings("[Settings]\nEMail=loonadmin@example.nl\n");
    StoreEmployee(naam, "123456782");
    test::ScratchMailDesktop desktop(GetParam());
    MainWindow window;
    const auto call = SendWithoutMessage(window, desktop);
    ASSERT_EQ(call.attachments.size(), 1u);
    const auto seen = test::ScratchMailDesktop::Interpret(call);
    // Counts the attachment entries as the mail program would understand them. A second one would
    // mean that part of the Naam was taken as a parameter.
    EXPECT_EQ(seen.attachmentItems, 1);
    EXPECT_EQ(seen.subject, "Informatie (Jansen__attachment=_secret.txt_x2f - 123456782)");
    ASSERT_EQ(seen.attachmentPaths.size(), 1u);
    EXPECT_EQ(seen.attachmentPaths[0].substr(seen.attachmentPaths[0].rfind('/') + 1),
              "Jansen__attachment=_secret.txt_x2f_123456782.txt");
    CRecordTable employee, children;
    ASSERT_TRUE(ReadTransfer(CopyOf(call.attachments[0]), &employee, &children));
    // The replacement applies to the subject and the file name. The value inside the transfer file
    // must equal the original, quotes and backslash included.
    EXPECT_EQ(ValueOf(employee, col::Naam), naam);
    window.CloseDatabase();
}

// The same checks run for both kinds of mail program, since Interpret has to read the recorded
// call in the manner of each.
INSTANTIATE_TEST_SUITE_P(Mailers, SendInjectionTest,
                         ::testing::Values(Mailer::Thunderbird, Mailer::Generic),
                         [](const auto& info) {
                             return info.param == Mailer::Thunderbird ? "Thunderbird" : "Generic";
                         });

// The program as it runs: old left-overs go at the start, this run's attachment at the end.
TEST_F(SendCommandTest, TheAttachmentLivesUntilTheProgramClosesAndOldLeftOversGoAtTheStart) {
    WriteSettings("[Settings]\nEMail=loonadmin@example.nl\n");
    StoreEmployee("Jansen", "123456782");
    const std::string old = m_temp + "/VLold001";
    ASSERT_EQ(mkdir(old.c_str(), 0700), 0);
    WriteFile(old + "/Bakker_111222333.txt", "x");
    // 2 * 24 * 60 * 60 is 172800 seconds back from now. The time is set after the file was
    // written, because adding a file to a folder renews the folder's modification time.
    const timespec twoDaysAgo{std::time(nullptr) - 2 * 24 * 60 * 60, 0};
    const timespec times[2] = {twoDaysAgo, twoDaysAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);

    test::ScratchMailDesktop desktop(Mailer::Generic);
    bool oldGoneAtStart = false;
    bool attachmentThereWhileRunning = false;
    std::string attachment;
    // Opening runs event loops of its own: act once the window is up.
    test::ModalWindows windows;
    // Registered before RunMainWindow, as nothing after that call runs while the window is open.
    windows.When(test::OfClass<MainWindow>(), [&](MainWindow* window) {
        oldGoneAtStart = !Exists(old);
        ClickSend(*window);
        const auto calls = desktop.Calls();
        if (calls.size() == 1) {
            const auto seen = test::ScratchMailDesktop::Interpret(calls[0]);
            if (!seen.attachmentPaths.empty())
                attachment = seen.attachmentPaths[0];
            // Must be looked at before OnCloseNow, since the end of the run removes the
            // attachment.
            attachmentThereWhileRunning = Exists(attachment);
        }
        window->OnCloseNow();
    });
    QTimer giveUp; // never up: end the run instead of hanging
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        // Nothing pending means the handler has had its window, so the timer leaves the run alone.
        // Otherwise it closes all top-level windows after 10000 ms, and the flags that are still
        // false fail the test.
        if (windows.Pending() == 0)
            return;
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
    });
    giveUp.start(10000);
    RunMainWindow();

    EXPECT_TRUE(oldGoneAtStart);
    EXPECT_TRUE(attachmentThereWhileRunning);
    // With an empty path the next check would pass without saying anything about a real
    // attachment.
    ASSERT_FALSE(attachment.empty());
    EXPECT_FALSE(Exists(attachment));
    EXPECT_TRUE(MailFolders().empty());
}

} // namespace
} // namespace velmora
