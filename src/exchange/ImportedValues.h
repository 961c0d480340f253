// The check of a received employee before it is offered for storing: values longer than their
// column would be shortened by the store without a word, so such a file is refused whole.
#pragma once

namespace velmora {

class CRecordTable;
class CUnicodeString;

// The first value of the received tables that does not fit its column: false and the
// column's name and limit in `column` / `limit`; true when every value fits.
bool ImportedValuesFit(const CRecordTable& employee, const CRecordTable& children,
                       CUnicodeString* column, int* limit);

} // namespace velmora
