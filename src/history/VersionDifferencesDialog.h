// The differences window: two versions of an employee side by side, one line
// per column, every column whose values differ marked with "<<<<<<" and counted. Opened from
// the history window (two stored versions) and from the import window (an imported employee
// against a stored one). It only displays.
#pragma once

#include "overview/VersionComparison.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"
#include "widgets/RecordListView.h"

#include <QDialog>
#include <memory>

namespace Ui {
class VersionDifferencesDialog;
}

namespace velmora {

class VersionDifferencesDialog : public QDialog {
public:
    explicit VersionDifferencesDialog(QWidget* parent = nullptr);
    ~VersionDifferencesDialog() override;

    // Inputs, before exec(). Each setter fills the list again, so the count is always that of
    // what the window shows.
    // The Werknemer column names, in the order of the values.
    void SetColumnNames(const CUnicodeStringArray& names);
    // The two rows' values, index for index with the column names; a missing value is empty.
    void SetValues(const CUnicodeStringArray& values1, const CUnicodeStringArray& values2);
    // Headers of the two value columns; empty gives "Werknemer 1" / "Werknemer 2".
    void SetCaptions(const CUnicodeString& caption1, const CUnicodeString& caption2);
    // Where the insurance columns in use are read (default: the program's own file).
    void SetSettingsFile(const CSettingsFile* settings);

    int DifferenceCount() const { return m_differences; }

    // For tests and the history window.
    CRecordListView& GetList() { return m_list; }

private:
    void FillList();

    std::unique_ptr<Ui::VersionDifferencesDialog> m_ui;
    CRecordListView m_list;
    CUnicodeStringArray m_names;
    CUnicodeStringArray m_values1;
    CUnicodeStringArray m_values2;
    CUnicodeString m_caption1;
    CUnicodeString m_caption2;
    CSettingsFile m_settings;
    int m_differences = 0;
};

} // namespace velmora
