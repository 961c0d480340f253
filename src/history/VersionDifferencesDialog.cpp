/*
 * Lines up two value arrays against one array of column names and lists a line for each name that
 * SkippedInDifferences does not leave out. The setters store their input and call FillList, which
 * rebuilds headers, lines and count from the members, so they may be called in any order. Names
 * and values are paired by index alone.
 */
#include "VersionDifferencesDialog.h"

#include "data/EmployeeColumns.h"
#include "overview/VersionComparison.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "ui_VersionDifferencesDialog.h"

#include <QHeaderView>

namespace velmora {

namespace {

constexpr char kDataHeader[] = "Gegevens";
constexpr char kDifferenceHeader[] = "Verschil";
constexpr char kDefaultCaption1[] = "Werknemer 1";
constexpr char kDefaultCaption2[] = "Werknemer 2";
constexpr char kDifferenceMark[] = "<<<<<<";

} // namespace

VersionDifferencesDialog::VersionDifferencesDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::VersionDifferencesDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_settings.UseProgramFile();
    // Needs setupUi first, which makes the list widget; the header calls below in turn need the
    // attached control.
    m_list.Attach(m_ui->verschilList);
    // The lines keep the order of the columns: no sorting, but the user may drag the headers.
    m_list.GetControl()->header()->setSectionsClickable(false);
    m_list.GetControl()->header()->setSectionsMovable(true);
    FillList();
}

VersionDifferencesDialog::~VersionDifferencesDialog() = default;

void VersionDifferencesDialog::SetColumnNames(const CUnicodeStringArray& names) {
    m_names = names;
    FillList();
}

void VersionDifferencesDialog::SetValues(const CUnicodeStringArray& values1,
                                         const CUnicodeStringArray& values2) {
    m_values1 = values1;
    m_values2 = values2;
    FillList();
}

void VersionDifferencesDialog::SetCaptions(const CUnicodeString& caption1,
                                           const CUnicodeString& caption2) {
    m_caption1 = caption1;
    m_caption2 = caption2;
    FillList();
}

void VersionDifferencesDialog::SetSettingsFile(const CSettingsFile* settings) {
    // The settings decide which columns are skipped, so a change can add or drop lines and alter
    // the count.
    m_settings = CSettingsFile::ProgramFile(settings);
    FillList();
}

void VersionDifferencesDialog::FillList() {
    m_list.SetRedraw(false);
    m_list.Clear();
    CUnicodeStringArray headers;
    headers.Add(kDataHeader);
    headers.Add(m_caption1.IsEmpty() ? CUnicodeString(kDefaultCaption1) : m_caption1);
    headers.Add(m_caption2.IsEmpty() ? CUnicodeString(kDefaultCaption2) : m_caption2);
    headers.Add(kDifferenceHeader);
    m_list.InsertColumns(headers, nullptr);

    m_differences = 0;
    const CUnicodeString empty;
    for (int i = 0; i < m_names.GetCount(); ++i) {
        const CUnicodeString& name = *m_names.ElementAt(i);
        // A skipped column is neither shown nor counted, but its index is still used up, so the
        // later names keep their own values.
        if (SkippedInDifferences(name, m_settings))
            continue;
        // A null element is read as empty text: missing against "" is no difference, missing
        // against "A" is one.
        const CUnicodeString* value1 = m_values1.ElementAt(i);
        const CUnicodeString* value2 = m_values2.ElementAt(i);
        const CUnicodeString& a = value1 ? *value1 : empty;
        const CUnicodeString& b = value2 ? *value2 : empty;
        // Exact, case-sensitive: a change of case is a change of the value.
        const bool differs = !(a == b);
        if (differs)
            ++m_differences;
        CUnicodeStringArray line;
        line.Add(name);
        // Only the shown text goes through ComparedValueText; the mark rests on the stored values
        // compared above.
        line.Add(ComparedValueText(name, a));
        line.Add(ComparedValueText(name, b));
        line.Add(differs ? kDifferenceMark : "");
        m_list.AddRow(line);
    }
    m_list.AutoSizeColumns(true);
    m_list.SetRedraw(true);
    m_ui->aantalLabel->setText(QString::number(m_differences));
}

} // namespace velmora
