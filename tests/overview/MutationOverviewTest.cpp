// The mutation overview's rows on a register built through the store: which versions of a
// period it lists and in what order, their kind and changed fields, the settings that leave
// insurances out, the period's checks, and the CSV file read back.
#include "MutationOverview.h"
#include "MutationCsv.h"
#include "VersionComparison.h"

#include "overview/MutationRegister.h"

#include <fstream>

namespace velmora::test {
namespace {

// Checks the mutation overview against literal rows, texts and file bytes. The register tests
// share one path: the fixture builds employees through the store, CMutationOverview reads a
// period, and its rows are compared directly or after a trip through MutationCsv and ReadCsv. The
// settings are handed over with the read, so a test that wants other ones writes them before it
// reads. The tests on periods, formula cells and value comparison need no register and feed the
// functions directly.
CCalendarDate Day(const char* text) {
    CCalendarDate date;
    EXPECT_TRUE(date.Parse(text)) << text;
    return date;
}

class MutationOverviewTest : public MutationRegisterFixture {
protected:
    // The base goes first, as the settings file is written into the folder of its database.
    void SetUp() override {
        MutationRegisterFixture::SetUp();
        UseSettings("");
    }

    // Truncating replaces the whole text, so nothing of an earlier call stays in the file. The
    // stream is a temporary that is closed at the end of its statement, so the text is on disk
    // before SetFile gets the path.
    void UseSettings(const std::string& text) {
        const std::string path = db.Folder() + "/velmora.ini";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        settings.SetFile(path.c_str());
    }

    // Returns a copy, so the rows outlive the local overview. A test that also needs the kept
    // versions or the error text holds its own CMutationOverview instead.
    std::vector<MutationRow> Read(const char* from, const char* to) {
        CMutationOverview overview;
        EXPECT_TRUE(overview.Read(connection, Day(from), Day(to), settings))
            << Utf8(overview.GetErrorText());
        return overview.Rows();
    }

    CSettingsFile settings;
};

// The expected rows also cover what must stay away: Evers, who was deleted, and the deleted Dekker
// version of 15-03, so that the one of 25-03 compares Kok with Chef and not Sous-chef with Chef.
// On 20-03 Abels, hired sixth, comes before Bakker, hired second: the name decides, not the
// number.
TEST_F(MutationOverviewTest, ListsEachVersionOfThePeriodWithTheFieldsItChanged) {
    BuildMarchRegister();
    const std::vector<MutationRow> rows = Read(kMarchFirst, kMarchLast);
    const std::vector<ExpectedMutation>& expected = ExpectedMarchRows();
    // Stops here on a difference, because the loop indexes both lists with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].date + std::string(" ") + expected[i].naam);
        EXPECT_EQ(Utf8(rows[i].datumMutatie), expected[i].date);
        EXPECT_EQ(Utf8(rows[i].naam), expected[i].naam);
        EXPECT_STREQ(MutationKindText(rows[i].kind), expected[i].soort);
        EXPECT_EQ(Utf8(ChangesText(rows[i])), expected[i].changes);
    }
    EXPECT_EQ(Utf8(CountText(rows)), kMarchCount);
    // The other columns of a row, and the version each row is compared with.
    const MutationRow& leaving = rows.back();
    // The last row is Claes on 31-03. The prefix and number were entered at the hire in 2024 and
    // reach this version because Change copies the version before it.
    EXPECT_EQ(Utf8(leaving.tussenvoegsel), "de");
    EXPECT_EQ(Utf8(leaving.voorletters), "J.");
    EXPECT_EQ(Utf8(leaving.personeelsnummer), "103");
    // A new employee has no version to compare with, which is marked by ID 0. Row 1 is Bakker on
    // 05-03, compared with the version of 10-01-2025.
    EXPECT_EQ(rows.front().previousId, 0);
    EXPECT_NE(rows[1].previousId, 0);
}

// Reads the Bakker change that the March rows show without Pensioen. The stored data is the same;
// only the settings given to Read differ.
TEST_F(MutationOverviewTest, AnInsuranceInUseIsListedWithTheOtherChanges) {
    BuildMarchRegister();
    UseSettings("[Verzekeringen]\r\nPensioen=1\r\n");
    const std::vector<MutationRow> rows = Read("05-03-2026", "05-03-2026");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Utf8(ChangesText(rows[0])),
              "Salaris 3000,00 \u2192 3250,00; Functie Kok \u2192 Chef; Pensioen Ja \u2192 Nee");
}

TEST_F(MutationOverviewTest, ThePeriodIncludesBothDaysAndNothingAround) {
    BuildMarchRegister();
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> names;
    };
    // Between 02-03 and 19-03 only Bakker is left, since Evers (03-03) and the Dekker version of
    // 15-03 were deleted. The June case is aimed at Claes, hired on 01-06-2024: day and month fall
    // inside the period, the year does not.
    const Case cases[] = {
        {"01-03-2026", "01-03-2026", {"Aarts"}},
        {"02-03-2026", "19-03-2026", {"Bakker"}},
        {"31-03-2026", "01-04-2026", {"Claes", "Fokker"}},
        {"01-01-2030", "31-12-2030", {}},
        // A version of 2024 is not one of 2026: the date compares by year first.
        {"01-06-2026", "30-06-2026", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const MutationRow& row : Read(c.from, c.to))
            names.push_back(Utf8(row.naam));
        // Comparing whole vectors checks the order and finds surplus rows as well as lacking ones.
        EXPECT_EQ(names, c.names) << c.from << " - " << c.to;
    }
}

// Read itself expects success, so no rows is a valid outcome here and not a failed read.
TEST_F(MutationOverviewTest, AnEmptyRegisterHasNoRows) {
    EXPECT_TRUE(Read(kMarchFirst, kMarchLast).empty());
    EXPECT_EQ(Utf8(CountText({})), "0 mutaties, 0 nieuw, 0 uit dienst");
}

// The first read has to succeed and give rows; otherwise the empty result after the second would
// prove nothing about clearing.
TEST_F(MutationOverviewTest, AFailedReadSaysWhyAndKeepsNoRows) {
    BuildMarchRegister();
    CMutationOverview overview;
    ASSERT_TRUE(overview.Read(connection, Day(kMarchFirst), Day(kMarchLast), settings));
    ASSERT_FALSE(overview.Rows().empty());
    // Copied out now, because the failing read empties the rows this ID comes from.
    const long long versionId = overview.Rows().front().versionId;
    connection.Close();
    EXPECT_FALSE(overview.Read(connection, Day(kMarchFirst), Day(kMarchLast), settings));
    EXPECT_TRUE(overview.Rows().empty());
    CUnicodeStringArray values;
    // The ID was valid after the first read, so a refusal shows that the kept versions went
    // together with the rows.
    EXPECT_FALSE(overview.VersionValues(versionId, &values)) << "nothing of the read before";
    EXPECT_EQ(Utf8(overview.GetErrorText()), dbmsg::NotConnected);
}

TEST_F(MutationOverviewTest, KeepsTheVersionsItComparedForTheWindows) {
    BuildMarchRegister();
    CMutationOverview overview;
    ASSERT_TRUE(overview.Read(connection, Day("20-03-2026"), Day("20-03-2026"), settings));
    // Row 0 of this day is Abels. The reference points into the overview's own rows, so it must
    // not be used after another Read on the same object.
    const MutationRow& bakker = overview.Rows()[1];
    ASSERT_EQ(Utf8(bakker.naam), "Bakker");
    CRecordTable version, children, before;
    ASSERT_TRUE(overview.VersionTable(bakker.versionId, &version));
    EXPECT_EQ(ValueOf(version, "Aantal kinderen"), "2");
    ASSERT_TRUE(overview.Children(bakker.versionId, &children));
    ASSERT_EQ(children.GetRowCount(), 2);
    EXPECT_EQ(ValueOf(children, col::NaamKind, 1), "Bram");
    // FindNoCase gives -1 for a column that is not there: the children's ID is not among the
    // columns meant for display.
    EXPECT_EQ(children.ShownColumns().FindNoCase(col::ID), -1);
    // The version before is of 05-03, outside the one-day period that was read, yet its values are
    // available. It still has one child, as the second came on 20-03.
    ASSERT_TRUE(overview.VersionTable(bakker.previousId, &before));
    EXPECT_EQ(ValueOf(before, "Aantal kinderen"), "1");
    EXPECT_FALSE(overview.VersionTable(999, &before));
}

TEST(MutationPeriodTest, RefusesWhatIsNoPeriodWithADutchMessage) {
    struct Case {
        const char* from;
        const char* to;
        const char* message; // empty: accepted
    };
    // The accepted cases include a leap day and a period of one day. 31-02-2026 has the right form
    // but does not exist, 1-4-2026 lacks its leading zeros, and in the last case both dates are
    // valid but their order is not.
    const Case cases[] = {
        {"01-03-2026", "31-03-2026", ""},
        {"29-02-2024", "29-02-2024", ""},
        {"31-02-2026", "31-03-2026", "De datum \"31-02-2026\" is geen geldige datum (dd-mm-jjjj)."},
        {"01-03-2026", "1-4-2026", "De datum \"1-4-2026\" is geen geldige datum (dd-mm-jjjj)."},
        {"", "31-03-2026", "De datum \"\" is geen geldige datum (dd-mm-jjjj)."},
        {"01-04-2026", "31-03-2026", "De datum \"Van\" ligt na de datum \"Tot en met\"."},
    };
    for (const Case& c : cases) {
        CCalendarDate first, last;
        CUnicodeString message;
        const bool accepted = ParsePeriod(c.from, c.to, &first, &last, &message);
        // Accepted and an expected message exclude each other, so one field of the case gives both
        // the result and the text.
        EXPECT_EQ(accepted, *c.message == '\0') << c.from << " " << c.to;
        if (!accepted) {
            EXPECT_EQ(Utf8(message), c.message);
        }
    }
}

TEST(MutationPeriodTest, StartsAtTheMonthBeforeToday) {
    struct Case {
        CCalendarDate today;
        const char* first;
        const char* last;
    };
    // The length of the month before counts, not the day of today: 28 days in February 2026, 29 in
    // 2024. From 31 January the month goes back to December and the year with it.
    const Case cases[] = {
        {CCalendarDate(15, 3, 2026), "01-02-2026", "28-02-2026"},
        {CCalendarDate(1, 3, 2024), "01-02-2024", "29-02-2024"},
        {CCalendarDate(31, 1, 2026), "01-12-2025", "31-12-2025"},
    };
    for (const Case& c : cases) {
        CCalendarDate first, last;
        PreviousMonth(c.today, &first, &last);
        EXPECT_EQ(first.ToText(), c.first);
        EXPECT_EQ(last.ToText(), c.last);
    }
}

// A small reader of what the writer writes: fields split at ";" outside quotes, "" inside
// them a quote, lines ending in CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    // There is at least one line with at least one field from the start, so lines.back().back()
    // can be used at any point of the loop.
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one. In "a""b" the second
            // quote sees a third behind it, adds one quote and skips it; the last quote has none
            // behind it and ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                lines.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                lines.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            lines.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Skips the LF of the pair. A CR without LF, or a pair inside quotes, does not get
            // here and stays part of the field.
            ++i;
            lines.emplace_back(1);
        } else {
            lines.back().back() += c;
        }
    }
    // The final CR LF has opened one more line with a single empty field. It is checked and then
    // removed, so a file of two lines gives two entries.
    EXPECT_EQ(lines.back(), std::vector<std::string>(1)) << "the last line ends in CR LF";
    lines.pop_back();
    return lines;
}

TEST_F(MutationOverviewTest, TheCsvHoldsOneLinePerChangedFieldAndReadsBack) {
    BuildMarchRegister();
    const std::vector<MutationRow> rows = Read(kMarchFirst, kMarchLast);
    const std::string csv = MutationCsv(rows);
    // rfind with position 0 can match only at the very start, so this is a test of the prefix.
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its byte order mark";
    // Without taking off the three bytes of the mark, the first column name would not compare
    // equal.
    const std::vector<std::vector<std::string>> lines = ReadCsv(csv.substr(3));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              (std::vector<std::string>{"Datum mutatie", "Naam", "Tussenvoegsel", "Voorletters",
                                        "Personeelsnummer", "Soort", "Veld", "Oud", "Nieuw"}));
    // Every row again: its columns on each of its lines, its changes one a line.
    std::size_t line = 1;
    for (const MutationRow& row : rows) {
        // A row without changes, such as a new employee, still takes one line.
        const std::size_t count = std::max<std::size_t>(row.changes.size(), 1);
        for (std::size_t k = 0; k < count; ++k, ++line) {
            ASSERT_LT(line, lines.size());
            const std::vector<std::string>& fields = lines[line];
            ASSERT_EQ(fields.size(), 9u) << line;
            EXPECT_EQ(fields[0], Utf8(row.datumMutatie));
            EXPECT_EQ(fields[1], Utf8(row.naam));
            EXPECT_EQ(fields[4], Utf8(row.personeelsnummer));
            EXPECT_EQ(fields[5], MutationKindText(row.kind));
            if (row.changes.empty()) {
                EXPECT_EQ(fields[6] + fields[7] + fields[8], "");
                // Goes on to the loop's own step, so the line is counted for this row too.
                continue;
            }
            EXPECT_EQ(fields[6], Utf8(row.changes[k].field));
            EXPECT_EQ(fields[7], Utf8(row.changes[k].before));
            EXPECT_EQ(fields[8], Utf8(row.changes[k].after));
        }
    }
    // Finds surplus lines at the end. For March the rows take 1 + 2 + 1 + 2 + 2 + 2 = 10 lines, so
    // with the header line ends at 11.
    EXPECT_EQ(line, lines.size());
    // An empty value stays empty in the file, for the software that reads it.
    EXPECT_EQ(lines.back()[6], "Datum uit dienst");
    EXPECT_EQ(lines.back()[7], "");
}

TEST_F(MutationOverviewTest, TheCsvQuotesWhatWouldSplitAField) {
    Hire("Jansen", "10-01-2025", {{"Functie", "Kok"}});
    Change("Jansen", "05-03-2026", {{"Functie", "Kok; \"chef\"\r\nen meer"}});
    const std::vector<MutationRow> rows = Read(kMarchFirst, kMarchLast);
    const std::string csv = MutationCsv(rows);
    // Looks at the raw bytes, since a writer and reader sharing one mistake would still agree. The
    // field is quoted as a whole, its inner quotes are doubled and its line break is kept.
    EXPECT_NE(csv.find(";\"Kok; \"\"chef\"\"\r\nen meer\"\r\n"), std::string::npos) << csv;
    const std::vector<std::vector<std::string>> lines = ReadCsv(csv.substr(3));
    // The header and one change: the line break inside the quotes opens no third line, and the
    // hire of 2025 lies outside the period.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1][8], "Kok; \"chef\"\r\nen meer");
}

TEST(MutationCsvTest, WritesWhatASpreadsheetWouldRunAsAFormulaAsText) {
    struct Case {
        const char* value;
        const char* cell; // the field as read back
    };
    // The first character raises the question, the rest settles it for plus and minus: -5 is a
    // number, while -2+3 goes on with an operator and a lone minus has no digit. An equals sign
    // further on, as in Kok = chef, changes nothing.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SOM(A1)", "'@SOM(A1)"},
        {"-2+3", "'-2+3"},
        {"-", "'-"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
        // Numbers, amounts, phone numbers and dates stay what they are.
        {"-1.234,56", "-1.234,56"},
        {"+31 6 12345678", "+31 6 12345678"},
        {"+31 (0)20-1234567", "+31 (0)20-1234567"},
        {"-5", "-5"},
        {"3250,00", "3250,00"},
        {"01-03-2026", "01-03-2026"},
        {"Kok = chef", "Kok = chef"},
        {"", ""},
    };
    for (const Case& c : cases) {
        MutationRow row;
        row.naam = CUnicodeString::FromUtf8(c.value);
        // The same value goes in as name and as new value, so one row checks a column of the
        // employee and one of the change.
        row.changes.push_back({CUnicodeString("Functie"), CUnicodeString("Kok"), row.naam});
        const std::vector<std::vector<std::string>> lines = ReadCsv(MutationCsv({row}).substr(3));
        ASSERT_EQ(lines.size(), 2u) << c.value;
        ASSERT_EQ(lines[1].size(), 9u) << c.value;
        EXPECT_EQ(lines[1][1], c.cell) << "Naam of " << c.value;
        EXPECT_EQ(lines[1][8], c.cell) << "Nieuw of " << c.value;
        EXPECT_EQ(lines[1][7], "Kok");
    }
}

TEST(VersionComparisonTest, ShowsRemarksByTheirLengthAndSkipsKeysAndUnusedInsurances) {
    // No file is set, so no insurance counts as in use and Pensioen is skipped.
    CSettingsFile none;
    struct Case {
        const char* column;
        bool skipped;
        const char* shown; // of "Goed werk"
    };
    // Goed werk has 4 + 1 + 4 = 9 characters. The remarks column in small letters shows that the
    // match ignores case.
    const Case cases[] = {
        {"ID", true, ""},
        {"ID_Aangever", true, ""},
        {"Historie", true, ""},
        {"Pensioen", true, ""},
        {"Opmerkingen", false, "9 Tekens"},
        {"opmerkingen loonadm", false, "9 Tekens"},
        {"Functie", false, "Goed werk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkippedInDifferences(CUnicodeString(c.column), none), c.skipped) << c.column;
        // A skipped column has no text to compare, so the shown value of those cases is not used.
        if (!c.skipped) {
            EXPECT_EQ(
                Utf8(ComparedValueText(CUnicodeString(c.column), CUnicodeString("Goed werk"))),
                c.shown);
        }
    }
}

} // namespace
} // namespace velmora::test
