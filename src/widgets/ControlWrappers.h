// Small wrappers around one dialog control each: Button (push buttons, check boxes, radio
// buttons and labels), ComboBox (drop-down lists) and EditBox (single- and multi-line edit
// fields). Every operation first checks that a control is bound, and that it still exists, and
// otherwise does nothing and returns false, so windows may call them before their controls
// exist or after they are gone. Each can be bound to a record-table column so that a page
// loads the control from a row by column name.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <QPointer>
#include <QWidget>

class QComboBox;

namespace velmora {

// Whether a text reads as yes: "TRUE", "1", "YES", "JEP", "DA", "SI" or "JA", case ignored.
bool IsYesWord(const CUnicodeString& value);

// The value of the row in the named column; null when the column is not there.
const CUnicodeString* ColumnValue(const CUnicodeStringArray* names,
                                  const CUnicodeStringArray* values, const CUnicodeString& column);

class Button {
public:
    Button() = default;

    bool Attach(QWidget* control);
    void Detach() { m_control.clear(); }
    bool IsBound() const { return !m_control.isNull(); }
    QWidget* GetControl() const { return m_control.data(); }

    bool SetText(const CUnicodeString& text);
    bool SetCheck(bool on);
    // 1 only for the fully checked state, also stored in `out` when given; false when unbound.
    bool GetCheck(int* out = nullptr) const;
    bool Enable() { return EnableIf(true); }
    bool Disable() { return EnableIf(false); }
    bool EnableIf(bool on);
    bool Show();
    bool Hide();
    bool SetFocus();
    bool SetColumn(const CUnicodeString& name);
    bool SetColumn(const char* name) { return name ? SetColumn(CUnicodeString(name)) : false; }
    const CUnicodeString& GetColumn() const { return m_column; }
    // Checks the control from the row: with a compare text exactly when the value equals it
    // (case ignored), without one exactly when the value is a yes word.
    bool LoadCheck(const CUnicodeStringArray* names, const CUnicodeStringArray* values,
                   const CUnicodeString* compare = nullptr);

private:
    QPointer<QWidget> m_control;
    CUnicodeString m_column;
};

class ComboBox {
public:
    ComboBox() = default;

    bool Attach(QComboBox* control);
    void Detach();
    bool IsBound() const { return !m_control.isNull(); }
    QComboBox* GetControl() const;

    bool Reset();
    bool AddItem(const CUnicodeString& text);
    bool AddItem(const char* text) { return text ? AddItem(CUnicodeString(text)) : false; }
    bool Select(int index);
    // Selects the first item, from the top, that begins with `text` (case ignored); an empty
    // text matches no item. False, with the selection unchanged, when none matches.
    bool SelectPrefix(const CUnicodeString& text);
    int GetSelection() const;
    int GetCount(int* out = nullptr) const;
    // The control's text, at most 1999 characters.
    bool GetText(CUnicodeString* out) const;
    bool Disable();
    bool SetColumn(const CUnicodeString& name);
    bool SetColumn(const char* name) { return name ? SetColumn(CUnicodeString(name)) : false; }
    const CUnicodeString& GetColumn() const { return m_column; }
    // Shows the row's value: selected by prefix when the list has items (an empty value or one
    // without a match leaves no item selected), else as its only item.
    bool LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values,
                     bool reset);

private:
    QPointer<QWidget> m_control;
    CUnicodeString m_column;
};

class EditBox {
public:
    EditBox() = default;

    // A QLineEdit, QPlainTextEdit or QTextEdit.
    bool Attach(QWidget* control);
    void Detach() { m_control.clear(); }
    bool IsBound() const { return !m_control.isNull(); }
    QWidget* GetControl() const { return m_control.data(); }

    bool SetText(const CUnicodeString& text);
    // The whole text, up to 61,439 characters; the empty text when unbound.
    bool GetText(CUnicodeString* out) const;
    bool SetReadOnly(bool on);
    bool SetFocus();
    bool SetLimit(int characters);
    bool SetColumn(const CUnicodeString& name);
    bool SetColumn(const char* name) { return name ? SetColumn(CUnicodeString(name)) : false; }
    const CUnicodeString& GetColumn() const { return m_column; }
    // Finds the column (letters A-Z without regard to case) and shows its value.
    bool LoadFromRow(const CUnicodeStringArray* names, const CUnicodeStringArray* values);

private:
    QString Text() const;

    QPointer<QWidget> m_control;
    CUnicodeString m_column;
};

} // namespace velmora
