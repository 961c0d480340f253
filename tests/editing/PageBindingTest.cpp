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

// A page with one control of each kind, carrying ids as the templates do.
class PageBindingTest : public ::testing::Test {
protected:
    PageBindingTest() {
        m_page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_page.get());
        Add<QLineEdit>(layout, 1);
        Add<QLineEdit>(layout, 2);
        Add<QComboBox>(layout, 3);
        Add<QCheckBox>(layout, 4);
        Add<QRadioButton>(layout, 5);
        Add<QRadioButton>(layout, 6);
        Add<CDateEdit>(layout, 7);
    }

    template <class T> T* Add(QVBoxLayout* layout, int id) {
        auto* control = new T(m_page.get());
        SetControlId(control, id);
        layout->addWidget(control);
        return control;
    }

    static constexpr PageField kFields[] = {
        {1, "Naam"},          {2, "Salaris", nullptr, 0}, {3, "Burgelijke staat"}, {4, "Pensioen"},
        {5, "Geslacht", "M"}, {6, "Geslacht", "V"},       {7, "Geboortedatum"},
    };

    std::unique_ptr<QWidget> m_page;
    CPageBinding m_binding;
};

TEST_F(PageBindingTest, TakesLimitsAndItemsFromTheColumnTable) {
    ASSERT_TRUE(m_binding.Bind(m_page.get(), kFields));
    EXPECT_EQ(test::Control<QLineEdit>(m_page.get(), 1)->maxLength(), 100);
    EXPECT_EQ(test::Control<QLineEdit>(m_page.get(), 2)->maxLength(), 32767); // no limit
    auto* list = test::Control<QComboBox>(m_page.get(), 3);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(3), QStringLiteral("Geregistreerd partner"));
    EXPECT_EQ(list->currentIndex(), -1);
}

TEST_F(PageBindingTest, ReportsAControlOrColumnThatIsMissing) {
    const PageField fields[] = {{1, "Naam"}, {99, "Adres"}, {2, "Geen kolom"}};
    EXPECT_FALSE(m_binding.Bind(m_page.get(), fields));
    EXPECT_NE(m_binding.Edit(1), nullptr); // what was found is bound
    EXPECT_EQ(m_binding.Control(2), nullptr);
}

TEST_F(PageBindingTest, LoadsAndStoresEveryKindThroughOneRow) {
    ASSERT_TRUE(m_binding.Bind(m_page.get(), kFields));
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
    EXPECT_EQ(test::Control<QComboBox>(m_page.get(), 3)->currentText(), QStringLiteral("Gehuwd"));
    EXPECT_TRUE(test::Control<QRadioButton>(m_page.get(), 6)->isChecked());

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
    ASSERT_TRUE(m_binding.Bind(m_page.get(), kFields));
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
    ASSERT_TRUE(m_binding.Bind(m_page.get(), kFields));
    m_binding.SetAllUsable(false);
    auto* edit = test::Control<QLineEdit>(m_page.get(), 1);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(test::Control<QComboBox>(m_page.get(), 3)->isEnabled());
    EXPECT_FALSE(test::Control<QDateEdit>(m_page.get(), 7)->isEnabled());
    m_binding.SetUsable(3, true);
    EXPECT_TRUE(test::Control<QComboBox>(m_page.get(), 3)->isEnabled());
}

TEST(AmountNormalisation, KeepsDigitsAndADecimalCommaBeforeTwoDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.500,00", "2500,00"}, {"1.500", "1500"},       {"12.5", "125"},     {"3.000", "3000"},
        {"3.000,50", "3000,50"}, {"3,5", "35"},           {"€ 1 234", "1234"}, {"", ""},
        {",50", ",50"},          {"12.34.56", "1234,56"}, {"abc", ""},         {"1900", "1900"},
        {"9.999,99", "9999,99"}, {"19,90", "19,90"}, // every digit kept
    };
    for (const auto& [typed, normal] : cases)
        EXPECT_EQ(NormaliseAmount(CUnicodeString::FromUtf8(typed)).ToUtf8(), normal) << typed;
    // Only the first 200 characters count.
    std::string longText(250, '1');
    EXPECT_EQ(NormaliseAmount(CUnicodeString(longText.c_str())).GetLength(), 200);
}

TEST(RemarkSummaryText, IsGeenOrTheLength) {
    EXPECT_EQ(RemarkSummary(CUnicodeString("")).ToUtf8(), "Geen");
    EXPECT_EQ(RemarkSummary(CUnicodeString("abc")).ToUtf8(), "3 tekens");
    EXPECT_EQ(RemarkSummary(CUnicodeString("regel 1\nregel 2")).ToUtf8(), "15 tekens");
}

} // namespace
} // namespace velmora
