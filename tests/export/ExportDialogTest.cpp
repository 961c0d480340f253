// The export window on Qt's offscreen platform: opening with the stored settings, the two
// modes, choosing templates, editing cell maps and the refusals of the export run.
#include "ExportTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// One row of the opening test. selectedSetting goes into the settings text as it stands, current
// is passed to Open as the current employee (-1 for none), and singleMode is the mode the window
// must show.
struct OpeningCase {
    const char* selectedSetting; // null: no entry
    int current;
    bool singleMode;
};

TEST_F(ExportWindowTest, OpensInTheStoredModeWhenItCan) {
    // Single mode needs both the value "Single", in upper or lower case, and a current employee.
    // {"Single", -1} therefore falls back to selection mode, just as a missing entry or the
    // unknown value "anders" does.
    const OpeningCase cases[] = {
        {"Single", 0, true}, {"sInGlE", 1, true},   {"Selection", 0, false},
        {nullptr, 0, false}, {"Single", -1, false}, {"anders", 2, false},
    };
    for (const OpeningCase& c : cases) {
        std::string text =
            "[Defaults]\r\nExportTemplate1=/t/een.xls\r\nExportTemplate2=/t/twee.xls\r\n";
        // A null leaves the whole key out of the file, which is not the same input as a key with
        // an empty value.
        if (c.selectedSetting)
            text += std::string("ExportSelected=") + c.selectedSetting + "\r\n";
        WriteSettings(text);
        auto dialog = Open(SmallEmployeeTable(), c.current);
        SCOPED_TRACE(c.selectedSetting ? c.selectedSetting : "(none)");
        auto* huidige = Control<QRadioButton>(*dialog, "huidigeRadio");
        EXPECT_EQ(huidige->isChecked(), c.singleMode);
        EXPECT_EQ(Control<QRadioButton>(*dialog, "selectieRadio")->isChecked(), !c.singleMode);
        // Without a current employee the single mode is not only left unchecked but cannot be
        // chosen either.
        EXPECT_EQ(huidige->isEnabled(), c.current != -1);
        EXPECT_EQ(Control<QLineEdit>(*dialog, "template1Edit")->text(), "/t/een.xls");
        EXPECT_EQ(Control<QLineEdit>(*dialog, "template2Edit")->text(), "/t/twee.xls");
        // Both paths are shown in both modes. The edit of the mode not in use becomes read-only
        // instead of disabled.
        EXPECT_EQ(Control<QLineEdit>(*dialog, "template1Edit")->isReadOnly(), !c.singleMode);
        EXPECT_EQ(Control<QLineEdit>(*dialog, "template2Edit")->isReadOnly(), c.singleMode);
        for (const char* id : {"kies1Button", "cellen1Button"})
            EXPECT_EQ(Control<QWidget>(*dialog, id)->isEnabled(), c.singleMode) << id;
        for (const char* id : {"kies2Button", "cellen2Button", "selecteerButton",
                               "onderElkaarRadio", "nieuwTabbladRadio"})
            EXPECT_EQ(Control<QWidget>(*dialog, id)->isEnabled(), !c.singleMode) << id;
        // The export button does not depend on the mode or on a current employee; what is missing
        // for a run is reported by message boxes when it is clicked.
        for (const char* id : {"converteerCheck", "exporteerButton"})
            EXPECT_TRUE(Control<QWidget>(*dialog, id)->isEnabled()) << id;
        // These defaults are the same in both modes, although the two radio buttons are disabled
        // in single mode.
        EXPECT_TRUE(Control<QAbstractButton>(*dialog, "onderElkaarRadio")->isChecked());
        EXPECT_FALSE(Control<QAbstractButton>(*dialog, "nieuwTabbladRadio")->isChecked());
        EXPECT_TRUE(Control<QAbstractButton>(*dialog, "converteerCheck")->isChecked());
        // The label gives the size of the table, so it reads 3 in each row, whatever the current
        // employee is.
        EXPECT_EQ(Control<QLabel>(*dialog, "aantalLabel")->text(), "3 Werknemers");
    }
}

TEST_F(ExportWindowTest, ClickingAModeSwitchesTheControls) {
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\n");
    auto dialog = Open(SmallEmployeeTable(), 0);
    // click() goes through the same signals as a user's click but does nothing on a disabled
    // button. The way back to huidigeRadio below therefore relies on the current employee 0 given
    // to Open.
    Control<QRadioButton>(*dialog, "selectieRadio")->click();
    EXPECT_FALSE(Control<QWidget>(*dialog, "kies1Button")->isEnabled());
    EXPECT_TRUE(Control<QWidget>(*dialog, "selecteerButton")->isEnabled());
    Control<QRadioButton>(*dialog, "huidigeRadio")->click();
    EXPECT_TRUE(Control<QWidget>(*dialog, "kies1Button")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(*dialog, "selecteerButton")->isEnabled());
}

TEST_F(ExportWindowTest, ChoosingATemplateStoresTheSettings) {
    // ExportDoel1 is not touched by choosing a template; it is here to show that storing the
    // settings keeps it.
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportDoel1=/uit/een.xls\r\n");
    auto dialog = Open(SmallEmployeeTable(), 0);
    // setText also works on a read-only edit, which template2Edit is in single mode. Neither text
    // is in the settings file yet.
    Control<QLineEdit>(*dialog, "template1Edit")->setText("/oud/loon.xls");
    Control<QLineEdit>(*dialog, "template2Edit")->setText("met de hand");

    FileDialogHook::PrepareAnswer(""); // cancelled: nothing changes
    Control<QAbstractButton>(*dialog, "kies1Button")->click();
    EXPECT_EQ(Control<QLineEdit>(*dialog, "template1Edit")->text(), "/oud/loon.xls");
    // Still empty although the edit holds a path: a cancelled choice does not store the typed text
    // either.
    EXPECT_EQ(Setting("ExportTemplate1"), "");

    FileDialogHook::PrepareAnswer("/nieuw/loon.xlt");
    Control<QAbstractButton>(*dialog, "kies1Button")->click();
    const auto shown = FileDialogHook::TakeShown();
    // The cancelled dialog was not taken from the hook, so it is still counted as shown[0] and the
    // accepted one is shown[1].
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].mode, FileDialogMode::Open);
    EXPECT_EQ(shown[1].caption, u"Selecteer het basis bestand");
    EXPECT_EQ(shown[1].folder, "/oud/loon.xls"); // the edit's text as the initial name
    // The 30 characters run up to and including the first ";", which fixes the first extensions
    // offered without pinning the whole filter.
    EXPECT_EQ(shown[1].filter.substr(0, 30), u"Excel bestanden (*.xls *.xlt);");
    EXPECT_NE(shown[1].filter.find(u"*.ots *.ods *.xltx *.xlsx"), std::u16string::npos);
    EXPECT_EQ(Control<QLineEdit>(*dialog, "template1Edit")->text(), "/nieuw/loon.xlt");
    EXPECT_EQ(Setting("ExportTemplate1"), "/nieuw/loon.xlt");
    EXPECT_EQ(Setting("ExportTemplate2"), "met de hand"); // typed by hand, stored now
    EXPECT_EQ(Setting("ExportDoel1"), "/uit/een.xls");
    EXPECT_EQ(Setting("ExportDoel2"), "");
    EXPECT_EQ(Setting("ExportSelected"), "Single");
    // kies2Button is disabled in single mode and would ignore the click, so the mode has to change
    // first.
    Control<QRadioButton>(*dialog, "selectieRadio")->click();
    FileDialogHook::PrepareAnswer("/nieuw/twee.xls");
    Control<QAbstractButton>(*dialog, "kies2Button")->click();
    // The mode is written along with the template, so the entry that read "Single" above has
    // followed the radio button.
    EXPECT_EQ(Setting("ExportSelected"), "Selection");
    EXPECT_EQ(Setting("ExportTemplate2"), "/nieuw/twee.xls");
}

// One row of the cell map test: which files exist beforehand, the answers for the boxes, and what
// must follow. created means that the default map was written by the click, opened that a map was
// handed to the desktop's opener.
struct CellMapCase {
    const char* name;
    bool templateExists;
    bool cellMapExists;
    std::vector<MsgAnswer> answers;
    std::vector<std::u16string> boxes; // texts of the boxes shown
    bool created;
    bool opened;
};

TEST_F(ExportWindowTest, EditingACellMap) {
    const std::u16string question = u"Cellen instel bestand bestaat niet!\n\nNieuwe aanmaken?";
    // Only Yes makes a map, and the new map is then opened at once; No and Cancel both end without
    // a file and without a run. A missing template is reported before the map is looked at, so
    // that row gets no question.
    const CellMapCase cases[] = {
        {"no template", false, false, {}, {u"Excel bestand bestaat niet"}, false, false},
        {"existing map", true, true, {}, {}, false, true},
        {"new map, yes", true, false, {MsgAnswer::Yes}, {question}, true, true},
        {"new map, no", true, false, {MsgAnswer::No}, {question}, false, false},
        {"new map, cancel", true, false, {MsgAnswer::Cancel}, {question}, false, false},
    };
    for (const CellMapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string templatePath = folder + "/loon.xls";
        // The rows share one folder, and "new map, yes" leaves a map behind. Without the removal
        // the next row would find it and never ask its question.
        RemoveTempPath(templatePath);
        RemoveTempPath(templatePath + ".ini");
        if (c.templateExists)
            WriteFile(templatePath, "template");
        // The map of a template is the file with ".ini" added to the full name, so loon.xls has
        // loon.xls.ini.
        if (c.cellMapExists)
            WriteFile(templatePath + ".ini", "[Cellen]\r\nNaam=A1\r\n");
        WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportTemplate1=" + templatePath +
                      "\r\n");
        auto dialog = Open(SmallEmployeeTable(), 0);
        // The answers have to be waiting before the click, because the boxes are shown and
        // answered while click() runs.
        for (MsgAnswer answer : c.answers)
            MessageBoxHook::PrepareAnswer(answer);
        Control<QAbstractButton>(*dialog, "cellen1Button")->click();
        std::vector<std::u16string> texts;
        // Captions and icons are checked by the text of the box: the question is a warning with
        // three buttons, anything else in this table is an error.
        for (const auto& box : MessageBoxHook::TakeShown()) {
            texts.push_back(box.text);
            if (box.text == question) {
                EXPECT_EQ(box.caption, u"Waarschuwing");
                EXPECT_EQ(box.icon, MsgIcon::Exclamation);
                EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
            } else {
                EXPECT_EQ(box.caption, u"Fout");
                EXPECT_EQ(box.icon, MsgIcon::Error);
            }
        }
        // Comparing the whole list checks the number and order of the boxes as well as their
        // texts.
        EXPECT_EQ(texts, c.boxes);
        if (c.created) {
            EXPECT_EQ(ReadFile(templatePath + ".ini"),
                      DefaultCellMapText(SmallEmployeeTable().Columns()));
        } else if (!c.cellMapExists) {
            // Reached only when the row had no map to begin with; a map made by the test itself is
            // rightly still there.
            EXPECT_FALSE(Exists(templatePath + ".ini"));
        }
        // Taking the runs also empties the recorder, so each row sees only its own.
        const auto runs = ProcessRecorder::TakeRuns();
        if (c.opened)
            EXPECT_EQ(runs,
                      (std::vector<std::vector<std::string>>{{"xdg-open", templatePath + ".ini"}}));
        else
            EXPECT_TRUE(runs.empty());
    }
    // An empty edit: the template comes first.
    WriteSettings("[Defaults]\r\nExportSelected=Selection\r\n");
    // Selection mode is needed because cellen2Button is disabled otherwise. With no
    // ExportTemplate2 entry the second edit is empty, which gives another message than a path to a
    // file that does not exist.
    auto dialog = Open(SmallEmployeeTable(), 0);
    Control<QAbstractButton>(*dialog, "cellen2Button")->click();
    const auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Selecteer eerst een Excel bestand");
}

// A template typed as a name in the current folder that begins with "-": the opener is given
// a path, never what it would read as one of its options.
TEST_F(ExportWindowTest, ACellMapNamedLikeAnOptionIsOpenedAsAFile) {
    // With a null buffer, getcwd allocates the string itself, hence the free at the end.
    char* previous = ::getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    // The template is given without a folder, so it is only found when the test's folder is the
    // current one.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    WriteFile("-loon.xls", "template");
    WriteFile("-loon.xls.ini", "[Cellen]\r\nNaam=A1\r\n");
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportTemplate1=-loon.xls\r\n");
    auto dialog = Open(SmallEmployeeTable(), 0);
    Control<QAbstractButton>(*dialog, "cellen1Button")->click();
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
    EXPECT_EQ(ProcessRecorder::TakeRuns(),
              (std::vector<std::vector<std::string>>{{"xdg-open", "./-loon.xls.ini"}}));
    // The current folder belongs to the whole process; left as it is, later tests would run inside
    // this test's folder.
    EXPECT_EQ(::chdir(previous), 0);
    std::free(previous);
}

TEST_F(ExportWindowTest, DefaultCellMapFailures) {
    auto dialog = Open(SmallEmployeeTable(), 0);
    // The folder "geen" is never made, so creating the file fails even when the tests run as root,
    // which file permissions would not achieve.
    const CUnicodeString unwritable = CUnicodeString::FromUtf8(folder + "/geen/map.xls.ini");
    EXPECT_FALSE(dialog->WriteDefaultCellMap(unwritable));
    auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Kan bestand niet aanmaken!");
    // These boxes carry the path of the map as their caption instead of "Fout".
    EXPECT_EQ(boxes[0].caption, unwritable.View());

    // The default map is made from the columns of the table, and a table without any gives nothing
    // to write.
    auto empty = Open(CRecordTable(), -1);
    const CUnicodeString path = CUnicodeString::FromUtf8(folder + "/leeg.xls.ini");
    EXPECT_FALSE(empty->WriteDefaultCellMap(path));
    boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Fout met ophalen gegevens");
    EXPECT_EQ(boxes[0].caption, path.View());
    // The failure must not leave an empty map, because a later click would take it for an existing
    // one and open it.
    EXPECT_FALSE(Exists(folder + "/leeg.xls.ini"));
}

// Each row clears the obstacle of the one before it and meets the next: template, selection, cell
// map, destination, copy. A row that lacks several things shows which check comes first.
TEST_F(ExportWindowTest, RefusalsOfTheRunInOrder) {
    const std::string templatePath = folder + "/loon.xls";
    const std::string missingTemplate = folder + "/weg.xls";
    struct Step {
        const char* name;
        CRecordTable employees;
        std::string templatePath;
        // Whether the map of templatePath exists. The map of missingTemplate is written once
        // before the loop.
        bool cellMap;
        // The answers for the save dialog, one for each time it must appear; the length doubles as
        // the expected number of dialogs.
        std::vector<std::string> saveAnswers;
        std::u16string box; // empty: none
        MsgIcon icon;
        const char* focus; // the control that has the focus afterwards, null when not checked
    };
    WriteFile(templatePath, "template");
    // A map without its template lets the last row pass the cell map check and fail only when the
    // template is copied.
    WriteFile(missingTemplate + ".ini", "[Cellen]\r\n");
    // "no selection" has no cell map either but gets the message about employees, so the selection
    // is checked before the map.
    const Step steps[] = {
        {"no template",
         SmallEmployeeTable(),
         "",
         false,
         {},
         u"Selecteer een basis bestand",
         MsgIcon::Exclamation,
         "kies2Button"},
        {"no selection",
         CRecordTable(),
         templatePath,
         false,
         {},
         u"Er zijn geen werknemers geselecteerd",
         MsgIcon::Exclamation,
         "selecteerButton"},
        {"no cell map",
         SmallEmployeeTable(),
         templatePath,
         false,
         {},
         u"Cellen instel bestand bestaat niet!\n\nKlik eerst op Wijzig cellen.",
         MsgIcon::Exclamation,
         nullptr},
        {"save cancelled",
         SmallEmployeeTable(),
         templatePath,
         true,
         {""},
         u"",
         MsgIcon::None,
         nullptr},
        {"template gone",
         SmallEmployeeTable(),
         missingTemplate,
         true,
         {folder + "/uit"},
         u"Kan nieuw bestand niet aanmaken!",
         MsgIcon::Error,
         nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        RemoveTempPath(templatePath + ".ini");
        if (step.cellMap && step.templatePath == templatePath)
            WriteFile(templatePath + ".ini", "[Cellen]\r\n");
        WriteSettings("[Defaults]\r\nExportSelected=Selection\r\nExportTemplate2=" +
                      step.templatePath + "\r\n");
        auto dialog = Open(step.employees, 0);
        // The focus is checked below, and a window that is not shown cannot have it.
        dialog->show();
        for (const std::string& answer : step.saveAnswers)
            FileDialogHook::PrepareAnswer(answer);
        Control<QAbstractButton>(*dialog, "exporteerButton")->click();
        const auto boxes = MessageBoxHook::TakeShown();
        // Cancelling the save dialog ends the run silently, as the user already knows why nothing
        // was made.
        if (step.box.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, step.box);
            EXPECT_EQ(boxes[0].caption, u"Fout");
            EXPECT_EQ(boxes[0].icon, step.icon);
        }
        if (step.focus) {
            EXPECT_EQ(FocusName(dialog.get()), step.focus);
        }
        // A refusal before the destination is asked for shows no dialog, so the first three rows
        // expect 0 and the last two 1.
        EXPECT_EQ(FileDialogHook::TakeShown().size(), step.saveAnswers.size());
    }
    // The destination chosen before the copy failed is kept, with the default extension.
    EXPECT_EQ(Setting("ExportDoel2"), folder + "/uit.xls");
    EXPECT_FALSE(Exists(folder + "/uit.xls"));
}

TEST_F(ExportWindowTest, AnAddedExtensionDoesNotOverwriteUnasked) {
    const std::string templatePath = folder + "/loon.xls";
    WriteFile(templatePath, "template");
    WriteFile(templatePath + ".ini", "[Cellen]\r\n");
    // This file has the name that results after the extension is added, not the name the dialog
    // returns, so the question about replacing it has to come from the export itself.
    WriteFile(folder + "/uit.xls", "earlier work");
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportTemplate1=" + templatePath +
                  "\r\n");
    auto dialog = Open(SmallEmployeeTable(), 0);
    FileDialogHook::PrepareAnswer(folder + "/uit");
    MessageBoxHook::PrepareAnswer(MsgAnswer::No);
    dialog->RunExport();
    const auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    // The box holds UTF-16 text while the folder is UTF-8, so the text is converted before the
    // comparison.
    EXPECT_EQ(CUnicodeString(boxes[0].text.c_str()).ToUtf8(),
              folder + "/uit.xls bestaat al.\nWilt u het bestand vervangen?");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadFile(folder + "/uit.xls"), "earlier work");
    // A refused replacement does not store the destination, unlike the failed copy in the previous
    // test, which comes after storing.
    EXPECT_EQ(Setting("ExportDoel1"), "");
}

TEST_F(ExportWindowTest, WithoutTheSpreadsheetProgramTheExportSaysSo) {
    const std::string templatePath = folder + "/loon.xls";
    WriteFile(templatePath, "template bytes");
    WriteFile(templatePath + ".ini", "[Cellen]\r\nNaam=A1\r\n");
    // A reference to the options the whole process shares, so the changes reach the export; saved
    // is a copy for putting them back.
    OfficeOptions& options = DefaultOfficeOptions();
    const OfficeOptions saved = options;
    options.program = "/nonexistent/soffice";
    options.pipeName = NewOfficePipeName();
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportTemplate1=" + templatePath +
                  "\r\nExportDoel1=" + folder + "/vorige.xls\r\n");
    auto dialog = Open(SmallEmployeeTable(), 1);
    FileDialogHook::PrepareAnswer(folder + "/jansen.xls");
    dialog->RunExport();
    // Restored before the checks, because a failing ASSERT returns from the test at once and would
    // leave the changed options to later tests.
    options = saved;
    const auto shown = FileDialogHook::TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].mode, FileDialogMode::Save);
    EXPECT_EQ(shown[0].caption, u"Excel bestand bewaren als");
    // The stored ExportDoel1 is offered as the initial name; the answer replaces it in the
    // settings further down.
    EXPECT_EQ(shown[0].folder, folder + "/vorige.xls");
    EXPECT_EQ(shown[0].filter, u"Excel bestanden (*.xls);;Alle bestanden (*)");
    const auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Kan Excel niet starten!");
    EXPECT_EQ(boxes[0].caption, u"Fout");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Error);
    EXPECT_FALSE(boxes[0].hadOwner);
    // The copy stays; the settings were written before the start.
    EXPECT_EQ(ReadFile(folder + "/jansen.xls"), "template bytes");
    EXPECT_EQ(Setting("ExportDoel1"), folder + "/jansen.xls");
    EXPECT_EQ(Setting("ExportTemplate1"), templatePath);
}

// Another local user listening on the socket of the program's pipe before the program does:
// as that user, a socket at the pipe's path whose listener reports how many bytes reached it.
class PipeSquatter {
public:
    // The body passed to RunUnprivileged runs in a child process, which closes its own copy of the
    // reading end while this one stays open here. The socket is bound and listening before the
    // body returns 0, so Listening() is true only once connections can arrive.
    explicit PipeSquatter(const std::string& pipeName) : m_path(OfficePipeSocketPath(pipeName)) {
        int report[2];
        if (::pipe(report) != 0)
            return;
        const std::string path = m_path;
        const int bound = RunUnprivileged([&] {
            ::close(report[0]);
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The address starts as all zeros and the copy stops one byte short, so the path stays
            // zero-terminated; on Linux that leaves room for 107 characters.
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            if (listener < 0 ||
                ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 4) != 0)
                return 1;
            // _exit ends the forked listener without running the exit handlers it inherited from
            // the test program.
            if (::fork() == 0) // listens on after the body has returned
                _exit(Listen(listener, report[1]));
            return 0;
        });
        ::close(report[1]);
        if (bound == 0)
            m_report = report[0];
        else
            ::close(report[0]);
    }
    ~PipeSquatter() {
        // bind made a file that outlives the listener, and a later bind to the same path would
        // fail while it is there.
        if (m_report >= 0)
            ::close(m_report);
        ::unlink(m_path.c_str());
    }
    bool Listening() const { return m_report >= 0; }
    // The bytes that reached the listener, once it gave up waiting for more.
    long BytesReceived() {
        // Zero-filled, with one byte kept back from the read, so that atol always finds the end of
        // the text.
        char text[32] = {};
        // Waits until the listener writes its report. The constructor closed the writing end on
        // this side, so a listener that ends without a report gives end of file instead of an
        // endless wait. The report can be read once; a second call gives -1.
        const ssize_t n = m_report >= 0 ? ::read(m_report, text, sizeof text - 1) : -1;
        // A report of "0" is one byte long, so n is 1 and the result is 0. No report gives -1,
        // which keeps "nothing arrived" apart from "nobody counted".
        return n > 0 ? std::atol(text) : -1;
    }

private:
    // Takes the connections of the next few seconds and counts what arrives on them.
    static int Listen(int listener, int report) {
        long received = 0;
        pollfd waiting{listener, POLLIN, 0};
        // The 3 seconds start anew after each connection, so the report follows the first 3
        // seconds in which nobody connects.
        while (::poll(&waiting, 1, 3000) > 0) {
            const int peer = ::accept(listener, nullptr, nullptr);
            pollfd reading{peer, POLLIN, 0};
            char buffer[4096];
            ssize_t n = 0;
            // Reading a connection ends after a second of silence, at end of file or on an error.
            // A failed accept gives -1 and skips the loop.
            while (peer >= 0 && ::poll(&reading, 1, 1000) > 0 &&
                   (n = ::read(peer, buffer, sizeof buffer)) > 0)
                received += n;
            ::close(peer);
        }
        const std::string text = std::to_string(received);
        return ::write(report, text.data(), text.size()) > 0 ? 0 : 1;
    }

    std::string m_path;
    // Stays -1 when no listener could be set up; otherwise the reading end of the report pipe,
    // owned by this object.
    int m_report = -1;
};

TEST_F(ExportWindowTest, ASocketOfAnotherUserAtThePipeGetsNothing) {
    // Only root can switch to another user, which the listener needs.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string templatePath = folder + "/loon.xls";
    WriteFile(templatePath, "template bytes");
    WriteFile(templatePath + ".ini", "[Cellen]\r\nNaam=A1\r\n");
    OfficeOptions& options = DefaultOfficeOptions();
    const OfficeOptions saved = options;
    options.program = "/nonexistent/soffice";
    // Shorter than the 3000 milliseconds Listen waits for a connection, so the listener is still
    // there while the export makes its attempt.
    options.timeoutMilliseconds = 2000;
    PipeSquatter squatter(options.pipeName);
    // Without a listener the count at the end would say nothing about the export.
    ASSERT_TRUE(squatter.Listening());
    WriteSettings("[Defaults]\r\nExportSelected=Single\r\nExportTemplate1=" + templatePath +
                  "\r\n");
    auto dialog = Open(SmallEmployeeTable(), 1);
    FileDialogHook::PrepareAnswer(folder + "/jansen.xls");
    dialog->RunExport();
    options = saved;
    const auto boxes = MessageBoxHook::TakeShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Kan Excel niet starten!");
    // Blocks until the listener has given up. It takes any connection, so 0 means that not a byte
    // was sent, while the user gets the same message as when the program cannot be started.
    EXPECT_EQ(squatter.BytesReceived(), 0);
}

} // namespace
} // namespace velmora::test
