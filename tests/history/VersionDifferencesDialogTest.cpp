// The differences window: which columns get a line, what the lines show, what counts as a
// difference, and the headers.
#include "VersionDifferencesDialog.h"

#include "posix/FileIo.h"
#include "support/gui/Widgets.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

// Keeps the order of the texts, since the window pairs names and values by index: entry i of each
// array belongs to the same column.
CUnicodeStringArray Array(const Texts& texts) {
    CUnicodeStringArray array;
    for (const std::string& text : texts)
        array.Add(CUnicodeString::FromUtf8(text));
    return array;
}

// One row of the window's list as plain text, its members in the order of the list's four columns.
// The defaulted comparison covers all four, so a test that compares whole vectors of lines checks
// the texts, the marks, the order and the number of rows at once.
struct Line {
    std::string name, value1, value2, mark;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this operator through the namespace of Line and uses it to print both sides
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.name << " | " << line.value1 << " | " << line.value2 << " | "
               << line.mark << "}";
}

class VersionDifferencesDialogTest : public ::testing::Test {
protected:
    // Each test starts with an empty settings file in a folder of its own, so no insurance column
    // is in use unless the test writes one. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        m_folder = CreateTempFolder("velmora-verschil-");
        ASSERT_FALSE(m_folder.empty());
        WriteSettings("");
    }
    void TearDown() override { EXPECT_TRUE(RemoveTempPath(m_folder)); }

    // Replaces the whole file, so a test may call it again halfway. The unnamed stream closes at
    // the end of its statement, which puts the text on disk before SetFile is given the path.
    void WriteSettings(const std::string& text) {
        const std::string path = m_folder + "/settings.ini";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        m_settings.SetFile(path.c_str());
    }

    // A window filled with the given columns and rows, the settings set first.
    std::unique_ptr<VersionDifferencesDialog> Compare(const Texts& names, const Texts& values1,
                                                      const Texts& values2,
                                                      const char* caption1 = "Selectie 1",
                                                      const char* caption2 = "Selectie 2") {
        auto window = std::make_unique<VersionDifferencesDialog>();
        // The window receives a pointer to the fixture's settings. The tests keep their windows in
        // local variables, so these are gone before m_settings is.
        window->SetSettingsFile(&m_settings);
        window->SetColumnNames(Array(names));
        window->SetValues(Array(values1), Array(values2));
        window->SetCaptions(CUnicodeString(caption1), CUnicodeString(caption2));
        return window;
    }

    // Reads rows from 0 until GetRow reports that there is none, so it needs no row count and
    // returns an empty vector for an empty list.
    static std::vector<Line> Lines(VersionDifferencesDialog& window) {
        std::vector<Line> lines;
        CUnicodeStringArray values;
        for (int i = 0; window.GetList().GetRow(i, &values); ++i)
            lines.push_back({values.GetAt(0).ToUtf8(), values.GetAt(1).ToUtf8(),
                             values.GetAt(2).ToUtf8(), values.GetAt(3).ToUtf8()});
        return lines;
    }

    // Takes the titles from the Qt model behind the list, since GetRow yields only the cells.
    static Texts Headers(VersionDifferencesDialog& window) {
        const QAbstractItemModel* model = window.GetList().GetControl()->model();
        Texts headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        return headers;
    }

    std::string m_folder;
    CSettingsFile m_settings;
};

// Six columns go in and three lines come out: ID, ID_Aangever and Historie get none. ID (7 and 9)
// and Historie (Ja and Nee) differ as well, yet the count stays 1, from Datum mutatie alone.
TEST_F(VersionDifferencesDialogTest, VersionsThatDifferOnlyInTheirKeysAndDateShowOneDifference) {
    const Texts names = {"ID", "ID_Aangever", "Naam", "Historie", "Datum mutatie", "Functie"};
    auto window = Compare(names, {"7", "3", "Jansen", "Ja", "01-01-2020", "Kok"},
                          {"9", "3", "Jansen", "Nee", "01-06-2021", "Kok"});
    EXPECT_EQ(window->DifferenceCount(), 1);
    const std::vector<Line> expected = {{"Naam", "Jansen", "Jansen", ""},
                                        {"Datum mutatie", "01-01-2020", "01-06-2021", "<<<<<<"},
                                        {"Functie", "Kok", "Kok", ""}};
    EXPECT_EQ(Lines(*window), expected);
    const QLabel* count = test::Child<QLabel>(window.get(), "aantalLabel");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text().toStdString(), "1");
    EXPECT_EQ(window->windowTitle().toStdString(), "Werknemer verschillen");
}

// One column to compare and the single line expected for it. The label becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct ValueCase {
    const char* label;
    std::string name, value1, value2;
    Line line;
};

class VerschilValueTest : public VersionDifferencesDialogTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(VerschilValueTest, ShowsAndComparesTheValue) {
    const ValueCase& c = GetParam();
    auto window = Compare({c.name}, {c.value1}, {c.value2});
    ASSERT_EQ(Lines(*window), std::vector<Line>{c.line});
    // The expected count follows from the expected mark: with a single column, an empty mark means
    // 0 differences and a filled one means 1.
    EXPECT_EQ(window->DifferenceCount(), c.line.mark.empty() ? 0 : 1);
}

// The accented remark takes six bytes in UTF-8 but must show "5 Tekens", so characters are
// counted, not bytes. The lower-case "opmerkingen loonadm" shows that a remark column is
// recognised in either case, and that an empty remark reads "0 Tekens" instead of staying blank.
INSTANTIATE_TEST_SUITE_P(
    Lines, VerschilValueTest,
    ::testing::Values(
        ValueCase{"CaseOnly", "Auto", "Nee", "nee", {"Auto", "Nee", "nee", "<<<<<<"}},
        ValueCase{"Equal", "Auto", "Ja", "Ja", {"Auto", "Ja", "Ja", ""}},
        ValueCase{"EmptyAgainstValue", "Functie", "", "Kok", {"Functie", "", "Kok", "<<<<<<"}},
        // A remark shows its length only, and one character replaced still counts.
        ValueCase{"RemarkReplacedCharacter",
                  "Opmerkingen",
                  "abcde",
                  "abXde",
                  {"Opmerkingen", "5 Tekens", "5 Tekens", "<<<<<<"}},
        ValueCase{"EmptyRemarks",
                  "opmerkingen loonadm",
                  "",
                  "",
                  {"opmerkingen loonadm", "0 Tekens", "0 Tekens", ""}},
        ValueCase{"AccentedRemark",
                  "Opmerkingen loonadm",
                  "Björn",
                  "Bjorn",
                  {"Opmerkingen loonadm", "5 Tekens", "5 Tekens", "<<<<<<"}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.label); });

TEST_F(VersionDifferencesDialogTest, AMissingValueCountsAsEmpty) {
    // The import's file may lack a column: the shorter row's missing value is empty.
    auto window = Compare({"Naam", "Functie", "Auto"}, {"Jansen", "Kok", ""}, {"Jansen"});
    // The second row holds one value for three columns. Functie then compares "Kok" with empty and
    // is marked, while Auto compares empty with empty and is not.
    const std::vector<Line> expected = {
        {"Naam", "Jansen", "Jansen", ""}, {"Functie", "Kok", "", "<<<<<<"}, {"Auto", "", "", ""}};
    EXPECT_EQ(Lines(*window), expected);
    EXPECT_EQ(window->DifferenceCount(), 1);
}

// With the empty settings file the three insurance columns differ but get no line, and a column
// without a line must not count either: 0 differences.
TEST_F(VersionDifferencesDialogTest, InsuranceColumnsOnlyWhileInUse) {
    const Texts names = {"Naam", "Pensioen", "WAO-Gat", "Levensloop"};
    const Texts values1 = {"Jansen", "Ja", "Ja", "Ja"};
    const Texts values2 = {"Jansen", "Nee", "Nee", "Nee"};

    auto none = Compare(names, values1, values2);
    EXPECT_EQ(Lines(*none), (std::vector<Line>{{"Naam", "Jansen", "Jansen", ""}}));
    EXPECT_EQ(none->DifferenceCount(), 0);

    // In use: an integer other than 0; the name stays as given ("WAO-Gat", not its header).
    WriteSettings("[Verzekeringen]\nPensioen=0\nWAO-Gat=1\nLevensloop=nee\n");
    // Needs a new window made after the settings were rewritten. Pensioen=0 and Levensloop=nee
    // both leave their column out, so of three differing columns only WAO-Gat is shown and
    // counted.
    auto some = Compare(names, values1, values2);
    EXPECT_EQ(Lines(*some), (std::vector<Line>{{"Naam", "Jansen", "Jansen", ""},
                                               {"WAO-Gat", "Ja", "Nee", "<<<<<<"}}));
    EXPECT_EQ(some->DifferenceCount(), 1);
}

// Only the two middle headers come from the captions. Empty captions are replaced by a numbered
// default each, while the outer two stay the same.
TEST_F(VersionDifferencesDialogTest, HeadersFallBackToWerknemerOneAndTwo) {
    auto named = Compare({"Naam"}, {"a"}, {"b"}, "Import", "Bestaande");
    EXPECT_EQ(Headers(*named), (Texts{"Gegevens", "Import", "Bestaande", "Verschil"}));
    auto unnamed = Compare({"Naam"}, {"a"}, {"b"}, "", "");
    EXPECT_EQ(Headers(*unnamed), (Texts{"Gegevens", "Werknemer 1", "Werknemer 2", "Verschil"}));
}

// All three key columns differ here, so a key missed because of its spelling would show up both as
// an extra line and in the count.
TEST_F(VersionDifferencesDialogTest, KeysAreSkippedWithoutRegardToCase) {
    auto window = Compare({"id", "Id_aangever", "HISTORIE", "Naam"}, {"1", "2", "Ja", "x"},
                          {"5", "6", "Nee", "x"});
    EXPECT_EQ(Lines(*window), (std::vector<Line>{{"Naam", "x", "x", ""}}));
    EXPECT_EQ(window->DifferenceCount(), 0);
}

} // namespace
} // namespace velmora
