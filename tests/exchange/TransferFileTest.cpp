// The transfer file against files made by hand with printf, iconv and base64
// (tests/testdata/transfer/make-files.sh), so that writer and reader cannot share a mistake.
// NAME.show is the listing of what a file holds: "[Werknemer]" or "[Kind<n>]" lines, then
// "Column=value" with backslash, CR and LF written as \\, \r and \n.
#include "exchange/TransferFile.h"

#include "TransferTables.h"
#include "TransferTestFiles.h"

#include "data/EmployeeColumns.h"
#include "data/RecordTable.h"
#include "support/AnsiCodePage.h"
#include "support/Base64Coder.h"
#include "support/ProgramFiles.h"
#include "support/UnicodeString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::Names;
using test::ReadBytes;
using test::Tables;
using test::TestFile;
using test::WriteBytes;

// Checks writer and reader apart against prepared files, and then against each other.
// FromListing() turns a listing into the employee and children tables; the writer must turn these
// into the exact bytes of a .txt file, and the reader must turn such a file back into the rows of
// a listing. TransferFileTest points the program path and TMPDIR at a private folder, so a test
// writes its settings there before it calls Write(), and Listing() of the temporary folder shows
// what was left behind. The value coding is tested by itself first.
CUnicodeString Utf8(const std::string& text) {
    return CUnicodeString::FromUtf8(text);
}

// One pass from left to right, in which a backslash takes the next character with it. Two
// backslashes and an n therefore give a backslash and the letter n, not a line feed. A backslash
// at the very end stands for itself.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

// The tables a listing describes.
Tables FromListing(const std::string& listing) {
    Tables tables;
    std::istringstream in(listing);
    std::string line;
    // Stays null until the first heading; a value line before that is reported and skipped.
    CRecordTable* table = nullptr;
    int row = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // Every heading other than "[Werknemer]" starts a child. The number in it is not read,
            // so the children get their rows in the order of the listing.
            table = line == "[Werknemer]" ? &tables.employee : &tables.children;
            CUnicodeStringArray empty;
            // The row starts at full width with empty values, so a column that the listing leaves
            // out is expected to be empty.
            empty.SetSize(table->GetColumnCount());
            row = table->AddRow(empty);
            continue;
        }
        // The first equals sign ends the name; later ones belong to the value, so "A=b=c" sets A
        // to "b=c".
        const std::size_t equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << line;
        EXPECT_TRUE(table != nullptr);
        // The expectations above record a failure but do not stop, so the same conditions keep the
        // code below from a missing sign or a null table.
        if (equals == std::string::npos || !table)
            continue;
        const std::string name = line.substr(0, equals);
        EXPECT_TRUE(table->SetValue(row, name.c_str(), Utf8(Unescape(line.substr(equals + 1)))))
            << name;
    }
    return tables;
}

Tables FromListingFile(const std::string& name) {
    return FromListing(ReadBytes(TestFile(name)));
}

// Row by row, naming the column of the first difference.
void ExpectSameRows(const CRecordTable& actual, const CRecordTable& expected) {
    // Stops here when the counts differ, because the loops below would ask for rows that one of
    // the tables does not have.
    ASSERT_EQ(actual.GetRowCount(), expected.GetRowCount());
    for (int row = 0; row < expected.GetRowCount(); ++row) {
        for (int column = 0; column < expected.GetColumnCount(); ++column) {
            EXPECT_EQ(actual.RowAt(row)->GetAt(column).ToUtf8(),
                      expected.RowAt(row)->GetAt(column).ToUtf8())
                << "row " << row << ", column " << expected.Columns().GetAt(column).ToUtf8();
        }
    }
}

// Takes off the outer coding, which covers the file as a whole. The values inside keep their own:
// the Naam "Jansen" still reads "SmFuc2Vu" in the result.
std::string DecodeOuter(const std::string& file) {
    CBase64Coder coder;
    coder.Decode(file.data(), file.size());
    return coder.GetBytes();
}

// Each name is followed by a blank, so an empty folder gives "" and a single file gives "name ".
// The order of several entries is not defined, so compare only folders with at most one.
std::string Listing(const std::string& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder))
        names += entry.path().filename().string() + " ";
    return names;
}

// A program in a private folder (its settings file beside it) and a private temporary folder,
// so that the tests see every file the transfer file leaves behind.
class TransferFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp() writes the name it chose over
        // the X characters.
        char pattern[] = "/tmp/velmora-transfer-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_temp = m_root + "/tmp";
        fs::create_directory(m_temp);
        // The optional tells a variable that was not set from one that was set to nothing, so that
        // TearDown() can restore either state.
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmpdir = old;
        setenv("TMPDIR", m_temp.c_str(), 1);
        // Has to match the name in SetSettings(): the settings file stands beside the program and
        // has the same name with ".ini" behind it.
        SetProgramPath(m_root + "/velmora-server");
    }
    void TearDown() override {
        SetProgramPath("");
        if (m_oldTmpdir)
            setenv("TMPDIR", m_oldTmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        // With an error code remove_all() reports a failure there instead of throwing out of
        // TearDown().
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void SetSettings(const std::string& text) { WriteBytes(m_root + "/velmora-server.ini", text); }
    // Goes by the insurance mark in the column list, so an insurance column added there is
    // switched on here as well.
    void SwitchOnAllInsurances() {
        std::string text = "[Verzekeringen]\r\n";
        for (const ColumnDef& column : WerknemerColumns()) {
            if (column.insurance)
                text += std::string(column.name) + "=1\r\n";
        }
        SetSettings(text);
    }

    // The result of one write as plain UTF-8 strings; bytes stays empty when the write was
    // refused.
    struct Written {
        bool ok = false;
        std::string path, attachment, subject, bytes;
    };
    Written Write(const Tables& tables) {
        CUnicodeString path, attachment, subject;
        Written result;
        result.ok =
            WriteTransferFile(&tables.employee, &tables.children, &path, &attachment, &subject);
        // The outputs are copied after a failure too, so that tests can check that they stayed
        // empty.
        result.path = path.ToUtf8();
        result.attachment = attachment.ToUtf8();
        result.subject = subject.ToUtf8();
        if (result.ok)
            result.bytes = ReadBytes(result.path);
        return result;
    }
    bool Read(const std::string& path, Tables* tables) {
        const CUnicodeString file = Utf8(path);
        return ReadTransferFile(&file, &tables->employee, &tables->children);
    }
    // Writes a file and reads it back.
    Tables RoundTrip(const Tables& tables) {
        // EXPECT and not ASSERT, as in the rest of this function: ASSERT cannot be used in a
        // function that returns a value.
        const Written written = Write(tables);
        EXPECT_TRUE(written.ok);
        Tables back;
        EXPECT_TRUE(Read(written.path, &back));
        return back;
    }

    std::string m_root, m_temp;
    std::optional<std::string> m_oldTmpdir;
};

// ---- value coding

TEST(TransferValueTest, EncodesWithoutPaddingInWindows1252) {
    struct Case {
        const char* plain;
        const char* coded;
    };
    // Without padding, one byte gives two characters, two give three and three give four. The euro
    // sign is the single byte 0x80 in this code page: its upper six bits are 100000, or 32, which
    // is "g", and the two bits left over, filled up with zeros, give "A".
    const Case cases[] = {
        {"", ""},           {"a", "YQ"}, {"ab", "YWI"}, {"abc", "YWJj"},
        {"abcd", "YWJjZA"}, {"€", "gA"}, {"ë", "6w"},   {"\r\n", "DQo"},
        {"=", "PQ"},        {"☃", "Pw"}, // not in the code page: "?"
    };
    for (const Case& c : cases) {
        CUnicodeString text = Utf8(c.plain);
        EXPECT_TRUE(EncodeTransferValue(&text)) << c.plain;
        EXPECT_EQ(text.ToUtf8(), c.coded) << c.plain;
    }
}

TEST(TransferValueTest, Decodes) {
    struct Case {
        const char* coded;
        const char* plain;
    };
    // The reader accepts more than the writer makes: padding, line breaks and blanks in the coded
    // text. A part that cannot be used ends the value early without making the call fail.
    const Case cases[] = {
        {"", ""},           {"YQ", "a"},     {"YWI", "ab"}, {"YWJj", "abc"},     {"gA", "€"},
        {"6w", "ë"},        {"DQo", "\r\n"}, {"YQ==", "a"}, {"YW\r\nJj", "abc"}, // wrapped
        {"YW Jj", "abc"},   {"YQBi", "a"}, // a zero byte ends the value
        {"YWJj!ZA", "abc"},                // so does a character outside the alphabet
    };
    for (const Case& c : cases) {
        CUnicodeString text = Utf8(c.coded);
        EXPECT_TRUE(DecodeTransferValue(&text)) << c.coded;
        EXPECT_EQ(text.ToUtf8(), c.plain) << c.coded;
    }
}

TEST(TransferValueTest, TextThatCannotHoldTheResultKeepsItsValue) {
    CUnicodeString text(u"abc");
    text.SetMaxLength(4); // "abc" fits, its coding "YWJj" does not
    EXPECT_FALSE(EncodeTransferValue(&text));
    EXPECT_EQ(text.ToUtf8(), "abc");
    // A null text is answered with false in both directions.
    EXPECT_FALSE(EncodeTransferValue(nullptr));
    EXPECT_FALSE(DecodeTransferValue(nullptr));
}

// ---- writing

struct WriterCase {
    const char* name;
    const char* listing;  // the employee and children to write
    const char* settings; // the settings file; null: none; "all": every insurance in use
    const char* expected; // the hand-made file the writer must produce
};

// Test names and GoogleTest's messages show the case by its name, not as raw bytes.
void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

// Derives from TransferFileTest, so every case gets folders and a settings file of its own.
class TransferWriterTest : public TransferFileTest,
                           public ::testing::WithParamInterface<WriterCase> {};

TEST_P(TransferWriterTest, WritesTheHandMadeBytes) {
    const WriterCase& c = GetParam();
    if (c.settings && std::string(c.settings) == "all")
        SwitchOnAllInsurances();
    else if (c.settings)
        SetSettings(c.settings);

    const Written written = Write(FromListingFile(c.listing));
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.bytes, ReadBytes(TestFile(c.expected)));
    // The attachment name and the subject are the same in every case, so each listing used here
    // has to keep the Naam "Jansen" and the Sofi-nummer "123456782".
    EXPECT_EQ(written.attachment, "Jansen_123456782.txt");
    EXPECT_EQ(written.subject, "Informatie (Jansen - 123456782)");
}

// An insurance counts as off when its key is 0, empty, "nee" or absent, and without a settings
// file they are all off, which is why two cases expect the same file. SomeInsurances leaves three
// on, by the values 1 and 2, and mixes in a comment line, names in another case and blanks around
// the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferWriterTest,
    ::testing::Values(WriterCase{"AllInsurances", "full.show", "all", "full.txt"},
                      WriterCase{"NoSettingsFile", "full.show", nullptr, "full-no-insurance.txt"},
                      WriterCase{
                          "InsurancesSwitchedOff", "full.show",
                          "[Verzekeringen]\nPensioen=0\nANW-Hiaat=0\nWAO-Gat=\nZiektekosten=nee\n",
                          "full-no-insurance.txt"},
                      WriterCase{"SomeInsurances", "full.show",
                                 "; three of nine\r\n[verzekeringen]\r\nPensioen=1\r\nWAO-Gat=2\r\n"
                                 "Spaarloon=0\r\nLevensloop=nee\r\nziektekosten = 1\r\n",
                                 "full-some-insurance.txt"},
                      WriterCase{"AwkwardValues", "awkward.show", nullptr, "awkward.txt"},
                      WriterCase{"LongRemark", "long-remark.show", nullptr, "long-remark.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferFileTest, EmptyValueIsKeyAndEqualsSignAndFileHoldsNoEqualsSign) {
    CRecordTable employee;
    // The table has just three of the columns, so the rest of the keys in the file must come from
    // the program's own column list.
    employee.SetColumns(CUnicodeStringArray{"Naam", "Sofi-nummer", "Functie"});
    employee.AddRow(CUnicodeStringArray{"Jansen", "123456782", ""});
    Tables tables;
    tables.employee = employee;

    const Written written = Write(tables);
    ASSERT_TRUE(written.ok);
    // The outer coding has no padding and is not broken into lines.
    EXPECT_EQ(written.bytes.find_first_of("=\r\n"), std::string::npos);
    const std::string text = DecodeOuter(written.bytes);
    // Columns the table lacks are written empty, like an empty value.
    EXPECT_EQ(text.rfind("[Version]\r\nVersion=1.1\r\n[Data]\r\nID=\r\nID_Aangever=\r\n"
                         "Naam=SmFuc2Vu\r\nTussenvoegsel=\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\r\nSofi-nummer=MTIzNDU2Nzgy\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFunctie=\r\n"), std::string::npos);
    // The last key ends with a line break like the others, and nothing follows it.
    EXPECT_TRUE(text.ends_with("\r\nOpmerkingen loonadm=\r\n"));
}

TEST_F(TransferFileTest, ChildKeysAreNumberedFromOneWithoutTheDatabaseKeys) {
    Tables tables = FromListingFile("full.show");
    tables.children.Clear();
    tables.children.SetColumns(Names(KinderenColumns()));
    // Twelve children, so that numbers of two digits occur and a leading zero or a sort by text
    // would show.
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "Kind nummer " + std::to_string(i);
        // The values follow the order of KinderenColumns(). The first two, 99 and 17, are the
        // database keys, which must not get into the file.
        tables.children.AddRow(
            CUnicodeStringArray{"99", "17", name.c_str(), "01-01-2000", i % 2 ? "M" : "V"});
    }
    const Written written = Write(tables);
    ASSERT_TRUE(written.ok);
    const std::string text = DecodeOuter(written.bytes);
    EXPECT_NE(text.find("\r\nKind1 Naam kind="), std::string::npos);
    EXPECT_NE(text.find("\r\nKind10 Geboortedatum="), std::string::npos);
    // Child 12 is even and so has "V", which is coded as "Vg".
    EXPECT_NE(text.find("\r\nKind12 Geslacht=Vg\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Kind13"), std::string::npos);
    EXPECT_EQ(text.find("Kind1 ID"), std::string::npos);
    EXPECT_EQ(text.find("Kind01"), std::string::npos);

    Tables back;
    ASSERT_TRUE(Read(written.path, &back));
    ASSERT_EQ(back.children.GetRowCount(), 12);
    CUnicodeString value;
    // Rows count from 0 and the keys in the file from 1, so row 9 is Kind10.
    back.children.GetValue(9, "Naam kind", &value);
    EXPECT_EQ(value.ToUtf8(), "Kind nummer 10");
    // The 99 of the original row was not written, so the column comes back empty.
    back.children.GetValue(9, "ID", &value);
    EXPECT_EQ(value.ToUtf8(), "");
}

TEST_F(TransferFileTest, WritesIntoNewPrivateFolderUnderTheAttachmentName) {
    const Tables tables = FromListingFile("full.show");
    const Written first = Write(tables);
    // The same tables once more: the attachment name is the same, so the second file needs another
    // folder to leave the first one alone.
    const Written second = Write(tables);
    ASSERT_TRUE(first.ok && second.ok);

    for (const Written* written : {&first, &second}) {
        const fs::path file(written->path);
        const fs::path folder = file.parent_path();
        EXPECT_EQ(folder.parent_path(), fs::path(m_temp));
        // rfind() from position 0 can match only at the start, so this tests the prefix of the
        // folder name.
        EXPECT_EQ(folder.filename().string().rfind("VL", 0), 0u) << folder;
        EXPECT_EQ(file.filename().string(), written->attachment);
        EXPECT_EQ(Listing(folder), written->attachment + " ");
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        // The mask drops the bits for the file type and keeps the permissions. With 0700 the
        // folder is open to its owner alone, and the file below has 0600.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    EXPECT_NE(fs::path(first.path).parent_path(), fs::path(second.path).parent_path());
}

TEST_F(TransferFileTest, AttachmentNameReplacesWhatCannotStandInAFileName) {
    struct Case {
        const char* naam;
        const char* attachment;
        const char* subject;
    };
    // A slash would make the path point into another folder, so it becomes an underscore. Two
    // points may stay, because the number behind them keeps the name from meaning the parent
    // folder. The subject is no file name and keeps the Naam as it is.
    const Case cases[] = {
        {"de Vries/Jansen", "de Vries_Jansen_123456782.txt",
         "Informatie (de Vries/Jansen - 123456782)"},
        {"..", ".._123456782.txt", "Informatie (.. - 123456782)"},
        {"Zoë", "Zoë_123456782.txt", "Informatie (Zoë - 123456782)"},
    };
    for (const Case& c : cases) {
        Tables tables = FromListingFile("full.show");
        tables.employee.SetValue(0, "Naam", Utf8(c.naam));
        const Written written = Write(tables);
        ASSERT_TRUE(written.ok) << c.naam;
        EXPECT_EQ(written.attachment, c.attachment);
        EXPECT_EQ(written.subject, c.subject);
        EXPECT_EQ(fs::path(written.path).filename().string(), c.attachment);
        // Two levels up must be the temporary folder, which fails if a Naam led the path out of
        // its own folder or deeper into it.
        EXPECT_EQ(fs::path(written.path).parent_path().parent_path(), fs::path(m_temp));
    }
}

TEST_F(TransferFileTest, AVeryLongNaamIsShortenedInTheFileNameOnly) {
    // 200 times "ë": 400 bytes in UTF-8, more than a file name can hold.
    std::string naam;
    for (int i = 0; i < 200; ++i)
        naam += "ë";
    Tables tables = FromListingFile("full.show");
    tables.employee.SetValue(0, "Naam", Utf8(naam));
    const Written written = Write(tables);
    ASSERT_TRUE(written.ok);

    EXPECT_LE(written.attachment.size(), 255u);
    // The tail "_123456782.txt" takes 14 bytes, which leaves 241 of 255. At two bytes each 120
    // whole characters fit, so the longest possible name has 240 + 14 = 254 bytes. The lower bound
    // catches a name cut much shorter than needed.
    EXPECT_GE(written.attachment.size(), 250u);
    // The character before the underscore must be whole; a cut in the middle of its two bytes
    // would show here.
    EXPECT_TRUE(written.attachment.ends_with("ë_123456782.txt")) << written.attachment;
    EXPECT_EQ(written.attachment.rfind("ëë", 0), 0u); // whole characters from the start
    EXPECT_EQ(fs::path(written.path).filename().string(), written.attachment);
    EXPECT_EQ(written.subject, "Informatie (" + naam + " - 123456782)");

    Tables back;
    ASSERT_TRUE(Read(written.path, &back));
    CUnicodeString value;
    back.employee.GetValue(0, "Naam", &value);
    // The value in the file is not shortened, so all 200 characters come back.
    EXPECT_EQ(value.ToUtf8(), naam);
}

TEST_F(TransferFileTest, RefusedWriteLeavesNoFileAndKeepsTheOutputs) {
    struct Case {
        const char* name;
        void (*change)(Tables*);
    };
    // Each case spoils one thing in tables that can otherwise be written, so the refusal can come
    // from nothing else.
    const Case cases[] = {
        {"empty Naam", [](Tables* t) { t->employee.SetValue(0, "Naam", u""); }},
        {"empty Sofi-nummer", [](Tables* t) { t->employee.SetValue(0, "Sofi-nummer", u""); }},
        {"no employee row", [](Tables* t) { t->employee.RemoveRow(0); }},
        {"no Naam column",
         [](Tables* t) {
             t->employee.Clear();
             t->employee.SetColumns(CUnicodeStringArray{"Sofi-nummer"});
             t->employee.AddRow(CUnicodeStringArray{"123456782"});
         }},
    };
    for (const Case& c : cases) {
        Tables tables = FromListingFile("full.show");
        c.change(&tables);
        // The outputs start with a letter each; if the three still join to "pas" afterwards, none
        // was touched.
        CUnicodeString path(u"p"), attachment(u"a"), subject(u"s");
        EXPECT_FALSE(
            WriteTransferFile(&tables.employee, &tables.children, &path, &attachment, &subject))
            << c.name;
        EXPECT_EQ(path.ToUtf8() + attachment.ToUtf8() + subject.ToUtf8(), "pas") << c.name;
        // An empty listing means that not even the private folder was made and left there.
        EXPECT_EQ(Listing(m_temp), "") << c.name;
    }

    const Tables tables = FromListingFile("full.show");
    CUnicodeString out;
    // One null argument at a time, with the other four usable.
    EXPECT_FALSE(WriteTransferFile(nullptr, &tables.children, &out, &out, &out));
    EXPECT_FALSE(WriteTransferFile(&tables.employee, nullptr, &out, &out, &out));
    EXPECT_FALSE(WriteTransferFile(&tables.employee, &tables.children, nullptr, &out, &out));
    EXPECT_FALSE(WriteTransferFile(&tables.employee, &tables.children, &out, nullptr, &out));
    EXPECT_FALSE(WriteTransferFile(&tables.employee, &tables.children, &out, &out, nullptr));
    EXPECT_EQ(Listing(m_temp), "");
}

TEST_F(TransferFileTest, FailsWithoutAUsableTemporaryFolder) {
    // A folder where not even root can create anything.
    setenv("TMPDIR", "/proc", 1);
    // The changed TMPDIR needs no clearing up here, since TearDown() restores the value from
    // before SetUp().
    const Written written = Write(FromListingFile("full.show"));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.path, "");
}

TEST_F(TransferFileTest, IncompleteWriteFailsAndRemovesTheFolder) {
    // The file-size limit cuts the write short; the signal it raises is ignored so that
    // write() reports the error instead.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the old limits and lowers just the soft one. The hard limit stays, so a process
    // without special rights can raise the soft one again.
    struct rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Written written = Write(FromListingFile("full.show"));
    // Limit and signal handler hold for the whole process, so both are put back before the checks;
    // a later test that writes a file would otherwise be cut short too.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.path, "");
    // The folder existed by the time the write failed, so this shows that it is removed together
    // with the partial file.
    EXPECT_EQ(Listing(m_temp), "");
}

// ---- reading

struct ReaderCase {
    const char* file;
    const char* listing;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.file;
}

// The case's name in a test name: the file's name without its extension, in CamelCase
// ("full-no-insurance.txt" gives FullNoInsurance).
std::string CaseName(const ReaderCase& c) {
    // GoogleTest allows letters, digits and underscores in the name of a case, so the hyphens and
    // the extension have to go.
    const std::string file = c.file;
    std::string name;
    bool wordStart = true;
    for (char ch : file.substr(0, file.find('.'))) {
        if (ch == '-') {
            wordStart = true;
            continue;
        }
        // toupper() is defined for the values of unsigned char and EOF, hence the inner cast for a
        // char that may be negative.
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        wordStart = false;
    }
    return name;
}

class TransferReaderTest : public TransferFileTest,
                           public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(TransferReaderTest, ReadsWhatTheListingShows) {
    Tables tables;
    // ASSERT, because after a refused read the comparison of the tables below would only add
    // noise.
    ASSERT_TRUE(Read(TestFile(GetParam().file), &tables));
    const Tables expected = FromListingFile(GetParam().listing);
    ExpectSameRows(tables.employee, expected.employee);
    ExpectSameRows(tables.children, expected.children);
    EXPECT_EQ(Listing(m_temp), ""); // parsed in memory: nothing left behind
}

// wrapped.txt shares its listing with full.txt, so it must give the same rows. The files with
// fewer insurances have listings of their own, because an insurance value that was left out cannot
// come back.
INSTANTIATE_TEST_SUITE_P(
    Files, TransferReaderTest,
    ::testing::Values(ReaderCase{"full.txt", "full.show"}, ReaderCase{"wrapped.txt", "full.show"},
                      ReaderCase{"full-no-insurance.txt", "full-no-insurance.show"},
                      ReaderCase{"full-some-insurance.txt", "full-some-insurance.show"},
                      ReaderCase{"awkward.txt", "awkward.show"},
                      ReaderCase{"long-remark.txt", "long-remark.show"},
                      ReaderCase{"children-gap.txt", "children-gap.show"},
                      ReaderCase{"case.txt", "case.show"}),
    [](const auto& info) { return CaseName(info.param); });

TEST_F(TransferFileTest, LongRemarkArrivesWholeWithTheKeysAfterIt) {
    Tables tables;
    ASSERT_TRUE(Read(TestFile("long-remark.txt"), &tables));
    CUnicodeString value;
    tables.employee.GetValue(0, "Opmerkingen", &value);
    EXPECT_GT(value.GetLength(), 10000);
    EXPECT_TRUE(value.ToUtf8().ends_with("met ë en €.\r\n"));
    // This key stands behind the long remark in the file, so it would be lost or damaged if the
    // reader stopped within the remark.
    tables.employee.GetValue(0, "Opmerkingen loonadm", &value);
    EXPECT_EQ(value.ToUtf8(), "Loonbeslag vanaf 1 februari.");
    EXPECT_EQ(tables.children.GetRowCount(), 2);
}

TEST_F(TransferFileTest, RefusesMalformedAndUnreadableFiles) {
    WriteBytes(m_root + "/empty.txt", "");
    // Opening a FIFO for reading normally waits for a writer, and there is none, so a reader that
    // simply opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((m_root + "/fifo").c_str(), 0600), 0);
    // The version has to match as text: 1.10 is refused although it equals the accepted 1.1 as a
    // number.
    const std::string files[] = {
        TestFile("version-1.0.txt"),  TestFile("version-1.10.txt"),
        TestFile("plain.ini"),        TestFile("too-large.txt"),
        TestFile("no-such-file.txt"), TestFile(""),
        m_root + "/empty.txt",        m_root + "/fifo",
    };
    for (const std::string& file : files) {
        Tables tables;
        EXPECT_FALSE(Read(file, &tables)) << file;
        // A refusal must come before the first row is added, so that the caller is not left with
        // half an employee.
        EXPECT_EQ(tables.employee.GetRowCount(), 0) << file;
        EXPECT_EQ(tables.children.GetRowCount(), 0) << file;
    }
    EXPECT_EQ(Listing(m_temp), "");
}

TEST_F(TransferFileTest, RefusesAFileItCannotOpen) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    const std::string file = m_root + "/locked.txt";
    WriteBytes(file, ReadBytes(TestFile("full.txt")));
    // With mode 0 the owner cannot read the file either. TearDown() can still delete it, as that
    // takes rights on the folder and not on the file.
    chmod(file.c_str(), 0);
    Tables tables;
    EXPECT_FALSE(Read(file, &tables));
}

TEST_F(TransferFileTest, ReadsUpToOneMebibyteAndNoMore) {
    // Zero bytes end the text, so padding keeps the content and only the size changes.
    const std::string content = ReadBytes(TestFile("full.txt"));
    const std::string atLimit = m_root + "/at-limit.txt";
    const std::string overLimit = m_root + "/over-limit.txt";
    // Fills the file up to exactly kMaxTransferFileSize bytes, which must still be read; the
    // second file has one byte more and must be refused.
    WriteBytes(atLimit, content + std::string(kMaxTransferFileSize - content.size(), '\0'));
    WriteBytes(overLimit, content + std::string(kMaxTransferFileSize + 1 - content.size(), '\0'));

    Tables tables;
    EXPECT_TRUE(Read(atLimit, &tables));
    ExpectSameRows(tables.employee, FromListingFile("full.show").employee);
    Tables refused;
    EXPECT_FALSE(Read(overLimit, &refused));
}

TEST_F(TransferFileTest, TextEndsAtTheFirstZeroByte) {
    const std::string file = m_root + "/zero.txt";
    // The characters behind the zero byte belong to the coding alphabet, so a reader that skipped
    // the zero would take them for more text.
    WriteBytes(file, ReadBytes(TestFile("full.txt")) + std::string(1, '\0') + "S2luZA");
    Tables tables;
    ASSERT_TRUE(Read(file, &tables));
    ExpectSameRows(tables.children, FromListingFile("full.show").children);
}

TEST_F(TransferFileTest, ReadsIntoTheTablesOwnColumns) {
    // Any order, any case, unknown columns empty; a row already there stays.
    CRecordTable employee;
    employee.SetColumns(CUnicodeStringArray{"sofi-NUMMER", "Naam", "Onbekend"});
    employee.AddRow(CUnicodeStringArray{"1", "2", "3"});
    CRecordTable children;
    children.SetColumns(CUnicodeStringArray{"Geslacht", "naam kind"});
    const CUnicodeString file = Utf8(TestFile("full.txt"));
    ASSERT_TRUE(ReadTransferFile(&file, &employee, &children));

    ASSERT_EQ(employee.GetRowCount(), 2);
    // Row 1 is the one just read, behind the row that was there. Its values follow the order of
    // this table: the number first, then the Naam, and nothing for the unknown column.
    EXPECT_TRUE(*employee.RowAt(1) == (CUnicodeStringArray{"123456782", "Jansen", ""}));
    ASSERT_EQ(children.GetRowCount(), 2);
    // The second child of the file, with the sex before the name because this table has its
    // columns in that order.
    EXPECT_TRUE(*children.RowAt(1) == (CUnicodeStringArray{"M", "Daan"}));
}

TEST_F(TransferFileTest, NeedsTablesWithColumns) {
    const CUnicodeString file = Utf8(TestFile("full.txt"));
    Tables tables;
    // A table without columns has no place for a value, so it is refused like a null table, for
    // the employee and for the children.
    CRecordTable none;
    EXPECT_FALSE(ReadTransferFile(&file, &none, &tables.children));
    EXPECT_FALSE(ReadTransferFile(&file, &tables.employee, &none));
    EXPECT_FALSE(ReadTransferFile(nullptr, &tables.employee, &tables.children));
    EXPECT_FALSE(ReadTransferFile(&file, nullptr, &tables.children));
    EXPECT_FALSE(ReadTransferFile(&file, &tables.employee, nullptr));

    // Without a "Naam kind" column no child could ever end the list: none are read.
    CRecordTable children;
    children.SetColumns(CUnicodeStringArray{"Geslacht"});
    ASSERT_TRUE(ReadTransferFile(&file, &tables.employee, &children));
    // Exactly one row also shows that the refused calls above, three of which were given this
    // table, added nothing to it.
    EXPECT_EQ(tables.employee.GetRowCount(), 1);
    EXPECT_EQ(children.GetRowCount(), 0);
}

// ---- both ways

TEST_F(TransferFileTest, AwkwardValuesSurviveARoundTrip) {
    // An insurance that is switched off would not be written, and its values would then differ
    // after the round trip.
    SwitchOnAllInsurances();
    const Tables awkward = FromListingFile("awkward.show");
    const Tables back = RoundTrip(awkward);
    ExpectSameRows(back.employee, awkward.employee);
    ExpectSameRows(back.children, awkward.children);
}

TEST_F(TransferFileTest,
       DefinedCharactersSurviveARoundTripAndUndefinedBytesArriveAsTheDefaultCharacter) {
    std::string every;
    // Starts at 1 because a zero byte ends a text; that leaves 255 characters.
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    Tables tables = FromListingFile("full.show");
    // This constructor reads the bytes in the ANSI code page, unlike Utf8(), so each byte becomes
    // one character.
    tables.employee.SetValue(0, "Opmerkingen", CUnicodeString(every.c_str()));
    tables.employee.SetValue(0, "Functie", u"Ω ☃ 𝄞"); // outside the code page
    const Tables back = RoundTrip(tables);

    // The five bytes the code page leaves undefined arrive as its default character, never
    // as the invisible control of their number.
    std::string expected = every;
    for (char& c : expected) {
        // These are the bytes 129, 141, 143, 144 and 157; the other 250 must come back as they
        // were.
        if (std::string_view("\x81\x8D\x8F\x90\x9D").find(c) != std::string_view::npos)
            c = '?';
    }
    CUnicodeString value;
    back.employee.GetValue(0, "Opmerkingen", &value);
    // Turned back into bytes of the code page, so that the result can be compared with the string
    // built above.
    EXPECT_EQ(WideToAnsi(value.View()), expected);
    back.employee.GetValue(0, "Functie", &value);
    // The last of the three characters takes two units in UTF-16 but still arrives as a single
    // question mark.
    EXPECT_EQ(value.ToUtf8(), "? ? ?");
}

} // namespace
} // namespace velmora
