/*
 * Checks how INI settings are parsed, read by section and key, and written back in place. Most
 * cases put a file in the fixture's temporary folder, point a CSettingsFile at it with SetFile,
 * call ReadString, ReadInt or WriteString, and then compare the raw bytes on disk, so that
 * spacing, line ends and neighbouring entries are checked along with the value. LoonAdminOn and
 * InsuranceInUse are tested as questions put to such an object. Cases about rights run the write
 * through RunUnprivileged, because root passes ordinary permission checks. The IniText cases at
 * the end parse text in memory, without a file.
 */
#include "support/SettingsFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::Exists;
using test::ModeOf;
using test::NamesIn;
using test::ReadFile;
using test::WriteFile;

class SettingsFileTest : public test::TempFolderTest {
protected:
    // A settings file in the test folder with `content`.
    CSettingsFile FileWith(const std::string& content, const std::string& name = "velmora.ini") {
        const std::string path = PathOf(name);
        WriteFile(path, content);
        CSettingsFile settings;
        // EXPECT is used here because a fatal ASSERT returns without a value, which a function
        // returning an object cannot do.
        EXPECT_TRUE(settings.SetFile(path.c_str()));
        return settings;
    }
    // A missing entry and an empty value both come back as "", and the call has to succeed in both
    // cases. An expected "" therefore does not tell the two apart; the IniText tests do, through a
    // null pointer.
    static std::string Read(const CSettingsFile& settings, const char* section, const char* key) {
        CUnicodeString value;
        EXPECT_TRUE(settings.ReadString(section, key, &value));
        return value.ToUtf8();
    }
    static int ReadNumber(const CSettingsFile& settings, const char* section, const char* key) {
        // Starts at a number that no case expects, so a ReadInt that returns true without storing
        // anything is noticed. Starting at 0 would hide that, since 0 is the answer for a missing
        // entry.
        int value = -999;
        EXPECT_TRUE(settings.ReadInt(section, key, &value));
        return value;
    }
};

// Shared by the reading test and by ReplacingAValueKeepsEveryOtherByte, which searches it for
// whole lines including their blanks and "\r\n". A change to the "Uren per week=38" or EMail line
// must be made there too, or find gives npos and replace throws.
const char kSample[] = "; Velmora settings\r\n"
                       "[Settings]\r\n"
                       "LoonAdmin = 0\r\n"
                       "  EMail=  loon@example.nl  \r\n"
                       "\r\n"
                       "[ Defaults ]\r\n"
                       "Uren per week=38\r\n"
                       "Dagen per week=4abc\r\n"
                       "ExportTemplate1=\"  spaced  \"\r\n"
                       "ExportTemplate2='single'\r\n"
                       "ExportDoel1=\"half\r\n"
                       "ExportDoel2=\r\n"
                       "no equals sign here\r\n"
                       ";Commented=yes\r\n"
                       "Som=1=2\r\n"
                       "Tab\t=\tx\t\r\n"
                       "[defaults]\r\n"
                       "Uren per week=99\r\n"
                       "Extra=later\r\n";

TEST_F(SettingsFileTest, ReadsEntriesWithoutRegardToCase) {
    const CSettingsFile settings = FileWith(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // The key ";Commented" is asked for with its semicolon, because that is the name a parser that
    // took the comment line for an entry would store. "Som" shows that the split is at the first
    // "=", leaving "1=2" as the value.
    const Case cases[] = {
        {"Settings", "LoonAdmin", "0"},
        {"SETTINGS", "email", "loon@example.nl"},
        {"defaults", "UREN PER WEEK", "38"}, // the first of duplicates wins
        {"Defaults", "Extra", "later"},      // found in the second [defaults]
        {"Defaults", "ExportTemplate1", "  spaced  "},
        {"Defaults", "ExportTemplate2", "single"},
        {"Defaults", "ExportDoel1", "\"half"}, // no pair of quotes, nothing taken off
        {"Defaults", "ExportDoel2", ""},
        {"Defaults", "no equals sign here", ""},
        {"Defaults", ";Commented", ""},
        {"Defaults", "Som", "1=2"},
        {"Defaults", "Tab", "x"},
        {"Defaults", "Missing", ""},
        {"Missing", "LoonAdmin", ""},
        {" Settings ", " LoonAdmin ", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(settings, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(SettingsFileTest, ReadIntTakesTheLeadingNumber) {
    // The number stops at the first character that does not fit, so "12abc" gives 12, and text
    // without a leading number gives 0. F is larger than an int can hold (2147483647) and is held
    // at INT_MAX instead of wrapping round.
    const CSettingsFile settings =
        FileWith("[Defaults]\nA=12abc\nB=-3\nC=abc\nD=\nE= 7 \nF=99999999999\n");
    struct Case {
        const char* key;
        int value;
    };
    const Case cases[] = {{"A", 12}, {"B", -3},      {"C", 0},      {"D", 0},
                          {"E", 7},  {"F", INT_MAX}, {"Missing", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber(settings, "Defaults", c.key), c.value) << c.key;
    int value = -1;
    EXPECT_TRUE(settings.ReadInt(CUnicodeString("defaults"), CUnicodeString("a"), &value));
    EXPECT_EQ(value, 12);
    // The entry A exists, so the failure comes from the null output pointer alone.
    EXPECT_FALSE(settings.ReadInt("Defaults", "A", nullptr));
    EXPECT_FALSE(settings.ReadString("Defaults", "A", nullptr));
}

TEST_F(SettingsFileTest, LongValuesAreReadWhole) {
    // The lengths lie just below, at and far above 1024, where a reader with a fixed buffer would
    // cut the value.
    for (std::size_t length : {1023u, 1024u, 3000u, 100000u}) {
        std::string value;
        for (std::size_t i = 0; i < length; ++i)
            value.push_back(static_cast<char>('a' + i % 26));
        // The entry after the long one shows that the rest of a long line is not mistaken for the
        // next line.
        const CSettingsFile settings = FileWith("[Defaults]\nLong=" + value + "\nNext=1\n");
        EXPECT_EQ(Read(settings, "Defaults", "Long"), value) << length;
        EXPECT_EQ(ReadNumber(settings, "Defaults", "Next"), 1);
    }
}

TEST_F(SettingsFileTest, ValuesAreWindows1252) {
    // The literal is split after \xE9 because a hexadecimal escape takes in every hex digit that
    // follows, and the "e" of the name is one. Byte 0x80 is the euro sign in Windows-1252, hence
    // U+20AC below.
    CSettingsFile settings = FileWith("[Data]\nNaam=Ren\xE9"
                                      "e \x80\n");
    CUnicodeString value;
    ASSERT_TRUE(settings.ReadString("Data", "Naam", &value));
    EXPECT_EQ(value.View(), u"Ren\u00E9e \u20AC");
    // U+00EB has a Windows-1252 byte, 0xEB, but U+263A has none and is written as "?". The write
    // still reports success, so such a character is lost without an error.
    ASSERT_TRUE(settings.WriteString("Data", "Naam", CUnicodeString(u"\u00EBen \u263A")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")), "[Data]\nNaam=\xEB"
                                               "en ?\n");
}

TEST_F(SettingsFileTest, MissingFileOrPathReadsAsNoEntries) {
    CSettingsFile settings;
    EXPECT_EQ(Read(settings, "Settings", "EMail"), ""); // no path at all
    EXPECT_EQ(ReadNumber(settings, "Verzekeringen", "Pensioen"), 0);
    EXPECT_FALSE(settings.WriteString("Settings", "EMail", CUnicodeString("x")));
    EXPECT_FALSE(settings.SetFile(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(settings.SetFile(""));
    EXPECT_FALSE(settings.SetFile(CUnicodeString()));
    // The refused calls above leave the path empty; none of them stores a partial or blank name.
    EXPECT_TRUE(settings.GetFile().IsEmpty());

    ASSERT_TRUE(settings.SetFile(PathOf("absent.ini").c_str()));
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "");
    EXPECT_EQ(ReadNumber(settings, "Verzekeringen", "Pensioen"), 0);
    // A folder in the file's place reads as no entries too.
    ASSERT_TRUE(settings.SetFile(m_folder.c_str()));
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "");
    // So does a FIFO, without waiting for a writer that never comes; nor is it replaced.
    const std::string fifo = PathOf("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(settings.SetFile(fifo.c_str()));
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "");
    EXPECT_FALSE(settings.WriteString("Settings", "EMail", CUnicodeString("x")));
    struct stat st {};
    // lstat looks at the entry itself. Had the write put a new file in this place, S_ISFIFO would
    // no longer hold.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsFileTest, EditsOfTheFileTakeEffectAtTheNextRead) {
    const CSettingsFile settings = FileWith("[Settings]\nEMail=a@example.nl\n");
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "a@example.nl");
    // The same object is used before and after this change, so the second read passes only if the
    // content is taken from disk again and not kept from the first read.
    WriteFile(PathOf("velmora.ini"), "[Settings]\nEMail=b@example.nl\n");
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "b@example.nl");
}

TEST_F(SettingsFileTest, LoonAdminSwitchesTheDaysAndHoursQuestions) {
    struct Case {
        const char* content;
        bool on;
    };
    // The value is compared as text after trimming, not as a number: " 0 " switches off, while
    // "00" leaves the setting on. A missing key, an empty value or the key in another section also
    // means on.
    const Case cases[] = {
        {"[Settings]\nLoonAdmin=0\n", false},
        {"[settings]\nloonadmin = 0 \n", false},
        {"[Settings]\nLoonAdmin=00\n", true},
        {"[Settings]\nLoonAdmin=no\n", true},
        {"[Settings]\nLoonAdmin=1\n", true},
        {"[Settings]\nLoonAdmin=\n", true},
        {"[Settings]\n", true},
        {"[Defaults]\nLoonAdmin=0\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoonAdminOn(FileWith(c.content)), c.on) << c.content;
    // Without a path there are no entries, and the answer is again the default, on.
    EXPECT_TRUE(LoonAdminOn(CSettingsFile()));
}

TEST_F(SettingsFileTest, InsuranceInUse) {
    // Here the leading number decides and any value other than zero counts: -1 and "2x" are in
    // use, while "ja" reads as 0 and is not. A missing column means not in use, the opposite of
    // the default for LoonAdmin.
    const CSettingsFile settings = FileWith(
        "[Verzekeringen]\nPensioen=1\nWAO-Gat=0\nSpaarloon=ja\nLevensloop=-1\nANW-Hiaat=2x\n");
    struct Case {
        const char* column;
        bool inUse;
    };
    const Case cases[] = {{"Pensioen", true},   {"pensioen", true},   {"WAO-Gat", false},
                          {"Spaarloon", false}, {"Levensloop", true}, {"ANW-Hiaat", true},
                          {"Ongevallen", false}};
    for (const Case& c : cases)
        EXPECT_EQ(InsuranceInUse(settings, c.column), c.inUse) << c.column;
}

TEST_F(SettingsFileTest, UseProgramFileNamesTheFileAfterTheProgram) {
    SetProgramPath("/opt/velmora/velmora-server");
    CSettingsFile settings;
    ASSERT_TRUE(settings.UseProgramFile());
    EXPECT_EQ(settings.GetFile().ToUtf8(), "/opt/velmora/velmora-server.ini");
    SetProgramPath("/opt/Payroll/Server.EXE");
    // The name is worked out when UseProgramFile is called, so it has to be called again after the
    // program path changes.
    ASSERT_TRUE(settings.UseProgramFile());
    EXPECT_EQ(settings.GetFile().ToUtf8(), "/opt/Payroll/Server.ini");

    // No program file is created at this path; only the name matters for finding the .ini beside
    // it.
    SetProgramPath(PathOf("velmora-client"));
    WriteFile(PathOf("velmora-client.ini"), "[Settings]\nEMail=x@example.nl\n");
    ASSERT_TRUE(settings.UseProgramFile());
    EXPECT_EQ(Read(settings, "Settings", "EMail"), "x@example.nl");
}

TEST_F(SettingsFileTest, ReplacingAValueKeepsEveryOtherByte) {
    CSettingsFile settings = FileWith(kSample);
    // Section and key are given in another case than in the file. The line keeps its own spelling,
    // and the duplicate with 99 in the later [defaults] stays as it was, because the first match
    // is the one that reading uses.
    ASSERT_TRUE(settings.WriteString("defaults", "uren per week", CUnicodeString("36")));
    std::string expected = kSample;
    const std::string from = "Uren per week=38\r\n";
    expected.replace(expected.find(from), from.size(), "Uren per week=36\r\n");
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")), expected);

    // The spacing around "=" stays; the new value follows it.
    ASSERT_TRUE(settings.WriteString("Settings", "EMail", CUnicodeString("b@example.nl")));
    // The two blanks after "=" stay, but the two at the end of the line go with the old value. The
    // expected text still holds the first edit, so this also shows that the second write leaves it
    // alone.
    const std::string fromMail = "  EMail=  loon@example.nl  \r\n";
    expected.replace(expected.find(fromMail), fromMail.size(), "  EMail=  b@example.nl\r\n");
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")), expected);
}

TEST_F(SettingsFileTest, AddsAMissingKeyAtTheEndOfItsSection) {
    CSettingsFile settings = FileWith("; top\r\n[Settings]\r\nLoonAdmin=1\r\n; about defaults\r\n"
                                      "\r\n[Defaults]\r\nUren per week=40\r\n");
    // The new line goes after the last entry of the section, not just before the next header. The
    // comment "; about defaults" and the blank line thus stay with the section they precede, and
    // the new line takes the file's "\r\n".
    ASSERT_TRUE(settings.WriteString("Settings", "EMail", CUnicodeString("a@example.nl")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")),
              "; top\r\n[Settings]\r\nLoonAdmin=1\r\nEMail=a@example.nl\r\n; about defaults\r\n"
              "\r\n[Defaults]\r\nUren per week=40\r\n");
    // A section without entries gets the key right after its header; a last line without a
    // line break gets one.
    settings = FileWith("[Defaults]\n[Verzekeringen]\nPensioen=1");
    ASSERT_TRUE(settings.WriteString("Defaults", "ExportSelected", CUnicodeString("Single")));
    ASSERT_TRUE(settings.WriteString("Verzekeringen", "WAO-Gat", CUnicodeString("0")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")),
              "[Defaults]\nExportSelected=Single\n[Verzekeringen]\nPensioen=1\nWAO-Gat=0\n");
}

TEST_F(SettingsFileTest, AddsAMissingSectionAtTheEnd) {
    // The last line has no line break. It is given one first, then a blank line separates the new
    // section, all with the "\r\n" already used in the file.
    CSettingsFile settings = FileWith("[Settings]\r\nLoonAdmin=1");
    ASSERT_TRUE(settings.WriteString("Defaults", "ExportDoel1", CUnicodeString("/tmp/a.xls")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")),
              "[Settings]\r\nLoonAdmin=1\r\n\r\n[Defaults]\r\nExportDoel1=/tmp/a.xls\r\n");
}

TEST_F(SettingsFileTest, DuplicatesAreWrittenWhereTheyAreRead) {
    // [A] and [a] count as one section in two parts. Key is absent from the first part, so the
    // entry to change is the one in the second; the Key lines before any section and in [B] must
    // not be taken for it.
    CSettingsFile settings =
        FileWith("Key=before any section\n[A]\nOther=1\n[B]\nKey=b\n[a]\nKey=second\n");
    ASSERT_TRUE(settings.WriteString("A", "Key", CUnicodeString("new")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")),
              "Key=before any section\n[A]\nOther=1\n[B]\nKey=b\n[a]\nKey=new\n");
    // Fresh is in neither part, so it is added after the last entry of the first one.
    ASSERT_TRUE(settings.WriteString("A", "Fresh", CUnicodeString("1")));
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")),
              "Key=before any section\n[A]\nOther=1\nFresh=1\n[B]\nKey=b\n[a]\nKey=new\n");
}

TEST_F(SettingsFileTest, CreatesAMissingFile) {
    CSettingsFile settings;
    ASSERT_TRUE(settings.SetFile(PathOf("new.ini").c_str()));
    // There is no earlier text to follow, so the new file uses "\n" and has no blank line before
    // its header.
    ASSERT_TRUE(settings.WriteString("Defaults", "ExportSelected", CUnicodeString("Single")));
    EXPECT_EQ(ReadFile(PathOf("new.ini")), "[Defaults]\nExportSelected=Single\n");
    EXPECT_EQ(ModeOf(PathOf("new.ini")), 0644u);
    // A file in a folder that does not exist cannot be made.
    ASSERT_TRUE(settings.SetFile(PathOf("none/new.ini").c_str()));
    EXPECT_FALSE(settings.WriteString("Defaults", "ExportSelected", CUnicodeString("Single")));
}

TEST_F(SettingsFileTest, WrittenValuesReadBackUnchanged) {
    const std::string longValue(3000, 'x');
    // Reading trims outer blanks and takes off a pair of quotes, so a value such as " both " or
    // "'single'" would come back changed if it were written as it stands. The writer has to
    // protect these forms so that one read gives back exactly the original.
    const char16_t* values[] = {u"",
                                u"plain",
                                u"  leading",
                                u"trailing  ",
                                u" both ",
                                u"\tTab",
                                u"\"quoted\"",
                                u"'single'",
                                u"\"",
                                u"'",
                                u"\"a'",
                                u"a=b",
                                u"; not a comment",
                                u"[not a section]",
                                u"\u20AC \u00EB"};
    CSettingsFile settings;
    ASSERT_TRUE(settings.SetFile(PathOf("round.ini").c_str()));
    for (const char16_t* text : values) {
        const CUnicodeString value(text);
        // The first round creates the file and the later ones replace the value, so each form is
        // also written over the line left by the one before.
        ASSERT_TRUE(settings.WriteString("Defaults", "ExportDoel1", value)) << value.ToUtf8();
        CUnicodeString read;
        ASSERT_TRUE(settings.ReadString("Defaults", "ExportDoel1", &read));
        EXPECT_EQ(read.View(), value.View()) << "[" << value.ToUtf8() << "]";
    }
    ASSERT_TRUE(settings.WriteString("Defaults", "Long", CUnicodeString(longValue.c_str())));
    CUnicodeString read;
    ASSERT_TRUE(settings.ReadString("Defaults", "Long", &read));
    EXPECT_EQ(read.ToUtf8(), longValue);
}

TEST_F(SettingsFileTest, RefusesWhatWouldNotReadBackAndLeavesTheFile) {
    const std::string original = "[Defaults]\nExportDoel1=old\n";
    CSettingsFile settings = FileWith(original);
    struct Case {
        const char* section;
        const char* key;
        const char16_t* value;
    };
    // Each case would read back as something else. "Export=Doel" would split at its first "=" into
    // the key Export, ";Key" would be a comment, and "[Key" a header even without its "]". "A]B"
    // would end at the bracket as section A. A lone "\r" ends a line as well, so the second value
    // would open a new section.
    const Case cases[] = {
        {"Defaults", "ExportDoel1", u"a\nb"},
        {"Defaults", "ExportDoel1", u"a\r[Verzekeringen]"},
        {"Defaults", "Export=Doel", u"x"},
        {"Defaults", "", u"x"},
        {"Defaults", "  ", u"x"},
        {"Defaults", ";Key", u"x"},
        {"Defaults", "[Key", u"x"},
        {"Defaults", "Ke\ny", u"x"},
        {"", "Key", u"x"},
        {"A]B", "Key", u"x"},
        {"A\nB", "Key", u"x"},
        {nullptr, "Key", u"x"},
        {"Defaults", nullptr, u"x"},
    };
    for (const Case& c : cases) {
        CUnicodeString value;
        value.SetString(c.value);
        EXPECT_FALSE(settings.WriteString(c.section, c.key, value))
            << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    }
    // A value with NUL, built so that the NUL is really in the text.
    CUnicodeString withNul;
    // The length is passed explicitly because a plain pointer would end at the NUL and leave just
    // "a", a value that can be written.
    withNul.SetString(std::u16string_view(u"a\0b", 3));
    EXPECT_FALSE(settings.WriteString("Defaults", "ExportDoel1", withNul));
    // Checked once after all the refusals: neither the content nor the folder listing may have
    // changed, so a refused write leaves no temporary file behind.
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")), original);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"velmora.ini"});
}

TEST_F(SettingsFileTest, WritingKeepsTheModeAndLeavesNoTemporaryFile) {
    CSettingsFile settings = FileWith("[Defaults]\nExportDoel1=old\n");
    // 0640 differs from the 0644 that a newly created file gets, so a rewrite that does not carry
    // the mode over shows up.
    ASSERT_EQ(chmod(PathOf("velmora.ini").c_str(), 0640), 0);
    // Writing the same value repeatedly must leave a single line for the key; the content check at
    // the end would show duplicates.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(settings.WriteString("Defaults", "ExportDoel1", CUnicodeString("new")));
    ASSERT_TRUE(settings.WriteString("Defaults", "ExportDoel2", CUnicodeString("other")));
    EXPECT_EQ(ModeOf(PathOf("velmora.ini")), 0640u);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"velmora.ini"});
    EXPECT_EQ(ReadFile(PathOf("velmora.ini")), "[Defaults]\nExportDoel1=new\nExportDoel2=other\n");
}

TEST_F(SettingsFileTest, WritingThroughALinkKeepsTheLink) {
    ASSERT_EQ(mkdir(PathOf("real").c_str(), 0700), 0);
    WriteFile(PathOf("real/settings.ini"), "[Defaults]\nExportDoel1=old\n");
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory, so the writer has to follow it that way.
    ASSERT_EQ(symlink("real/settings.ini", PathOf("link.ini").c_str()), 0);
    CSettingsFile settings;
    ASSERT_TRUE(settings.SetFile(PathOf("link.ini").c_str()));
    ASSERT_TRUE(settings.WriteString("Defaults", "ExportDoel1", CUnicodeString("new")));
    struct stat st {};
    // stat would follow the link and report the regular file behind it; lstat shows whether the
    // link itself is still there.
    ASSERT_EQ(lstat(PathOf("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(PathOf("real/settings.ini")), "[Defaults]\nExportDoel1=new\n");
    EXPECT_EQ(NamesIn(PathOf("real")), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, FailsCleanlyInAReadOnlyFolder) {
    const std::string original = "[Defaults]\nExportDoel1=old\n";
    const std::string folder = PathOf("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFile(folder + "/velmora.ini", original);
    // The modes are set with chmod because those given at creation are reduced by the umask.
    ASSERT_EQ(chmod((folder + "/velmora.ini").c_str(), 0644), 0);
    // Without write permission on the folder, no file can be created in it or renamed over
    // another.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The test folder must let other users pass through, or the unprivileged code could not reach
    // the file at all.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);

    // Results: 0 means the write was refused as expected, 1 that it went through, 2 that the path
    // was not accepted, and 3 that the old value could not be read. 99 is kept apart for being
    // unable to drop root rights.
    const int result = test::RunUnprivileged([&] {
        CSettingsFile settings;
        if (!settings.SetFile((folder + "/velmora.ini").c_str()))
            return 2;
        CUnicodeString before;
        if (!settings.ReadString("Defaults", "ExportDoel1", &before) || before.ToUtf8() != "old")
            return 3; // the file must be readable, or the test proves nothing
        return settings.WriteString("Defaults", "ExportDoel1", CUnicodeString("new")) ? 1 : 0;
    });
    // Write permission is given back before any of the skips below can leave the test, so that the
    // folder's content can be removed again.
    chmod(folder.c_str(), 0755);
    if (result == 99)
        GTEST_SKIP() << "cannot drop root rights";
    if (result == 3)
        GTEST_SKIP() << "the temporary folder is closed to other users";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(folder + "/velmora.ini"), original);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"velmora.ini"});
}

TEST_F(SettingsFileTest, NeverReplacesAFileItCannotRead) {
    const std::string original = "[Settings]\nEMail=a@example.nl\n";
    WriteFile(PathOf("velmora.ini"), original);
    ASSERT_EQ(chmod(PathOf("velmora.ini").c_str(), 0200), 0); // writable, not readable
    // The folder is open to everyone, so creating a new file and renaming it over the old one
    // would be possible. A writer that took "cannot be read" for "does not exist" would succeed
    // here and lose the [Settings] section.
    ASSERT_EQ(chmod(m_folder.c_str(), 0777), 0);
    const std::string path = PathOf("velmora.ini");
    const int result = test::RunUnprivileged([&] {
        CSettingsFile settings;
        settings.SetFile(path.c_str());
        return settings.WriteString("Defaults", "ExportDoel1", CUnicodeString("x")) ? 1 : 0;
    });
    if (result == 99)
        GTEST_SKIP() << "cannot drop root rights";
    EXPECT_EQ(result, 0);
    // The owner needs read permission again for the comparison below when the tests do not run as
    // root.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"velmora.ini"});
}

TEST(IniText, ParsesLinesOfEveryKind) {
    // Starts with a UTF-8 byte order mark, which must not keep "[First]" from being seen as a
    // header, and mixes "\r", "\n" and "\r\n" as line ends. An unclosed header takes the rest of
    // its line as the name, words after "]" are ignored, and "[]" opens a section whose name is
    // empty.
    const IniText ini("\xEF\xBB\xBF[First]\rA=1\rB = two \n"
                      "orphan line\r\n"
                      "[Unclosed\n"
                      "C=3\n"
                      "[ Spaced ] trailing words\n"
                      "D=4\n"
                      "[]\n"
                      "E=5\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value; // null: missing
    };
    const Case cases[] = {
        {"First", "A", "1"},     {"first", "b", "two"},    {"Unclosed", "C", "3"},
        {"Spaced", "D", "4"},    {"", "E", "5"},           {"First", "orphan line", nullptr},
        {"First", "C", nullptr}, {"Second", "A", nullptr},
    };
    for (const Case& c : cases) {
        // Find returns null for a missing entry and otherwise a pointer to the value. "orphan
        // line" gives null because a line without "=" makes no entry.
        const std::string* value = ini.Find(c.section, c.key);
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr) << c.section << "/" << c.key;
        } else {
            ASSERT_NE(value, nullptr) << c.section << "/" << c.key;
            EXPECT_EQ(*value, c.value) << c.section << "/" << c.key;
        }
    }
}

TEST(IniText, EntriesBeforeTheFirstSectionBelongToNone) {
    const IniText ini("A=1\n[S]\nB=2\n");
    // The empty name finds entries under an explicit "[]", as the test above shows, but not those
    // that stand before any header.
    EXPECT_EQ(ini.Find("", "A"), nullptr);
    EXPECT_EQ(ini.Find("S", "A"), nullptr);
    ASSERT_NE(ini.Find("S", "B"), nullptr);
    EXPECT_EQ(IniText("").Find("S", "B"), nullptr);
}

TEST(IniText, ValuesKeepTheirBytes) {
    std::string text = "[Data]\nBytes=";
    // Builds a value from every byte from 0x20 to 0xFF, so "=", ";", "[", quotes and bytes outside
    // ASCII all occur inside it and must come through unchanged.
    for (int b = 0x20; b < 256; ++b)
        text.push_back(static_cast<char>(b));
    text += "\nNext=x\n";
    const IniText ini(text);
    const std::string* value = ini.Find("Data", "Bytes");
    ASSERT_NE(value, nullptr);
    // The loop adds 256 - 32 = 224 bytes and the leading space is trimmed, which leaves 223.
    EXPECT_EQ(value->size(), 256u - 0x20 - 1);
    EXPECT_EQ(value->front(), '!'); // the leading space is a blank
    // The cast is needed because char may be signed, in which case the byte 0xFF would compare as
    // -1.
    EXPECT_EQ(static_cast<unsigned char>(value->back()), 0xFF);
}

} // namespace
} // namespace velmora
