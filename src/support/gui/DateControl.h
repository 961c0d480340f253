// Date fields. CDateEdit is the date control of every window: it shows a date as two-digit day,
// "-", the Dutch month abbreviation without its trailing dot, "-", four-digit year (05-jan-2007),
// always holds a date and starts with today's date. DateControl is the wrapper the windows bind
// to it, like the other control wrappers: it sets and reads the control as date text (the
// text form "%02d-%02d-%04d") or as a serial day number, and loads it from a record-table row.
// Every operation of DateControl does nothing and reports failure while no control is bound.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"
#include "support/gui/ControlWrappers.h"

#include <QDateEdit>
#include <QPointer>

namespace velmora {

// The month abbreviations the date controls show, January first.
inline constexpr const char* kDutchMonthAbbreviations[12] = {
    "jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};

class CDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit CDateEdit(QWidget* parent = nullptr);

    // "05-jan-2007" for 5 January 2007.
    static QString DisplayText(const QDate& date);
    // The date of a display text (month abbreviation in any case); an invalid date when the text
    // is not one.
    static QDate ParseDisplayText(const QString& text);

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    // Tab leaves the control for the next one, as in every other field; the arrow keys move
    // between day, month and year.
    bool focusNextPrevChild(bool next) override;
};

// Whether a text is a date text the program accepts: exactly 10 characters, "-" as the 3rd and
// 6th, day 1 to 31, month 1 to 12, year 1900 or later. The date itself may still not exist
// (31-02-2007), which the control refuses.
bool IsDateText(const CUnicodeString& text, int* day = nullptr, int* month = nullptr,
                int* year = nullptr);

class DateControl {
public:
    DateControl() = default;

    // Binds a date control (a CDateEdit in the templates; a plain QDateEdit works but shows
    // Qt's own month abbreviations) and gives it the program's display format.
    bool Attach(QDateEdit* control);
    void Detach() {
        m_control.clear();
        m_widget.Detach();
    }
    bool IsBound() const { return !m_control.isNull(); }
    QDateEdit* GetControl() const { return m_control.data(); }

    // Shows the date of a date text; false, with the control unchanged, when the text is not a
    // date text or names a day that does not exist.
    bool SetText(const CUnicodeString& text);
    // Shows the date of a serial day number (CCalendarDate); false for one the control cannot
    // hold.
    bool SetDayNumber(int dayNumber);
    // The shown date as date text; false when unbound.
    bool GetText(CUnicodeString* out) const;
    // The shown date's serial day number; -1 when unbound.
    int GetDayNumber() const;
    static int TodayNumber();

    bool SetColumn(const CUnicodeString& name);
    bool SetColumn(const char* name) { return name ? SetColumn(CUnicodeString(name)) : false; }
    const CUnicodeString& GetColumn() const { return m_column; }
    // Shows the date text of the row's value; false, with the control unchanged, when the
    // column is missing or the value is not a date text.
    bool LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values);

    // As for any control (through the Button wrapper of the same control).
    bool Enable() { return EnableIf(true); }
    bool Disable() { return EnableIf(false); }
    bool EnableIf(bool on) { return m_widget.EnableIf(on); }
    bool Show() { return m_widget.Show(); }
    bool Hide() { return m_widget.Hide(); }
    bool SetFocus() { return m_widget.SetFocus(); }

private:
    QPointer<QDateEdit> m_control;
    Button m_widget;
    CUnicodeString m_column;
};

} // namespace velmora
