/*
 * Picks the text and caption of a database message, with a fallback for each, and shows them in
 * one box.
 */
#include "DatabaseMessageBox.h"

#include "platform/qt/MessageBox.h"
#include "posix/ProgramFiles.h"

namespace velmora {

void ShowDatabaseMessage(QWidget* owner, const DbMessage& message,
                         const CUnicodeString& errorText) {
    // Only a null pointer selects errorText; an empty text that is not null counts as the
    // message's own.
    CUnicodeString text = message.text ? CUnicodeString(message.text) : errorText;
    if (message.appendRestoreWarning)
        text.ConcatenateString(dbmsg::RestoreWarning);
    const CUnicodeString caption = message.caption ? CUnicodeString(message.caption)
                                                   : CUnicodeString::FromUtf8(ProgramBaseName());
    ShowMessageBox(owner, text, caption, message.icon, MsgButtons::Ok);
}

} // namespace velmora
