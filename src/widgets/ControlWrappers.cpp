#include "ControlWrappers.h"

#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kComboTextLimit = 1999;
constexpr int kEditTextLimit = 61439;

// The typing limit of an edit (property kLimitProperty, 0 for none) holds for what is typed,
// not for what the program puts there: a longer text is shown whole, and the field then takes
// no more characters than that text has, down to the limit as it gets shorter.
constexpr char kLimitProperty[] = "velmoraLimit";
constexpr char kAllowedProperty[] = "velmoraAllowed";
constexpr int kLineEditMaximum = 32767;

void AllowLength(QWidget* control, int length) {
    if (!control || !control->property(kLimitProperty).isValid())
        return;
    const int limit = control->property(kLimitProperty).toInt();
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        const int room = limit > 0 ? std::max(limit, length) : kLineEditMaximum;
        if (line->maxLength() != room)
            line->setMaxLength(room);
        return;
    }
    control->setProperty(kAllowedProperty, limit > 0 ? std::max(limit, length) : 0);
}

} // namespace

const CUnicodeString* ColumnValue(const CUnicodeStringArray* names,
                                  const CUnicodeStringArray* values, const CUnicodeString& column) {
    if (!names || !values || column.IsEmpty())
        return nullptr;
    const int index = names->FindNoCase(column);
    if (index < 0)
        return nullptr;
    return values->ElementAt(index);
}

bool IsYesWord(const CUnicodeString& value) {
    for (const char* yes : {"TRUE", "1", "YES", "JEP", "DA", "SI", "JA"}) {
        if (value.StringCompareNoCaseA(yes) == 0)
            return true;
    }
    return false;
}

// --- Button -------------------------------------------------------------------------------

bool Button::Attach(QWidget* control) {
    if (m_control || !control)
        return false;
    m_control = control;
    return true;
}

bool Button::SetText(const CUnicodeString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_control.data())) {
        button->setText(ToQString(text));
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(m_control.data())) {
        label->setText(ToQString(text));
        return true;
    }
    if (m_control) {
        m_control->setWindowTitle(ToQString(text));
        return true;
    }
    return false;
}

bool Button::SetCheck(bool on) {
    auto* button = qobject_cast<QAbstractButton*>(m_control.data());
    if (!button)
        return false;
    // Qt will not clear a radio button of an exclusive group directly; the windows set each
    // button of a group on its own, so allow it for this one call.
    const bool exclusive = button->autoExclusive();
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    if (!on && exclusive)
        button->setAutoExclusive(false);
    if (!on && groupExclusive)
        group->setExclusive(false);
    button->setChecked(on); // a plain push button is not checkable and keeps its state
    if (!on && exclusive)
        button->setAutoExclusive(true);
    if (!on && groupExclusive)
        group->setExclusive(true);
    return true;
}

bool Button::GetCheck(int* out) const {
    if (!m_control)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(m_control.data());
    const int state = button && button->isCheckable() && button->isChecked() ? 1 : 0;
    if (out)
        *out = state;
    return state == 1;
}

bool Button::EnableIf(bool on) {
    if (!m_control)
        return false;
    m_control->setEnabled(on);
    return true;
}

bool Button::Show() {
    if (!m_control)
        return false;
    m_control->show();
    return true;
}

bool Button::Hide() {
    if (!m_control)
        return false;
    m_control->hide();
    return true;
}

bool Button::SetFocus() {
    if (!m_control)
        return false;
    m_control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Button::SetColumn(const CUnicodeString& name) {
    if (!m_control || name.IsEmpty())
        return false;
    m_column = name;
    return true;
}

bool Button::LoadCheck(const CUnicodeStringArray* names, const CUnicodeStringArray* values,
                       const CUnicodeString* compare) {
    if (!m_control)
        return false;
    const CUnicodeString* value = ColumnValue(names, values, m_column);
    if (!value)
        return false;
    const bool on = compare ? value->StringCompareNoCase(*compare) == 0 : IsYesWord(*value);
    return SetCheck(on);
}

// --- ComboBox -----------------------------------------------------------------------------

bool ComboBox::Attach(QComboBox* control) {
    if (m_control || !control)
        return false;
    m_control = control;
    return true;
}

void ComboBox::Detach() {
    m_control.clear();
}

QComboBox* ComboBox::GetControl() const {
    return qobject_cast<QComboBox*>(m_control.data());
}

bool ComboBox::Reset() {
    QComboBox* box = GetControl();
    if (!box)
        return false;
    box->clear();
    return true;
}

bool ComboBox::AddItem(const CUnicodeString& text) {
    QComboBox* box = GetControl();
    if (!box)
        return false;
    // A Qt list selects its first item by itself when it gets one; a drop-down list of the
    // program starts without a selection, so a choice the user never made is not shown as made.
    const bool hadSelection = box->currentIndex() >= 0;
    box->addItem(ToQString(text));
    if (!hadSelection)
        box->setCurrentIndex(-1);
    return true;
}

bool ComboBox::Select(int index) {
    QComboBox* box = GetControl();
    if (!box || index < -1 || index >= box->count())
        return false;
    box->setCurrentIndex(index);
    return true;
}

bool ComboBox::SelectPrefix(const CUnicodeString& text) {
    QComboBox* box = GetControl();
    if (!box)
        return false;
    // Every item begins with the empty text, so it matches none.
    if (text.IsEmpty())
        return false;
    const QString prefix = ToQString(text);
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

int ComboBox::GetSelection() const {
    QComboBox* box = GetControl();
    return box ? box->currentIndex() : -1;
}

int ComboBox::GetCount(int* out) const {
    QComboBox* box = GetControl();
    const int count = box ? box->count() : 0;
    if (out)
        *out = count;
    return count;
}

bool ComboBox::GetText(CUnicodeString* out) const {
    QComboBox* box = GetControl();
    if (!box || !out)
        return false;
    *out = FromQString(box->currentText().left(kComboTextLimit));
    return true;
}

bool ComboBox::Disable() {
    QComboBox* box = GetControl();
    if (!box)
        return false;
    box->setEnabled(false);
    return true;
}

bool ComboBox::SetColumn(const CUnicodeString& name) {
    if (!GetControl() || name.IsEmpty())
        return false;
    m_column = name;
    return true;
}

bool ComboBox::LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values,
                           bool reset) {
    QComboBox* box = GetControl();
    if (!box)
        return false;
    const CUnicodeString* value = ColumnValue(names, values, m_column);
    if (!value)
        return false;
    if (reset)
        box->clear();
    if (box->count() > 0) {
        // An empty value, or one that no item begins with, leaves the list without a
        // selection, whatever was selected before.
        if (!SelectPrefix(*value))
            box->setCurrentIndex(-1);
        return true;
    }
    box->addItem(ToQString(*value));
    box->setCurrentIndex(0);
    if (box->isEditable())
        box->setEditText(ToQString(*value));
    return true;
}

// --- EditBox ------------------------------------------------------------------------------

bool EditBox::Attach(QWidget* control) {
    if (m_control || !control)
        return false;
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control) &&
        !qobject_cast<QTextEdit*>(control))
        return false;
    m_control = control;
    return true;
}

bool EditBox::SetText(const CUnicodeString& text) {
    const QString value = ToQString(text);
    // A text longer than the typing limit (an imported value, say) is shown whole, not cut.
    AllowLength(m_control.data(), static_cast<int>(value.size()));
    if (auto* line = qobject_cast<QLineEdit*>(m_control.data()))
        line->setText(value);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control.data()))
        plain->setPlainText(value);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_control.data()))
        rich->setPlainText(value);
    else
        return false;
    return true;
}

QString EditBox::Text() const {
    if (auto* line = qobject_cast<QLineEdit*>(m_control.data()))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control.data()))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(m_control.data()))
        return rich->toPlainText();
    return {};
}

bool EditBox::GetText(CUnicodeString* out) const {
    if (!out)
        return false;
    if (!m_control) {
        out->SetString(u"");
        return false;
    }
    *out = FromQString(Text().left(kEditTextLimit));
    return true;
}

bool EditBox::SetReadOnly(bool on) {
    if (auto* line = qobject_cast<QLineEdit*>(m_control.data()))
        line->setReadOnly(on);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control.data()))
        plain->setReadOnly(on);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_control.data()))
        rich->setReadOnly(on);
    else
        return false;
    // A field that takes no typing looks it: its background is that of the window, as a
    // read-only field has on the desktop the program comes from.
    QPalette palette = m_control->palette();
    const QPalette standard = QApplication::palette(m_control.data());
    palette.setColor(QPalette::Base, standard.color(on ? QPalette::Window : QPalette::Base));
    m_control->setPalette(palette);
    return true;
}

bool EditBox::SetFocus() {
    if (!m_control)
        return false;
    m_control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EditBox::SetLimit(int characters) {
    QWidget* control = m_control.data();
    if (!control || characters < 0)
        return false;
    auto* line = qobject_cast<QLineEdit*>(control);
    auto* plain = qobject_cast<QPlainTextEdit*>(control);
    if (!line && !plain)
        return false;
    const bool hooked = control->property(kLimitProperty).isValid();
    control->setProperty(kLimitProperty, characters);
    if (line) {
        AllowLength(line, static_cast<int>(line->text().size()));
        if (!hooked) {
            // As the text gets shorter, the room a long loaded text was given goes again.
            QObject::connect(line, &QLineEdit::textEdited, line,
                             [line] { AllowLength(line, static_cast<int>(line->text().size())); });
        }
        return true;
    }
    // Multi-line fields have no limit of their own: cut what is typed beyond it.
    AllowLength(plain, plain->document()->characterCount() - 1);
    if (!hooked) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain] {
            const int allowed = plain->property(kAllowedProperty).toInt();
            const int length = plain->document()->characterCount() - 1;
            if (allowed <= 0 || length <= allowed) {
                AllowLength(plain, length);
                return;
            }
            QTextCursor cursor = plain->textCursor();
            const int position = std::min(cursor.position(), allowed);
            plain->setPlainText(plain->toPlainText().left(allowed));
            cursor = plain->textCursor();
            cursor.setPosition(position);
            plain->setTextCursor(cursor);
        });
    }
    return true;
}

bool EditBox::SetColumn(const CUnicodeString& name) {
    if (!m_control || name.IsEmpty())
        return false;
    m_column = name;
    return true;
}

bool EditBox::LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values) {
    if (!m_control)
        return false;
    const CUnicodeString* value = ColumnValue(names, values, m_column);
    if (!value)
        return false;
    return SetText(*value);
}

} // namespace velmora
