// The worked days/hours window: the days and hours worked in an incomplete pay
// period, the first period of a new employee (opened by the editor) or the last period of an
// employee leaving service (opened by the General tab). The caller reads back the two texts
// as typed after the window closed with Accepted.
#pragma once

#include "support/UnicodeString.h"
#include "widgets/ControlWrappers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class DaysHoursDialog;
}

namespace velmora {

// The two labels the callers give the window.
inline constexpr char kFirstPeriodLabel[] = "Gewerkte dagen en/of uren van de eerste periode:";
inline constexpr char kLastPeriodLabel[] = "Gewerkte dagen en/of uren van de laatste periode:";
// Also shown by the editor and the General tab when a partial period needs its days or hours.
inline constexpr char kNoDaysOrHoursMessage[] =
    "Geen dagen of uren ingevult!\nVul bij dagen of uren iets in.";

class DaysHoursDialog : public QDialog {
public:
    explicit DaysHoursDialog(QWidget* parent = nullptr);
    ~DaysHoursDialog() override;

    // Inputs, before exec().
    void SetLabel(const CUnicodeString& text);
    void SetDays(const CUnicodeString& days);
    void SetHours(const CUnicodeString& hours);
    void SetEditable(bool editable);

    // Outputs, meaningful after exec() == Accepted: the texts as typed.
    const CUnicodeString& Days() const { return m_days; }
    const CUnicodeString& Hours() const { return m_hours; }

    // "&Bewaren" and Enter: checks the two texts and closes with Accepted when they pass.
    void accept() override;
    // "&?": what the numbers are for.
    void OnHelp();

private:
    void FitTitle();
    std::unique_ptr<Ui::DaysHoursDialog> m_ui;
    EditBox m_daysEdit;
    EditBox m_hoursEdit;
    Button m_label;
    Button m_okButton;
    Button m_cancelButton;
    CUnicodeString m_days;
    CUnicodeString m_hours;
};

} // namespace velmora
