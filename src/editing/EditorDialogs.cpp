/*
 * Runs each small window on copies of the caller's values and writes them back after acceptance,
 * so a cancelled window changes nothing. It also supplies the two halves of change detection for a
 * larger window. FieldValues gives a snapshot of the input fields, to be compared with a later
 * one; a property on the owner's top-level window records changes made in a small window, which
 * those fields need not show. MayDiscardChanges then puts the question to the user.
 */
#include "EditorDialogs.h"

#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "RemarkDialog.h"
#include "platform/qt/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora {

namespace {

constexpr char kDiscardQuestion[] = "Wijzigingen niet bewaren?";
constexpr char kDiscardCaption[] = "Vraag";
constexpr char kChangedProperty[] = "velmoraChangedBySmallWindow";

// Remembers on the owner's window that a small window handed back other values.
void MarkChanged(QWidget* owner, bool changed) {
    // The mark goes on the top-level window, so a page passed as owner marks the editor around it.
    // It is set but not cleared here: changing a value back in a second small window leaves it on.
    if (owner && changed)
        owner->window()->setProperty(kChangedProperty, true);
}

} // namespace

// Anything but an explicit Yes keeps the changes.
bool MayDiscardChanges(QWidget* owner) {
    return ShowMessageBox(owner, CUnicodeString(kDiscardQuestion), CUnicodeString(kDiscardCaption),
                          MsgIcon::Question, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes;
}

// The values carry no field names, so two lists compare sensibly only while the same widgets exist
// in the same order. Fields on a hidden page are included. The inner line edit of a date or combo
// box is skipped because its owner already supplied the value.
QStringList FieldValues(const QWidget* root) {
    QStringList values;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (const auto* date = qobject_cast<const QDateEdit*>(w))
            values << date->date().toString(Qt::ISODate);
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            values << list->currentText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            values << QString(button->isCheckable() && button->isChecked() ? QLatin1Char('1')
                                                                           : QLatin1Char('0'));
        else if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
            values << text->toPlainText();
        else if (const auto* line = qobject_cast<const QLineEdit*>(w);
                 line && !qobject_cast<const QDateEdit*>(line->parentWidget()) &&
                 !qobject_cast<const QComboBox*>(line->parentWidget()))
            values << line->text();
    }
    return values;
}

// Expects the top-level window itself, where MarkChanged puts the property; an unset property
// reads as false.
bool ChangedBySmallWindow(const QWidget* window) {
    return window && window->property(kChangedProperty).toBool();
}

bool EditDaysHours(QWidget* owner, const CUnicodeString& label, CUnicodeString* days,
                   CUnicodeString* hours, bool editable) {
    if (!days || !hours)
        return false;
    DaysHoursDialog dialog(owner);
    dialog.SetLabel(label);
    dialog.SetDays(*days);
    dialog.SetHours(*hours);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Compared before the assignments below, after which old and new would be equal.
    MarkChanged(owner, dialog.Days() != *days || dialog.Hours() != *hours);
    *days = dialog.Days();
    *hours = dialog.Hours();
    return true;
}

bool EditRemark(QWidget* owner, CUnicodeString* remark, bool editable) {
    if (!remark)
        return false;
    RemarkDialog dialog(owner);
    dialog.SetRemark(*remark);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    MarkChanged(owner, dialog.Remark() != *remark);
    *remark = dialog.Remark();
    return true;
}

bool EditChildren(QWidget* owner, CRecordTable* children, long long employeeNumber, bool editable) {
    if (!children)
        return false;
    ChildrenDialog dialog(owner);
    dialog.SetChildrenTable(*children);
    dialog.SetEmployeeNumber(employeeNumber);
    dialog.SetEditable(editable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The window keeps its own change flag, so the tables need no comparison.
    MarkChanged(owner, dialog.HasChanges());
    *children = dialog.ChildrenTable();
    return true;
}

} // namespace velmora
