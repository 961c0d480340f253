// The one way a window shows a message of the database layer, the employee store or the
// close-time compaction (DatabaseMessages.h): the message says which text, caption and icon
// its box has, the window gives the operation's error text.
#pragma once

#include "data/DatabaseMessages.h"
#include "support/UnicodeString.h"

class QWidget;

namespace velmora {

// Shows the box for `message` over `owner`, with an OK button: its own text, or `errorText`
// where it takes the operation's error text; its caption, or the program file's name where it
// has none; its icon; the restore warning after the text where it asks for one.
void ShowDatabaseMessage(QWidget* owner, const DbMessage& message, const CUnicodeString& errorText);

} // namespace velmora
