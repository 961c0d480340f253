// The checks of a received employee before it is offered for storing, and the one value the
// receiving side sets itself.
#pragma once

#include <string>
#include <vector>

namespace velmora {

class CRecordTable;
class CUnicodeString;
class CUnicodeStringArray;

// The first value of the received tables that does not fit its column: false and the
// column's name and limit in `column` / `limit`; true when every value fits. The store would
// shorten such a value without a word, so such a file is refused whole.
bool ImportedValuesFit(const CRecordTable& employee, const CRecordTable& children,
                       CUnicodeString* column, int* limit);

// The columns that identify an employee ("Naam", "Sofi-nummer") that row 0 leaves empty, in
// that order. The sending program never writes an employee without them, so a file that
// lacks one was damaged (cut off or changed) on the way.
std::vector<std::string> MissingIdentity(const CRecordTable& employee);

// Sets "Aantal kinderen" of row 0 to the number of children received, which is what is
// stored with it, whatever the sender's file said.
void CountReceivedChildren(CRecordTable* employee, const CRecordTable& children);

// The columns that the received row 0 leaves empty and the stored version (`storedColumns`,
// `storedValues`) has filled, in the received table's column order. The columns the store
// sets itself ("ID", "ID_Aangever", "Historie") and the insurance switches (sent only when
// the sender uses them) are left out.
std::vector<std::string> FieldsLeftEmpty(const CRecordTable& received,
                                         const CUnicodeStringArray& storedColumns,
                                         const CUnicodeStringArray& storedValues);

} // namespace velmora
