// Date fields. CDateEdit is the date control of every window: it shows a date as two-digit day,
// "-", the Dutch month abbreviation without its trailing dot, "-", four-digit year (05-jan-2007),
// always holds a date and starts with today's date. DateControl is the wrapper the windows bind
// to it, like the other control wrappers: it sets and reads the control as date text (the
// text form "%02d-%02d-%04d") or as a serial day number, and loads it from a record-table row.
// Every operation of DateControl does nothing and reports failure while no control is bound.
//
// Typing: with the cursor in a section (day, month, year), what is typed replaces that section
// and moves on to the next one once the section is complete; with the whole text selected, the
// whole date can be typed in the forms people write it (17-03-1990, 17-3-1990, 17031990,
// 17-mrt-1990, 17 mrt. 90). What is typed is taken on Enter, Tab or leaving the field; a text
// that is no date leaves the control at its date, with a beep.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"
#include "widgets/ControlWrappers.h"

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
    // The date of a typed text in any of the forms above; an invalid date when it is none. A
    // two-digit year is the nearest year to `today` with those digits, or, for `pastOnly`, the
    // latest that gives a date not after `today`.
    static QDate ParseTypedText(const QString& text, const QDate& today, bool pastOnly);

    // Birth dates: a two-digit year is read as a year that is not in the future.
    void SetPastOnly(bool on) { m_pastOnly = on; }
    bool IsPastOnly() const { return m_pastOnly; }

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    // Tab leaves the control for the next one, as in every other field; the arrow keys move
    // between day, month and year.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Reached by the keyboard (Tab, Shift+Tab, a mnemonic) the control starts at the day, so that
    // a date typed whole goes in from its start whichever way the user came.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Typing { None, Section, Whole };

    void StartTyping();
    void TypeCharacter(QChar c);
    void TypeInSection(QChar c);
    void NextSection();
    void Backspace();
    // Takes what was typed: the date it gives, or back to the date shown before with a beep.
    void Commit();
    void ShowTyped(const QString& text);
    int SectionAtCursor() const;
    void SelectSection(int section);

    bool m_pastOnly = false;
    Typing m_typing = Typing::None;
    int m_section = 0;  // 0 day, 1 month, 2 year, while typing in a section
    QString m_buffer;   // what was typed into that section
    QString m_parts[3]; // the sections shown while typing in a section
    QString m_whole;    // the text typed over the whole selection
    QDate m_dateBefore; // the date when typing began, kept when the typed text is no date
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
    // Marks the control as a birth date (see CDateEdit::SetPastOnly); false when unbound or no
    // CDateEdit.
    bool SetBirthDate(bool on);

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
