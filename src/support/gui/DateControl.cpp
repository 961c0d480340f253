/*
 * Shows and parses dates in a Qt date field and converts them to and from date text and serial day
 * numbers. CDateEdit replaces Qt's text conversion with DisplayText and ParseDisplayText, which
 * share one table of month names. DateControl works on a bound control: its setters check a date
 * against the calendar and the control's range before they set it, and its getters convert the
 * control's date through CCalendarDate. A row value passes from LoadFromRow to SetText and there
 * through IsDateText. Attach has to come before the other calls, SetColumn included.
 */
#include "DateControl.h"

#include "data/CalendarDate.h"

#include <QLineEdit>
#include <QLocale>

namespace velmora {

namespace {

constexpr char kDisplayFormat[] = "dd-MMM-yyyy";
// Serves both as the control's minimum and as the lower bound in IsDateText, so the two agree on
// the earliest year.
constexpr int kFirstYear = 1900;

// Reads two or four digits; -1 when any character is not a digit.
int Digits(std::u16string_view text) {
    // "2007" builds up as 2, 20, 200, 2007. With at most four digits the value cannot overflow.
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// --- CDateEdit ------------------------------------------------------------------------------

CDateEdit::CDateEdit(QWidget* parent) : QDateEdit(parent) {
    // Qt's Dutch locale abbreviates with a dot ("jan."); the section layout of the format is the
    // same, and the texts below replace the month names.
    setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    setDisplayFormat(kDisplayFormat);
    setMinimumDate(QDate(kFirstYear, 1, 1));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString CDateEdit::DisplayText(const QDate& date) {
    if (!date.isValid())
        return {};
    // The validity test above keeps the month within 1 to 12, and so the table index within 0 to
    // 11.
    return QString::asprintf("%02d-%s-%04d", date.day(), kDutchMonthAbbreviations[date.month() - 1],
                             date.year());
}

QDate CDateEdit::ParseDisplayText(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    // The day may have one digit, so "5-JAN-2007" is read as well, but the year needs all four, so
    // that a half-typed "20" is not taken for the year 20. An empty day passes here and fails in
    // toInt.
    if (parts.size() != 3 || parts[0].size() > 2 || parts[2].size() != 4)
        return {};
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int year = parts[2].toInt(&yearOk);
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (parts[1].compare(QLatin1String(kDutchMonthAbbreviations[i]), Qt::CaseInsensitive) == 0)
            month = i + 1;
    }
    if (!dayOk || !yearOk || month == 0)
        return {};
    return QDate(year, month, day); // invalid for a day the month does not have
}

QString CDateEdit::textFromDateTime(const QDateTime& dateTime) const {
    return DisplayText(dateTime.date());
}

// Text that cannot be read yields the current value, so half-typed input does not change the date.
QDateTime CDateEdit::dateTimeFromText(const QString& text) const {
    const QDate date = ParseDisplayText(text);
    if (!date.isValid())
        return dateTime();
    return QDateTime(date, QTime(0, 0));
}

QValidator::State CDateEdit::validate(QString& input, int& /*position*/) const {
    const QDate date = ParseDisplayText(input);
    if (!date.isValid())
        return QValidator::Intermediate; // still being typed; fixup restores the date on leaving
    // A complete date outside the range, such as 05-jan-1899, is Invalid rather than Intermediate,
    // and Qt then refuses the keystroke that made it.
    return date >= minimumDate() && date <= maximumDate() ? QValidator::Acceptable
                                                          : QValidator::Invalid;
}

void CDateEdit::fixup(QString& input) const {
    input = DisplayText(date());
}

// Calls QWidget's version directly, past the one of QDateTimeEdit, which would first step through
// the sections of the field.
bool CDateEdit::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

// --- date text ------------------------------------------------------------------------------

bool IsDateText(const CUnicodeString& text, int* day, int* month, int* year) {
    const std::u16string_view view = text.View();
    // The length is tested first, which keeps the fixed positions below in range: in "05-01-2007"
    // the day is at 0, the month at 3 and the year at 6.
    if (view.size() != 10 || view[2] != u'-' || view[5] != u'-')
        return false;
    const int d = Digits(view.substr(0, 2));
    const int m = Digits(view.substr(3, 2));
    const int y = Digits(view.substr(6, 4));
    // The -1 that Digits gives for a non-digit lies below each lower bound, so it is refused here
    // without a test of its own. The outputs are written only after this point.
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
    // A second control is refused until Detach is called or the bound one is destroyed, which
    // clears the QPointer.
    if (m_control || !control)
        return false;
    m_control = control;
    // The wrapper's Attach refuses while it is still bound, so it is released first.
    m_widget.Detach();
    m_widget.Attach(control);
    // A CDateEdit has set its locale and format in its own constructor.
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
    // 31-04-2007 passes IsDateText, as its day and month are each in range, but QDate finds it
    // invalid. Testing before setDate leaves the control untouched on refusal.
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

// A given `out` is written in each case: unbound gives an empty text and false, a bound control
// without a valid date an empty text and true.
bool DateControl::GetText(CUnicodeString* out) const {
    if (!out)
        return false;
    if (!m_control) {
        out->SetString(u"");
        return false;
    }
    const QDate date = m_control->date();
    if (!date.isValid()) {
        out->SetString(u"");
        return true;
    }
    // CCalendarDate takes day, month, year, the reverse of QDate's order.
    out->SetString(CCalendarDate(date.day(), date.month(), date.year()).ToText().c_str());
    return true;
}

// An invalid date also gives -1, a number that SetDayNumber refuses.
int DateControl::GetDayNumber() const {
    if (!m_control || !m_control->date().isValid())
        return -1;
    const QDate date = m_control->date();
    return CCalendarDate::DayNumber(date.day(), date.month(), date.year());
}

int DateControl::TodayNumber() {
    return CCalendarDate::TodayNumber();
}

// A name given before Attach is refused. Detach leaves the stored name, so it still holds for the
// next control.
bool DateControl::SetColumn(const CUnicodeString& name) {
    if (!m_control || name.IsEmpty())
        return false;
    m_column = name;
    return true;
}

bool DateControl::LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values) {
    if (!m_control || !names || !values || m_column.IsEmpty())
        return false;
    const int index = names->FindNoCase(m_column);
    if (index < 0)
        return false;
    // The two lists run in parallel. A row with fewer values than names gives null here, and an
    // empty value fails in SetText, so the control keeps its earlier date.
    const CUnicodeString* value = values->ElementAt(index);
    return value && SetText(*value);
}

} // namespace velmora
