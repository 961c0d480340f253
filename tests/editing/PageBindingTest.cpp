/*
 * Checks how a set of page controls is tied to the columns of an employee row, then two text
 * helpers that need no page. The fixture builds a bare page and a list pairing controls with
 * column names. A test binds that list first, because loading, storing and looking up work on what
 * was bound. Loading takes a list of column names and a row of values in the same order, and
 * storing writes the controls back into such a row.
 */
#include "PageBinding.h"

#include "EditorPage.h"

#include "EditingTestSupport.h"
#include "EditorTables.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// A page with one control of each kind.
class PageBindingTest : public ::testing::Test {
protected:
    // The order of the list matters for "Geslacht", which has two entries: the "M" button comes
    // first, so looking up that column gives m_man. The closing 0 for "Salaris" is what leaves
    // that edit without a typing limit.
    PageBindingTest() {
        m_page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_page.get());
        m_naam = Add<QLineEdit>(layout);
        m_salaris = Add<QLineEdit>(layout);
        m_staat = Add<QComboBox>(layout);
        m_pensioen = Add<QCheckBox>(layout);
        m_man = Add<QRadioButton>(layout);
        m_vrouw = Add<QRadioButton>(layout);
        m_geboren = Add<CDateEdit>(layout);
        m_fields = {
            {m_naam, "Naam"},
            {m_salaris, "Salaris", nullptr, 0},
            {m_staat, "Burgelijke staat"},
            {m_pensioen, "Pensioen"},
            {m_man, "Geslacht", "M"},
            {m_vrouw, "Geslacht", "V"},
            {m_geboren, "Geboortedatum"},
        };
    }

    // The page is the parent and owns the control, so the raw pointers kept by the fixture stay
    // valid as long as m_page does.
    template <class T> T* Add(QVBoxLayout* layout) {
        auto* control = new T(m_page.get());
        layout->addWidget(control);
        return control;
    }

    // Declared first and so destroyed last: m_binding goes before the controls it was bound to.
    std::unique_ptr<QWidget> m_page;
    QLineEdit* m_naam;
    QLineEdit* m_salaris;
    QComboBox* m_staat;
    QCheckBox* m_pensioen;
    QRadioButton* m_man;
    QRadioButton* m_vrouw;
    CDateEdit* m_geboren;
    std::vector<PageField> m_fields;
    CPageBinding m_binding;
};

TEST_F(PageBindingTest, TakesLimitsAndItemsFromTheColumnTable) {
    ASSERT_TRUE(m_binding.Bind(m_fields));
    EXPECT_EQ(m_naam->maxLength(), 100);
    EXPECT_EQ(m_salaris->maxLength(), 32767); // no limit
    ASSERT_EQ(m_staat->count(), 4);
    EXPECT_EQ(m_staat->itemText(3), QStringLiteral("Geregistreerd partner"));
    // Qt selects the first item added to an empty list, so -1 shows that binding leaves the list
    // without a selection.
    EXPECT_EQ(m_staat->currentIndex(), -1);
}

TEST_F(PageBindingTest, ReportsAControlOrColumnThatIsMissing) {
    // One good entry, one without a control and one whose column does not exist, so both kinds of
    // failure follow a success.
    const PageField fields[] = {{m_naam, "Naam"}, {nullptr, "Adres"}, {m_salaris, "Geen kolom"}};
    EXPECT_FALSE(m_binding.Bind(fields));
    EXPECT_NE(m_binding.Edit(m_naam), nullptr); // what was found is bound
    EXPECT_FALSE(m_binding.IsBound(m_salaris));
}

TEST_F(PageBindingTest, FindsTheControlOfAColumn) {
    ASSERT_TRUE(m_binding.Bind(m_fields));
    EXPECT_EQ(m_binding.ControlOf("Geboortedatum"), m_geboren);
    EXPECT_EQ(m_binding.ControlOf("Geslacht"), m_man); // the first of its buttons
    EXPECT_EQ(m_binding.ControlOf("Adres"), nullptr);  // a column of no control
}

TEST_F(PageBindingTest, LoadsAndStoresEveryKindThroughOneRow) {
    ASSERT_TRUE(m_binding.Bind(m_fields));
    // The values differ on purpose from what is stored later. "ge" fits both "Gehuwd" and
    // "Geregistreerd partner", and the earlier item wins; "jep" counts as yes and "v" finds the
    // "V" button.
    CRecordTable table = test::EmployeeTable({{"Naam", "Jansen"},
                                              {"Salaris", "2500,00"},
                                              {"Burgelijke staat", "ge"},
                                              {"Pensioen", "jep"},
                                              {"Geslacht", "v"},
                                              {"Geboortedatum", "17-03-1980"}});
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    table.GetColumns(&names);
    table.GetRow(0, &values);
    m_binding.Load(names, values);
    EXPECT_EQ(m_staat->currentText(), QStringLiteral("Gehuwd"));
    EXPECT_TRUE(m_vrouw->isChecked());

    // Starting from a copy gives Store a row that already has a cell for each name.
    CUnicodeStringArray stored = values;
    m_binding.Store(names, &stored);
    auto value = [&](const char* column) { return RowValue(names, stored, column).ToUtf8(); };
    EXPECT_EQ(value("Naam"), "Jansen");
    EXPECT_EQ(value("Salaris"), "2500,00");
    EXPECT_EQ(value("Burgelijke staat"), "Gehuwd"); // the item's text, not what was loaded
    EXPECT_EQ(value("Pensioen"), "Ja");
    EXPECT_EQ(value("Geslacht"), "V");
    EXPECT_EQ(value("Geboortedatum"), "17-03-1980");
}

TEST_F(PageBindingTest, StoresEmptyForNoSelectionAndNoCheckedButton) {
    ASSERT_TRUE(m_binding.Bind(m_fields));
    // "Weduwe" matches no item and "X" neither button, so both are stored as empty instead of
    // being kept. A check box has no such third state: empty loads as unchecked and comes back as
    // "Nee".
    CRecordTable table =
        test::EmployeeTable({{"Burgelijke staat", "Weduwe"}, {"Geslacht", "X"}, {"Pensioen", ""}});
    CUnicodeStringArray names;
    CUnicodeStringArray values;
    table.GetColumns(&names);
    table.GetRow(0, &values);
    m_binding.Load(names, values);
    m_binding.Store(names, &values);
    EXPECT_EQ(RowValue(names, values, "Burgelijke staat").ToUtf8(), "");
    EXPECT_EQ(RowValue(names, values, "Geslacht").ToUtf8(), "");
    EXPECT_EQ(RowValue(names, values, "Pensioen").ToUtf8(), "Nee");
}

TEST_F(PageBindingTest, UsableMakesEditsReadOnlyAndDisablesTheRest) {
    ASSERT_TRUE(m_binding.Bind(m_fields));
    m_binding.SetAllUsable(false);
    auto* edit = m_naam;
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(m_staat->isEnabled());
    EXPECT_FALSE(m_geboren->isEnabled());
    // A single control can be released again after the whole page was locked.
    m_binding.SetUsable(m_staat, true);
    EXPECT_TRUE(m_staat->isEnabled());
}

TEST(AmountNormalisation, KeepsDigitsAndADecimalCommaBeforeTwoDigits) {
    // A point or comma counts as the decimal sign when exactly two digits follow it up to the end;
    // other separators are dropped. So "12.34.56" loses its first point and becomes "1234,56",
    // while "3,5" becomes "35".
    const std::pair<const char*, const char*> cases[] = {
        {"2.500,00", "2500,00"}, {"1.500", "1500"},       {"12.5", "125"},     {"3.000", "3000"},
        {"3.000,50", "3000,50"}, {"3,5", "35"},           {"€ 1 234", "1234"}, {"", ""},
        {",50", ",50"},          {"12.34.56", "1234,56"}, {"abc", ""},         {"1900", "1900"},
        {"9.999,99", "9999,99"}, {"19,90", "19,90"}, // every digit kept
    };
    // The euro sign takes several bytes, so the text has to be read as UTF-8.
    for (const auto& [typed, normal] : cases)
        EXPECT_EQ(NormaliseAmount(CUnicodeString::FromUtf8(typed)).ToUtf8(), normal) << typed;
    // Only the first 200 characters count.
    std::string longText(250, '1');
    EXPECT_EQ(NormaliseAmount(CUnicodeString(longText.c_str())).GetLength(), 200);
}

TEST(RemarkSummaryText, IsGeenOrTheLength) {
    EXPECT_EQ(RemarkSummary(CUnicodeString("")).ToUtf8(), "Geen");
    EXPECT_EQ(RemarkSummary(CUnicodeString("abc")).ToUtf8(), "3 tekens");
    // The line break counts as one character: 7 + 1 + 7 = 15.
    EXPECT_EQ(RemarkSummary(CUnicodeString("regel 1\nregel 2")).ToUtf8(), "15 tekens");
}

} // namespace
} // namespace velmora
