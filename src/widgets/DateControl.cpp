/*
 * Keeps a date field that displays Dutch month abbreviations and handles typing itself on top of
 * QDateEdit, and wraps such a field for the windows. A typed character goes from keyPressEvent
 * through TypeCharacter to ShowTyped, which displays the text and already moves the control to the
 * date it gives. The first character or Backspace picks a typing mode and saves the old date in
 * m_dateBefore; Commit or Escape ends that mode. The strict display text and the looser typed text
 * have separate parsers. The wrapper works in numeric date text or CCalendarDate day numbers and
 * refuses dates outside the control's range.
 */
#include "DateControl.h"

#include "data/CalendarDate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

constexpr char kDisplayFormat[] = "dd-MMM-yyyy";
// Shared lower bound: the earliest date a CDateEdit takes, and the earliest year IsDateText
// accepts.
constexpr int kFirstYear = 1900;

// Reads two or four digits; -1 when any character is not a digit.
int Digits(std::u16string_view text) {
    // An empty text would give 0, and a long one could overflow; the caller passes exactly two or
    // four characters.
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

constexpr int kSections = 3; // day, month, year
constexpr int kLongestTypedText = 20;

// Digits of other scripts do not count; SplitTyped then finds them to be neither digit, letter nor
// separator and rejects the text.
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsSeparator(QChar c) {
    return c == u'-' || c == u'.' || c == u'/' || c == u' ';
}

// 1 to 12 for a month abbreviation (any case), 0 for anything else.
int MonthOfAbbreviation(const QString& text) {
    for (int i = 0; i < 12; ++i) {
        if (text.compare(QLatin1String(kDutchMonthAbbreviations[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// The months whose abbreviation begins with `prefix` (lower case), and the first of them.
int MonthsBeginningWith(const QString& prefix, int* first) {
    // "j" gives 3 (jan, jun, jul) and "ju" gives 2, while "f" gives 1 with `first` set to 2.
    // `first` stays untouched when nothing matches.
    int count = 0;
    for (int i = 0; i < 12; ++i) {
        if (QLatin1String(kDutchMonthAbbreviations[i]).startsWith(prefix)) {
            if (count++ == 0)
                *first = i + 1;
        }
    }
    return count;
}

// The year of two typed digits (see CDateEdit::ParseTypedText).
int CenturyYear(int twoDigits, int month, int day, const QDate& today, bool pastOnly) {
    const int thisYear = today.year();
    if (pastOnly) {
        // Steps back from this year to the latest year with those digits: in 2024, 90 is 34 years
        // back, so 1990, and 24 is 2024 itself.
        int year = thisYear - ((thisYear % 100 - twoDigits + 100) % 100);
        const QDate date(year, month, day);
        // The same digits can still name a later day of this year, which then means a century
        // earlier. A day that the year lacks moves back too, and the caller tests the result
        // again.
        if (!date.isValid() || date > today)
            year -= 100;
        return year;
    }
    // In 2024, 90 starts as 2090 (66 years away) and 1990 (34 years away) wins. On a tie of 50
    // years, such as 74, the strict comparison keeps this century: 2074.
    const int base = thisYear - thisYear % 100 + twoDigits;
    int best = base;
    for (int candidate : {base - 100, base + 100}) {
        if (std::abs(candidate - thisYear) < std::abs(best - thisYear))
            best = candidate;
    }
    return best;
}

// Runs of digits and runs of letters; false for a character that is neither nor a separator.
bool SplitTyped(const QString& text, QStringList* tokens) {
    QString run;
    int runKind = 0; // 1 digits, 2 letters
    for (QChar c : text) {
        const int kind = IsAsciiDigit(c) ? 1 : c.isLetter() ? 2 : 0;
        if (kind == 0 && !IsSeparator(c))
            return false;
        // A change between digits and letters ends a run even without a separator, so "17mrt90"
        // splits like "17 mrt. 90" into 17, mrt and 90. Repeated separators add no empty tokens.
        if (kind != runKind && !run.isEmpty()) {
            tokens->append(run);
            run.clear();
        }
        if (kind != 0)
            run += c;
        runKind = kind;
    }
    if (!run.isEmpty())
        tokens->append(run);
    return true;
}

} // namespace

// --- CDateEdit ------------------------------------------------------------------------------

CDateEdit::CDateEdit(QWidget* parent) : QDateEdit(parent) {
    lineEdit()->installEventFilter(this); // a click starts typing afresh where it lands
    // Qt's Dutch locale abbreviates with a dot ("jan."); the section layout of the format is the
    // same, and the texts below replace the month names.
    setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    setDisplayFormat(kDisplayFormat);
    setMinimumDate(QDate(kFirstYear, 1, 1));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString CDateEdit::DisplayText(const QDate& date) {
    // The month indexes the abbreviation table, so an invalid date, whose month is 0, has to be
    // turned away first.
    if (!date.isValid())
        return {};
    return QString::asprintf("%02d-%s-%04d", date.day(), kDutchMonthAbbreviations[date.month() - 1],
                             date.year());
}

QDate CDateEdit::ParseDisplayText(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    // The year needs its four characters here: "5-jan-2007" is read, but "05-jan-07" is not. Short
    // years belong to ParseTypedText.
    if (parts.size() != 3 || parts[0].size() > 2 || parts[2].size() != 4)
        return {};
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int year = parts[2].toInt(&yearOk);
    const int month = MonthOfAbbreviation(parts[1]);
    if (!dayOk || !yearOk || month == 0)
        return {};
    return QDate(year, month, day); // invalid for a day the month does not have
}

QDate CDateEdit::ParseTypedText(const QString& text, const QDate& today, bool pastOnly) {
    QStringList tokens;
    if (!SplitTyped(text.trimmed(), &tokens))
        return {};
    // Digits without separators are cut as two for the day, two for the month and the rest for the
    // year. Tokens are never empty, so their first character can be read.
    if (tokens.size() == 1 && IsAsciiDigit(tokens[0][0]) &&
        (tokens[0].size() == 6 || tokens[0].size() == 8)) {
        // 17031990, 170390
        const QString digits = tokens[0];
        tokens = QStringList{digits.left(2), digits.mid(2, 2), digits.mid(4)};
    }
    if (tokens.size() != kSections)
        return {};
    const QString& dayText = tokens[0];
    const QString& monthText = tokens[1];
    const QString& yearText = tokens[2];
    // Looking at the first character is enough, because a token holds either digits or letters,
    // not both.
    if (dayText.size() > 2 || !IsAsciiDigit(dayText[0]) || !IsAsciiDigit(yearText[0]) ||
        (yearText.size() != 2 && yearText.size() != 4))
        return {};
    int month = 0;
    // A month of three or more digits becomes 0 and fails the range test below, as does a word
    // that is not one of the twelve abbreviations.
    if (IsAsciiDigit(monthText[0]))
        month = monthText.size() <= 2 ? monthText.toInt() : 0;
    else
        month = MonthOfAbbreviation(monthText);
    const int day = dayText.toInt();
    if (month < 1 || month > 12 || day < 1)
        return {};
    int year = yearText.toInt();
    if (yearText.size() == 2)
        year = CenturyYear(year, month, day, today, pastOnly);
    return QDate(year, month, day); // invalid for a day the month does not have
}

// Qt asks this for the text to show, so the abbreviations come from the table and not from the
// locale.
QString CDateEdit::textFromDateTime(const QDateTime& dateTime) const {
    return DisplayText(dateTime.date());
}

QDateTime CDateEdit::dateTimeFromText(const QString& text) const {
    const QDate date = ParseDisplayText(text);
    // Text that cannot be read yields the current value, so the control goes on holding a date.
    if (!date.isValid())
        return dateTime();
    return QDateTime(date, QTime(0, 0));
}

QValidator::State CDateEdit::validate(QString& input, int& /*position*/) const {
    const QDate date = ParseDisplayText(input);
    if (!date.isValid())
        return QValidator::Intermediate; // still being typed; fixup restores the date on leaving
    return date >= minimumDate() && date <= maximumDate() ? QValidator::Acceptable
                                                          : QValidator::Invalid;
}

void CDateEdit::fixup(QString& input) const {
    // Qt calls this when editing ends on text that validate did not accept.
    input = DisplayText(date());
}

bool CDateEdit::focusNextPrevChild(bool next) {
    // Committing before the focus moves lets the next control see the final date. QWidget's
    // version is called directly because QDateEdit's would step through the sections first.
    Commit();
    return QWidget::focusNextPrevChild(next);
}

void CDateEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Both keys remove the last typed character, wherever the cursor stands, and are kept from
        // QDateEdit, which would edit the text behind the typing state.
        Backspace();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (m_typing != Typing::None) {
            // Escape takes back what was typed here; a second one goes to the window.
            m_typing = Typing::None;
            // ShowTyped may already have changed the control's date, so the date from before
            // typing is put back, and the text with it.
            setDate(m_dateBefore);
            lineEdit()->setText(DisplayText(date()));
            event->accept();
            return;
        }
        break;
    default: {
        const QString text = event->text();
        // Printable characters without these modifiers are consumed here; passing them on would
        // let QDateEdit edit the same section a second time.
        const bool command =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text[0].isPrint()) {
            for (QChar c : text)
                TypeCharacter(c);
            event->accept();
            return;
        }
        Commit(); // Enter, arrows, Home/End: take what was typed first
        break;
    }
    }
    QDateEdit::keyPressEvent(event);
}

void CDateEdit::focusInEvent(QFocusEvent* event) {
    // The base class may set its own selection on focus, so the day is selected after it. Focus by
    // mouse leaves the cursor where the click put it.
    QDateEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        SelectSection(0);
}

void CDateEdit::focusOutEvent(QFocusEvent* event) {
    // Runs before the base handler, which finishes the edit, so that it finds a complete date
    // text.
    Commit();
    QDateEdit::focusOutEvent(event);
}

bool CDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // The inner line edit receives these clicks, not this widget. Typing is committed before the
    // click moves the cursor, and the event is then passed on.
    if (watched == lineEdit() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Commit();
    return QDateEdit::eventFilter(watched, event);
}

void CDateEdit::StartTyping() {
    QLineEdit* line = lineEdit();
    // Saved before ShowTyped can move the control's date; Escape and a failed Commit return to it.
    m_dateBefore = date();
    const QString selected = line->selectedText();
    // A selection that covers the text or crosses a "-" means the whole date is being replaced. A
    // selected "jan" alone leads to section typing in the month.
    if (!selected.isEmpty() &&
        (selected.size() >= line->text().size() || selected.contains(QLatin1Char('-')))) {
        m_typing = Typing::Whole;
        m_whole.clear();
        return;
    }
    m_typing = Typing::Section;
    m_section = SectionAtCursor();
    m_buffer.clear();
    // The other sections start from the held date, so typing 12 over the day of 05-jan-2007 gives
    // 12-jan-2007.
    const QStringList parts = DisplayText(date()).split(QLatin1Char('-'));
    for (int i = 0; i < kSections; ++i)
        m_parts[i] = parts.value(i);
}

void CDateEdit::TypeCharacter(QChar c) {
    // The mode is chosen once and stays until Commit or Escape, whatever the selection is in
    // between.
    if (m_typing == Typing::None)
        StartTyping();
    if (m_typing == Typing::Whole) {
        if (m_whole.size() >= kLongestTypedText) {
            QApplication::beep();
            return;
        }
        m_whole += c;
        ShowTyped(m_whole);
        return;
    }
    TypeInSection(c);
}

void CDateEdit::TypeInSection(QChar c) {
    // A separator moves on when something was typed. In "17-03-1990" the 17 has already moved to
    // the month, so the "-" finds an empty buffer and is dropped.
    if (IsSeparator(c)) {
        if (!m_buffer.isEmpty() && m_section < kSections - 1)
            NextSection();
        return;
    }
    const QString typed = m_buffer + c.toLower();
    bool complete = false;
    QString shown = typed;
    if (m_section == 1 && c.isLetter()) {
        int month = 0;
        // Letters are accepted while some month still begins with them, and the section completes
        // when one is left: "f" becomes feb at once, while "j" needs "jan", "jun" or "jul".
        // Letters after a digit are refused.
        const int matching = MonthsBeginningWith(typed, &month);
        if (!typed[0].isLetter() || matching == 0) {
            QApplication::beep();
            return;
        }
        complete = matching == 1;
        if (complete)
            shown = QLatin1String(kDutchMonthAbbreviations[month - 1]);
    } else if (IsAsciiDigit(c) && (typed.size() == 1 || IsAsciiDigit(typed[0]))) {
        const int value = typed.toInt();
        const int largest = m_section == 0 ? 31 : m_section == 1 ? 12 : 9999;
        const int width = m_section == 2 ? 4 : 2;
        // A full-width number must be in range, so "32" or "00" as a day is refused and the buffer
        // keeps its first digit.
        if ((typed.size() == width && (value < 1 || value > largest)) || typed.size() > width) {
            QApplication::beep();
            return;
        }
        // A first digit that no second digit can follow completes the section ("4" for a day).
        complete = typed.size() == width || (m_section < 2 && value * 10 > largest);
        if (complete && m_section == 1)
            shown = QLatin1String(kDutchMonthAbbreviations[value - 1]);
    } else {
        QApplication::beep();
        return;
    }
    // Reached by accepted characters only, so a beep leaves the buffer and the shown sections as
    // they were.
    m_buffer = typed;
    m_parts[m_section] = shown;
    // Must come before NextSection, which finds the next section by its position in the text
    // shown.
    ShowTyped(m_parts[0] + u'-' + m_parts[1] + u'-' + m_parts[2]);
    if (!complete)
        return;
    if (m_section < kSections - 1)
        NextSection();
    else
        Commit();
}

void CDateEdit::NextSection() {
    // Callers check that a later section exists, since m_section indexes m_parts. The next
    // section's old text is selected and stays until its first character arrives.
    ++m_section;
    m_buffer.clear();
    SelectSection(m_section);
}

void CDateEdit::Backspace() {
    if (m_typing == Typing::None)
        StartTyping();
    if (m_typing == Typing::Whole) {
        m_whole.chop(1);
        ShowTyped(m_whole);
        return;
    }
    // With nothing typed yet this empties the section, so 05-jan-2007 with the cursor in the month
    // becomes "05--2007". That is no date, so committing it restores the old one.
    m_buffer.chop(1);
    m_parts[m_section] = m_buffer;
    ShowTyped(m_parts[0] + u'-' + m_parts[1] + u'-' + m_parts[2]);
}

void CDateEdit::ShowTyped(const QString& text) {
    // The control holds the typed date at once, so that a command started by its shortcut
    // (the focus stays here) reads it; the field keeps showing what was typed.
    const QDate typed = ParseTypedText(text, QDate::currentDate(), m_pastOnly);
    // Half-typed text can already be a date: on the way to 17-mrt-1990, "17-mrt-19" briefly gives
    // another year. Text that is no date, or out of range, leaves the control's date alone.
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate())
        setDate(typed);
    QLineEdit* line = lineEdit();
    // setDate rewrites the field in display form, so the typed text is put back after it, and the
    // cursor or selection after that.
    if (line->text() != text)
        line->setText(text);
    if (m_typing == Typing::Section)
        SelectSection(m_section);
    else
        line->setCursorPosition(static_cast<int>(text.size()));
}

void CDateEdit::Commit() {
    if (m_typing == Typing::None)
        return;
    // Cleared first, so a second call does nothing, as when Tab commits and the loss of focus
    // follows.
    m_typing = Typing::None;
    QDate typed = ParseTypedText(lineEdit()->text(), QDate::currentDate(), m_pastOnly);
    if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) {
        QApplication::beep();
        // Falls back to the date before typing, not the control's current one, which ShowTyped may
        // have set from half-typed text.
        typed = m_dateBefore;
    }
    setDate(typed);
    if (lineEdit()->text() != DisplayText(typed))
        lineEdit()->setText(DisplayText(typed));
}

int CDateEdit::SectionAtCursor() const {
    const QLineEdit* line = lineEdit();
    // A selection counts from its start, because the cursor may stand at its end. In
    // "05-jan-2007", position 4 has one "-" before it, which makes it the month.
    const int position = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int section = static_cast<int>(line->text().left(position).count(QLatin1Char('-')));
    return std::min(section, kSections - 1);
}

void CDateEdit::SelectSection(int section) {
    QLineEdit* line = lineEdit();
    // Positions come from the text now shown, as sections vary in length while typing. In
    // "05-jan-2007" the month starts at 3 and the year at 7; an empty section just gets the
    // cursor.
    const QStringList parts = line->text().split(QLatin1Char('-'));
    int start = 0;
    for (int i = 0; i < section && i < parts.size(); ++i)
        start += static_cast<int>(parts[i].size()) + 1;
    const int length = section < parts.size() ? static_cast<int>(parts[section].size()) : 0;
    if (length > 0)
        line->setSelection(start, length);
    else
        line->setCursorPosition(start);
}

// --- date text ------------------------------------------------------------------------------

bool IsDateText(const CUnicodeString& text, int* day, int* month, int* year) {
    const std::u16string_view view = text.View();
    if (view.size() != 10 || view[2] != u'-' || view[5] != u'-')
        return false;
    const int d = Digits(view.substr(0, 2));
    const int m = Digits(view.substr(3, 2));
    const int y = Digits(view.substr(6, 4));
    // Digits gives -1 for a non-digit, which fails these lower bounds too. The outputs are written
    // after every test has passed, and each may be null.
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < kFirstYear)
        return false;
    if (day)
        *day = d;
    if (month)
        *month = m;
    if (year)
        *year = y;
    return true;
}

// --- DateControl ----------------------------------------------------------------------------

bool DateControl::Attach(QDateEdit* control) {
    // A bound control is not replaced; Detach must come first, unless the control was destroyed,
    // which clears the QPointer.
    if (m_control || !control)
        return false;
    m_control = control;
    // The earlier control may have gone without a Detach call, so the wrapper is released before
    // it is bound again.
    m_widget.Detach();
    m_widget.Attach(control);
    // A CDateEdit set its locale and format in its constructor; a plain QDateEdit gets the same
    // ones here.
    if (!qobject_cast<CDateEdit*>(control)) {
        control->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
        control->setDisplayFormat(kDisplayFormat);
    }
    return true;
}

bool DateControl::SetText(const CUnicodeString& text) {
    int day = 0;
    int month = 0;
    int year = 0;
    if (!m_control || !IsDateText(text, &day, &month, &year))
        return false;
    const QDate date(year, month, day);
    // IsDateText lets 31-02-2007 through, and QDate finds it invalid. Testing the range here
    // reports a date the control cannot hold as a failure and leaves the control unchanged.
    if (!date.isValid() || date < m_control->minimumDate() || date > m_control->maximumDate())
        return false;
    m_control->setDate(date);
    return true;
}

bool DateControl::SetDayNumber(int dayNumber) {
    if (!m_control || dayNumber < 1)
        return false;
    const CCalendarDate calendar(dayNumber);
    const QDate date(calendar.GetYear(), calendar.GetMonth(), calendar.GetDay());
    if (!date.isValid() || date < m_control->minimumDate() || date > m_control->maximumDate())
        return false;
    m_control->setDate(date);
    return true;
}

bool DateControl::GetText(CUnicodeString* out) const {
    if (!out)
        return false;
    if (!m_control) {
        // The output is emptied when unbound, so the caller does not go on with an old value.
        out->SetString(u"");
        return false;
    }
    const QDate date = m_control->date();
    if (!date.isValid()) {
        out->SetString(u"");
        return true;
    }
    out->SetString(CCalendarDate(date.day(), date.month(), date.year()).ToText().c_str());
    return true;
}

int DateControl::GetDayNumber() const {
    if (!m_control || !m_control->date().isValid())
        return -1;
    const QDate date = m_control->date();
    // Uses the same CCalendarDate numbering as SetDayNumber, so a number read here can be set
    // again.
    return CCalendarDate::DayNumber(date.day(), date.month(), date.year());
}

int DateControl::TodayNumber() {
    return CCalendarDate::TodayNumber();
}

bool DateControl::SetBirthDate(bool on) {
    // The cast gives null both for an unbound wrapper and for a plain QDateEdit, which has no
    // birth date mode.
    auto* edit = qobject_cast<CDateEdit*>(m_control.data());
    if (!edit)
        return false;
    // Affects how later typing is read; the date already held is not changed.
    edit->SetPastOnly(on);
    return true;
}

bool DateControl::SetColumn(const CUnicodeString& name) {
    // The column can be set only while a control is bound, and an empty name keeps the previous
    // one.
    if (!m_control || name.IsEmpty())
        return false;
    m_column = name;
    return true;
}

bool DateControl::LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values) {
    if (!m_control)
        return false;
    const CUnicodeString* value = ColumnValue(names, values, m_column);
    // A missing column gives null, which must be tested before the value is used.
    return value && SetText(*value);
}

} // namespace velmora
