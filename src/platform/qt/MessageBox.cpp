/*
 * Puts a question or message to the user in a modal Qt box and returns the answer as a MsgAnswer.
 * ShowMessageBox first settles which window the box stands over, then either takes the answer from
 * the test queue and records the box, or builds a QMessageBox, waits for it and translates the
 * button pressed. The queue is one process-wide object that the MessageBoxHook methods switch on,
 * fill and read.
 */
#include "MessageBox.h"

#include "QtText.h"
#include "posix/AnswerQueue.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>
#include <utility>

namespace velmora {
namespace {

AnswerQueue<MsgAnswer, MessageBoxHook::Shown>& Hook() {
    static AnswerQueue<MsgAnswer, MessageBoxHook::Shown> hook;
    return hook;
}

// The switch has no default case, so a compiler that checks enum switches can report an icon added
// later; None leaves the switch and gives NoIcon.
QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Must agree with the defaultButton that ShowMessageBox picks for the same buttons, or tests would
// get another answer than Enter gives in the real box.
MsgAnswer DefaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgAnswer::Ok;
}

// The window a box stands over: the owner, or while the owner is not shown yet (a window that
// speaks before it opens) its nearest shown parent, so that the box is centred over what the
// user sees instead of at the corner of the screen.
QWidget* ShownOwner(QWidget* owner) {
    // Begins with the owner itself, so a visible owner is returned unchanged; a null owner skips
    // the loop and comes back as null.
    for (QWidget* window = owner; window; window = window->parentWidget()) {
        if (window->isVisible())
            return window;
    }
    // Nothing in the chain is shown: the box keeps its owner as parent.
    return owner;
}

} // namespace

MsgAnswer ShowMessageBox(QWidget* owner, const CUnicodeString& text, const CUnicodeString& caption,
                         MsgIcon icon, MsgButtons buttons) {
    // Done before the hook is asked, so that a test's record names the same window the real box
    // would stand over.
    owner = ShownOwner(owner);
    if (Hook().IsEnabled()) {
        // None prepared: the default button, as Enter would answer.
        MsgAnswer answer = DefaultAnswer(buttons);
        Hook().Next(&answer, [&](MsgAnswer given, bool prepared) {
            return MessageBoxHook::Shown{std::u16string(caption.View()),
                                         std::u16string(text.View()),
                                         icon,
                                         buttons,
                                         owner != nullptr,
                                         prepared,
                                         given,
                                         owner};
        });
        return answer;
    }

    // OK alone is the starting point; the cases below replace the buttons, and the default button
    // where it is not OK.
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
        break;
    case MsgButtons::OkCancel:
        qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::Yes;
        break;
    case MsgButtons::YesNoCancel:
        qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        defaultButton = QMessageBox::Yes;
        break;
    case MsgButtons::YesNoDefaultNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::No;
        break;
    }
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), qtButtons, owner);
    box.setDefaultButton(defaultButton);
    // The program speaks Dutch, whatever language the desktop has.
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Annuleren"},
        {QMessageBox::Yes, "&Ja"},
        {QMessageBox::No, "&Nee"}};
    // button() returns null for a button this box does not have, so one table serves every
    // combination. The "&" marks the shortcut letter, so Alt+J answers Ja.
    for (const auto& [button, caption] : texts) {
        if (QAbstractButton* control = box.button(button))
            control->setText(QString::fromLatin1(caption));
    }
    // Without this Qt guesses the format, and a text that holds something like "<b>" would be
    // drawn as markup instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // exec() returns the standard button that was pressed. Cancel has no case of its own: it takes
    // the default branch, where OkCancel and YesNoCancel both end at MsgAnswer::Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        // Escape or the close box: the way out of the box.
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgAnswer::No
               : buttons == MsgButtons::Ok                                           ? MsgAnswer::Ok
                                           : MsgAnswer::Cancel;
    }
}

void ShowErrorBox(QWidget* owner, const CUnicodeString& text, const CUnicodeString& caption) {
    ShowMessageBox(owner, text, caption, MsgIcon::Error, MsgButtons::Ok);
}

void MessageBoxHook::Enable(bool on) {
    Hook().Enable(on);
}
bool MessageBoxHook::IsEnabled() {
    return Hook().IsEnabled();
}
void MessageBoxHook::PrepareAnswer(MsgAnswer answer) {
    Hook().Prepare(answer);
}
int MessageBoxHook::PreparedCount() {
    return Hook().PreparedCount();
}
std::vector<MessageBoxHook::Shown> MessageBoxHook::TakeShown() {
    return Hook().TakeRecords();
}
void MessageBoxHook::Reset() {
    Hook().Reset();
}

} // namespace velmora
