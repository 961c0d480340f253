// The small windows that the editor and its pages open, each run modally on copies: the
// worked days/hours of an incomplete period, a multi-line remark and the children of the
// version. Each answers true when the window closed with "&Bewaren" and the outputs then hold
// its values; otherwise they are left as they were.
#pragma once

#include "data/RecordTable.h"
#include "support/UnicodeString.h"

#include <QStringList>

class QWidget;

namespace velmora {

bool EditDaysHours(QWidget* owner, const CUnicodeString& label, CUnicodeString* days,
                   CUnicodeString* hours, bool editable);
bool EditRemark(QWidget* owner, CUnicodeString* remark, bool editable);
bool EditChildren(QWidget* owner, CRecordTable* children, long long employeeNumber, bool editable);

// Closing a window without "&Bewaren" after something was changed: asks "Wijzigingen niet
// bewaren?" (Enter answers No); true when the changes may go.
bool MayDiscardChanges(QWidget* owner);
// The values of every input field under `root`, compared to tell whether anything changed.
QStringList FieldValues(const QWidget* root);
// Whether one of the small windows above, opened from `window`, handed back other values.
bool ChangedBySmallWindow(const QWidget* window);

} // namespace velmora
