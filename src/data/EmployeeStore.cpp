/*
 * Carries out the changes to employees, their versions and their children as units that succeed or
 * fail as a whole. An operation starts with Begin, opens a Transaction, writes Werknemer rows
 * through a recordset and hands the children to SaveChildrenSteps; leaving the scope without a
 * commit rolls the database back. AddRecord reads the stored row back into the caller's table,
 * which is how the new ID reaches the children. Because the callers' tables are changed along the
 * way, the storing operations put the old values back on failure. Step numbers the writes of an
 * operation so that a failure can be forced at a chosen one.
 */
#include "EmployeeStore.h"

#include "DbConnectionState.h"
#include "EmployeeColumns.h"
#include "Schema.h"

#include <climits>
#include <string>
#include <vector>

namespace velmora {
namespace {

CUnicodeString Query(const std::string& sql) {
    return CUnicodeString(sql.c_str());
}

// "select * from Kinderen where ID_Aangever = ?" (with " order by ID" when asked).
CUnicodeString ChildrenQuery(bool ordered) {
    // Here ID_Aangever is compared with the ID of one version, not with an employee number. The
    // value is bound by the caller at Open.
    std::string sql =
        std::string("select * from ") + kKinderenTable + " where " + col::IdAangever + " = ?";
    if (ordered)
        sql += std::string(" order by ") + col::ID;
    return Query(sql);
}

CUnicodeString VersionsQuery() {
    return EmployeeVersionsQuery();
}

// A recordset's error text; a recordset without a connection gives none of its own.
CUnicodeString ErrorOf(const CDbRecordset& recordset) {
    if (!recordset.GetErrorText().IsEmpty())
        return recordset.GetErrorText();
    CUnicodeString text(dbmsg::NotConnected);
    text.ConcatenateString(u"\n");
    return text;
}

// Reads the ID from row 0. False when the column is missing, the row cannot be read or the text is
// no whole number; `id` is then left as it was.
bool ReadId(const CRecordTable& table, long long* id) {
    CUnicodeString text;
    return table.GetColumnIndex(col::ID) >= 0 && table.GetValue(0, col::ID, &text) &&
           ParseRecordNumber(text, id);
}

// The values of a table's rows as they were, put back when an operation fails. The store
// changes values only, never the columns or the number of rows, so the values are all it
// keeps (a whole copy of the table would copy its columns as well).
class RowsBefore {
public:
    // A null table gives an empty list, so callers can pass optional children without a test of
    // their own.
    explicit RowsBefore(const CRecordTable* table) {
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            m_rows.push_back(*table->RowAt(i));
    }
    void Restore(CRecordTable* table) const {
        // With a different number of rows the saved values could no longer be matched to their
        // rows, so nothing is written back then.
        if (!table || table->GetRowCount() != static_cast<int>(m_rows.size()))
            return;
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            table->SetRow(static_cast<int>(i), m_rows[i]);
    }

private:
    std::vector<CUnicodeStringArray> m_rows;
};

} // namespace

CUnicodeString CurrentEmployeeQuery() {
    // Read by a scan of the table and sorted in memory, not through the (Historie, Naam)
    // index: the current versions lie spread over every page of the table, so the index walk
    // visits the pages out of order and, once the table is larger than the page cache,
    // decrypts most of them several times; the scan decrypts each page once. The order is the
    // same either way: the recordset breaks ties by row id.
    return Query(std::string("select * from ") + kWerknemerTable + " not indexed where " +
                 col::Historie + " = False order by " + col::Naam + ", " + col::IdAangever);
}

// The ID as last sort key makes the order complete, so that the limit cuts at the same record each
// time even among equal names and numbers. The caller binds the number of records to the "?".
CUnicodeString FirstCurrentEmployeesQuery() {
    // The row id last, as the main recordset breaks ties among equal names and numbers.
    return Query(std::string("select * from ") + kWerknemerTable + " where " + col::Historie +
                 " = False order by " + col::Naam + ", " + col::IdAangever + ", " + col::ID +
                 " limit ?");
}

// Takes the employee number as its parameter and gives current and past versions alike, since
// Historie is not tested.
CUnicodeString EmployeeVersionsQuery() {
    return Query(std::string("select * from ") + kWerknemerTable + " where " + col::IdAangever +
                 " = ?");
}

// Accepts spaces and tabs around the number, one sign and then decimal digits up to the end: " +12
// " gives 12, while "", "-" and "12a" give false. `number` is written only on success.
bool ParseRecordNumber(const CUnicodeString& text, long long* number) {
    if (!number)
        return false;
    const std::u16string_view v = text.View();
    std::size_t i = 0, end = v.size();
    while (i < end && (v[i] == u' ' || v[i] == u'\t'))
        ++i;
    while (end > i && (v[end - 1] == u' ' || v[end - 1] == u'\t'))
        --end;
    bool negative = false;
    // The increment consumes the sign whichever it is, and only "-" sets the flag. A sign with
    // nothing behind it is caught by the test that follows.
    if (i < end && (v[i] == u'+' || v[i] == u'-'))
        negative = v[i++] == u'-';
    if (i == end)
        return false;
    long long n = 0;
    for (; i < end; ++i) {
        if (v[i] < u'0' || v[i] > u'9')
            return false;
        // Tested before multiplying, so that n * 10 + 9 still fits. The bound is
        // 922337203685477579 for a 64-bit long long: one more digit after that gives at most
        // 9223372036854775799, and values from 9223372036854775800 on are refused.
        if (n > (LLONG_MAX - 9) / 10)
            return false;
        n = n * 10 + (v[i] - u'0');
    }
    *number = negative ? -n : n;
    return true;
}

// One level of transaction around a store operation: rolled back unless committed.
class CEmployeeStore::Transaction {
public:
    // A failed begin is not thrown but kept in m_begun, with the connection's error text handed to
    // the store. Callers must ask Begun() before they write, or their changes would run without a
    // transaction of their own.
    explicit Transaction(CEmployeeStore& store) : m_store(store) {
        m_begun = store.m_connection.BeginTransaction();
        if (!m_begun)
            store.m_errorText = store.m_connection.GetErrorText();
    }
    // Makes each early return between begin and commit undo the database changes. The tables in
    // memory are not covered; the operations restore those themselves.
    ~Transaction() {
        if (m_begun && !m_committed)
            m_store.m_connection.RollbackTransaction();
    }
    // A copy would roll the same level back a second time.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Begun() const { return m_begun; }
    bool Commit() {
        // The commit counts as a step as well, so a forced failure can also hit after the last
        // write. m_committed is then still false and the destructor rolls back.
        if (!m_store.Step())
            return false;
        if (!m_store.m_connection.CommitTransaction()) {
            m_store.m_errorText = m_store.m_connection.GetErrorText();
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    CEmployeeStore& m_store;
    bool m_begun = false;
    bool m_committed = false;
};

// CDbRecordset cannot be copied, so m_main refers to the caller's object: it must outlive the
// store, and its position moves when the store uses it.
CEmployeeStore::CEmployeeStore(CDbConnection& connection, CDbRecordset& mainRecordset)
    : m_connection(connection), m_main(mainRecordset) {}

// Starts the step count and the error text afresh for one operation. When one operation calls
// another, as the imports do, the inner one resets both again.
void CEmployeeStore::Begin() {
    m_steps = 0;
    m_errorText.SetString(u"");
}

bool CEmployeeStore::StepFailed() {
    m_errorText.SetString(dbmsg::InjectedFailure);
    m_errorText.ConcatenateInt(m_steps);
    m_errorText.ConcatenateString(u"\n");
    return false;
}

// Call before each write or other point where a failure is to be tried. With m_failureStep 3 the
// third call after Begin fails and later ones pass; with 0 or less none fails.
bool CEmployeeStore::Step() {
    ++m_steps;
    if (m_failureStep > 0 && m_steps == m_failureStep)
        return StepFailed();
    return true;
}

bool CEmployeeStore::LoadChildren(long long versionId, CRecordTable* children) {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!children)
            return false;
        m_errorText.SetString(u"");
        CDbRecordset recordset;
        recordset.SetConnection(m_connection.GetConnection());
        // The recordset is a local one on the store's connection, so loading children leaves the
        // position of m_main alone.
        if (!recordset.Open(ChildrenQuery(false), {DbValue::Int(vt::I8, versionId)})) {
            // An empty list here would let the next save drop the version's children.
            m_errorText = ErrorOf(recordset);
            children->Clear();
            return false;
        }
        recordset.ReadAll(children);
        // A version without children still needs columns, because rows added later take their
        // fields from them. The names then come from the statement itself.
        if (children->GetColumnCount() == 0) {
            CUnicodeStringArray names;
            recordset.GetFieldNames(&names);
            children->SetColumns(&names);
        }
        CUnicodeStringArray shown;
        children->GetColumns(&shown);
        // ID and ID_Aangever are taken from the shown names only. They stay columns of the table,
        // since SaveChildrenSteps writes the version's ID into ID_Aangever.
        for (const char* hidden : {col::ID, col::IdAangever}) {
            const int index = shown.FindNoCase(hidden);
            if (index >= 0)
                shown.RemoveAt(index);
        }
        children->SetShownColumns(&shown);
        recordset.Close();
        return true;
    });
}

// Replaces the children of a version: the stored ones are deleted first, then the rows of
// `children` are appended; null or no rows just deletes. Must run inside a transaction, because a
// failure halfway leaves some rows gone and others not yet written. Replacing three children by
// two takes 1 + 3 + 2 = 6 steps.
bool CEmployeeStore::SaveChildrenSteps(long long versionId, CRecordTable* children) {
    CDbRecordset recordset;
    recordset.SetConnection(m_connection.GetConnection());
    if (!Step())
        return false;
    if (!recordset.Open(ChildrenQuery(true), {DbValue::Int(vt::I8, versionId)})) {
        m_errorText = ErrorOf(recordset);
        return false;
    }
    // Deleting brings the kept result up to date, so the next child is at position 0 again and the
    // count falls by one each round.
    while (recordset.GetRecordCount() > 0) {
        if (!Step())
            return false;
        if (!recordset.DeleteRecordAt(0)) {
            m_errorText = ErrorOf(recordset);
            return false;
        }
    }
    if (!children || children->GetRowCount() == 0)
        return true;

    // Written into the caller's own table, which is why the operations that create a version save
    // the children's values beforehand.
    CUnicodeString id;
    id.SetString(std::to_string(versionId).c_str());
    for (int row = 0; row < children->GetRowCount(); ++row)
        children->SetValue(row, col::IdAangever, id);
    // Each child is appended on its own so that a refused one is reported, not skipped.
    CRecordTable pending;
    // AddRecord takes row 0 and overwrites it with the stored record, so the work is done on a
    // copy: removing row 0 brings the next child up, and the caller keeps its rows.
    pending.Copy(children);
    while (pending.GetRowCount() > 0) {
        if (!Step())
            return false;
        if (!recordset.AddRecord(&pending)) {
            m_errorText = ErrorOf(recordset);
            return false;
        }
        pending.RemoveRow(0);
    }
    recordset.Close();
    return true;
}

bool CEmployeeStore::SaveChildren(long long versionId, CRecordTable* children) {
    return Guarded(m_errorText, false, [&]() -> bool {
        Begin();
        // Inside a transaction that is already open the work joins it, and a false result leaves
        // the rollback to whoever opened it. Otherwise this call opens and commits its own.
        if (m_connection.GetTransactionDepth() > 0)
            return SaveChildrenSteps(versionId, children);
        Transaction transaction(*this);
        return transaction.Begun() && SaveChildrenSteps(versionId, children) &&
               transaction.Commit();
    });
}

// Highest number in the main recordset plus one: 41 gives 42, no records give 1. If the maximum
// cannot be read, the record count stands in for it. Either way the main recordset is left past
// its end, so a caller that needs its current record must look it up again.
unsigned CEmployeeStore::NextEmployeeNumber() {
    unsigned largest = 0;
    if (!m_main.GetMaxValue(col::IdAangever, &largest))
        largest = static_cast<unsigned>(m_main.GetRecordCount());
    return largest + 1;
}

// Appends one row to the table in memory and fills in its starting values; the database is not
// written. The employee number is not reserved either: a second call gives the same number until a
// record with it is in the main recordset.
StoreOutcome CEmployeeStore::NewEmployeeRow(CRecordTable* table, const CSettingsFile& settings) {
    return Guarded(m_errorText, StoreOutcome::RowNotRead, [&]() -> StoreOutcome {
        Begin();
        if (!table)
            return StoreOutcome::RowNotRead;
        CUnicodeStringArray row;
        row.SetSize(table->GetColumnCount());
        const int index = table->AddRow(&row);
        if (index < 0 || !table->GetRow(index, &row))
            return StoreOutcome::RowNotRead;

        const unsigned number = NextEmployeeNumber();
        for (int i = 0; i < row.GetCount(); ++i)
            row.SetAt(i, u"");
        // Driven by the column definitions and matched by name, so the table may have its columns
        // in another order or lack some.
        for (const ColumnDef& column : WerknemerColumns()) {
            const int at = table->GetColumnIndex(column.name);
            if (at < 0)
                continue;
            CUnicodeString value;
            switch (column.newKind) {
            case NewValue::Empty:
                // Continues the loop over the columns, not just the switch, so the cell keeps the
                // empty text set above.
                continue;
            case NewValue::Fixed:
                value.SetString(column.newValue);
                break;
            case NewValue::Setting:
                // An absent or empty setting falls back to the value of the definition, such as
                // "40" for Uren per week.
                settings.ReadString(settings::Defaults, column.name, &value);
                if (value.IsEmpty())
                    value.SetString(column.newValue);
                break;
            case NewValue::EmployeeNumber:
                value.SetULong(number);
                break;
            }
            row.SetAt(at, value);
        }
        if (!table->SetRow(index, &row))
            return StoreOutcome::RowNotWritten;
        return StoreOutcome::Ok;
    });
}

// On success row 0 of `employee` is the record as stored, and the children carry its ID in
// ID_Aangever. On failure both tables get their old values back and `newId` is not written.
StoreOutcome CEmployeeStore::StoreNewEmployee(CRecordTable* employee, CRecordTable* children,
                                              long long* newId) {
    return Guarded(m_errorText, StoreOutcome::AppendFailed, [&]() -> StoreOutcome {
        Begin();
        if (!employee)
            return StoreOutcome::AppendFailed;
        const RowsBefore employeeBefore(employee), childrenBefore(children);
        const auto fail = [&](StoreOutcome outcome) {
            employeeBefore.Restore(employee);
            childrenBefore.Restore(children); // their ID_Aangever may name the rolled-back version
            return outcome;
        };
        long long id = 0;
        {
            Transaction transaction(*this);
            if (!transaction.Begun())
                return fail(StoreOutcome::AppendFailed);
            if (!Step())
                return fail(StoreOutcome::AppendFailed);
            if (!m_main.AddRecord(employee)) {
                m_errorText = ErrorOf(m_main);
                return fail(StoreOutcome::AppendFailed);
            }
            // The ID exists only after the append, and AddRecord has read it back into row 0.
            // Without it the children could not be tied to the version, so the append is given up.
            if (!ReadId(*employee, &id)) {
                m_errorText.SetString(dbmsg::IdMissing);
                return fail(StoreOutcome::AppendFailed);
            }
            if (!SaveChildrenSteps(id, children) || !transaction.Commit())
                return fail(StoreOutcome::AppendFailed);
        }
        if (newId)
            *newId = id;
        return StoreOutcome::Ok;
    });
}

// Appends `next` as the new current version with its children, then marks `previous` as history,
// all in one transaction. With two children and none stored yet under the new ID the steps are 1
// for the append, 2 to 4 for the children, 5 for the search, 6 for the update and 7 for the
// commit. The outcome tells which part failed.
StoreOutcome CEmployeeStore::StoreMutation(CRecordTable* previous, CRecordTable* next,
                                           CRecordTable* nextChildren) {
    return Guarded(m_errorText, StoreOutcome::AppendFailed, [&]() -> StoreOutcome {
        Begin();
        if (!previous || !next)
            return StoreOutcome::AppendFailed;
        const RowsBefore previousBefore(previous), nextBefore(next), childrenBefore(nextChildren);
        const auto fail = [&](StoreOutcome outcome) {
            previousBefore.Restore(previous);
            nextBefore.Restore(next);
            childrenBefore.Restore(
                nextChildren); // their ID_Aangever may name the rolled-back version
            return outcome;
        };

        Transaction transaction(*this);
        if (!transaction.Begun())
            return fail(StoreOutcome::AppendFailed);
        if (!Step())
            return fail(StoreOutcome::AppendFailed);
        if (!m_main.AddRecord(next)) {
            m_errorText = ErrorOf(m_main);
            return fail(StoreOutcome::AppendFailed);
        }
        long long newId = 0;
        if (!ReadId(*next, &newId)) {
            m_errorText.SetString(dbmsg::IdMissing);
            return fail(StoreOutcome::AppendFailed);
        }
        // The children go to the new version only; those of the previous version stay stored under
        // its own ID.
        if (!SaveChildrenSteps(newId, nextChildren))
            return fail(StoreOutcome::AppendFailed);

        // Set in the caller's table first, because UpdateRecord writes row 0 of that table.
        if (previous->GetColumnIndex(col::Historie) < 0 ||
            !previous->SetValue(0, col::Historie, CUnicodeString("Ja"))) {
            m_errorText.SetString(dbmsg::HistorieMissing);
            return fail(StoreOutcome::UpdateFailed);
        }
        long long previousId = 0;
        if (!ReadId(*previous, &previousId))
            return fail(StoreOutcome::PreviousNotFound);
        // The criteria is made from the number, never from the caller's text.
        const std::string criteria = std::string(col::ID) + " = " + std::to_string(previousId);
        if (!Step())
            return fail(StoreOutcome::PreviousNotFound);
        // AddRecord has requeried the main recordset and so moved its position. UpdateRecord
        // writes to the current record, so the previous version must be made current again right
        // before it; otherwise another employee's record would be overwritten.
        if (!m_main.Find(criteria.c_str())) {
            m_errorText = ErrorOf(m_main);
            return fail(StoreOutcome::PreviousNotFound);
        }
        if (!Step())
            return fail(StoreOutcome::UpdateFailed);
        if (!m_main.UpdateRecord(previous)) {
            m_errorText = ErrorOf(m_main);
            return fail(StoreOutcome::UpdateFailed);
        }
        if (!transaction.Commit())
            return fail(StoreOutcome::UpdateFailed);
        return StoreOutcome::Ok;
    });
}

namespace {

// The default takes AppendFailed, the one other outcome that StoreNewEmployee and StoreMutation
// return.
ImportStoreOutcome ToImportOutcome(StoreOutcome outcome) {
    switch (outcome) {
    case StoreOutcome::Ok:
        return ImportStoreOutcome::Ok;
    case StoreOutcome::PreviousNotFound:
        return ImportStoreOutcome::PreviousNotFound;
    case StoreOutcome::UpdateFailed:
        return ImportStoreOutcome::UpdateFailed;
    default:
        return ImportStoreOutcome::AppendFailed;
    }
}

// The number and "Historie" "Nee" in row 0 of a received employee.
bool MarkImportedVersion(CRecordTable* imported, long long number) {
    CUnicodeString text;
    text.SetString(std::to_string(number).c_str());
    return imported->SetValue(0, col::IdAangever, text) &&
           imported->SetValue(0, col::Historie, CUnicodeString("Nee"));
}

} // namespace

ImportStoreOutcome CEmployeeStore::StoreImportedEmployee(CRecordTable* imported,
                                                         CRecordTable* children, long long* newId) {
    return Guarded(m_errorText, ImportStoreOutcome::AppendFailed, [&]() -> ImportStoreOutcome {
        Begin();
        if (!imported || !imported->RowAt(0))
            return ImportStoreOutcome::ValuesUnreadable;
        // The highest number itself, without the record-count fall-back of a new employee
        // made by hand: a number that might be in use is never given out.
        unsigned largest = 0;
        if (!m_main.GetMaxValue(col::IdAangever, &largest)) {
            m_errorText = ErrorOf(m_main);
            return ImportStoreOutcome::NumberNotFound;
        }
        const CRecordTable before(*imported);
        // Widened before adding: with a 32-bit unsigned the largest value 4294967295 gives
        // 4294967296 instead of wrapping to 0.
        if (!MarkImportedVersion(imported, static_cast<long long>(largest) + 1)) {
            imported->Copy(&before);
            return ImportStoreOutcome::ValuesUnreadable;
        }
        const StoreOutcome outcome = StoreNewEmployee(imported, children, newId);
        // StoreNewEmployee restores the row as it was handed over, which already has the new
        // number and Historie in it. This copy undoes those two as well.
        if (outcome != StoreOutcome::Ok)
            imported->Copy(&before);
        return ToImportOutcome(outcome);
    });
}

ImportStoreOutcome CEmployeeStore::StoreImportedMutation(long long storedId, long long storedNumber,
                                                         CRecordTable* imported,
                                                         CRecordTable* children, long long* newId) {
    return Guarded(m_errorText, ImportStoreOutcome::AppendFailed, [&]() -> ImportStoreOutcome {
        Begin();
        if (!imported || !imported->RowAt(0))
            return ImportStoreOutcome::ValuesUnreadable;
        // The stored version as it is now, read before anything is written.
        const std::string criteria = std::string(col::ID) + " = " + std::to_string(storedId);
        // Makes the stored version current so that it can be read. StoreMutation searches for it
        // again, since its append moves the position.
        if (!m_main.Find(criteria.c_str())) {
            m_errorText = ErrorOf(m_main);
            return ImportStoreOutcome::PreviousNotFound;
        }
        CRecordTable previous;
        if (!m_main.ReadCurrentRecord(&previous)) {
            m_errorText = ErrorOf(m_main);
            return ImportStoreOutcome::PreviousUnreadable;
        }
        const CRecordTable before(*imported);
        // The import keeps the number of the stored employee, which makes it a further version of
        // that employee and not a new one.
        if (!MarkImportedVersion(imported, storedNumber)) {
            imported->Copy(&before);
            return ImportStoreOutcome::ValuesUnreadable;
        }
        // Appending the import, its children and marking the stored version as history are
        // one transaction: a failure at any step leaves one current version, unchanged.
        const StoreOutcome outcome = StoreMutation(&previous, imported, children);
        if (outcome != StoreOutcome::Ok) {
            imported->Copy(&before);
            return ToImportOutcome(outcome);
        }
        // The transaction is already committed here, so an unreadable ID gives 0 and does not turn
        // the result into a failure.
        if (newId && !ReadId(*imported, newId))
            *newId = 0;
        return ImportStoreOutcome::Ok;
    });
}

// Deletes the versions that have this employee number, each after its children, in one
// transaction. A number without versions is no error: nothing is deleted and the result is Ok.
StoreOutcome CEmployeeStore::DeleteEmployee(const CUnicodeString& employeeNumber) {
    return Guarded(m_errorText, StoreOutcome::DeleteFailed, [&]() -> StoreOutcome {
        Begin();
        long long number = 0;
        if (!ParseRecordNumber(employeeNumber, &number)) {
            m_errorText.SetString(dbmsg::BadNumber);
            m_errorText.ConcatenateString(employeeNumber);
            return StoreOutcome::DeleteFailed;
        }
        {
            Transaction transaction(*this);
            if (!transaction.Begun())
                return StoreOutcome::DeleteFailed;
            CDbRecordset versions;
            versions.SetConnection(m_connection.GetConnection());
            if (!Step())
                return StoreOutcome::DeleteFailed;
            if (!versions.Open(VersionsQuery(), {DbValue::Int(vt::I8, number)})) {
                m_errorText = ErrorOf(versions);
                return StoreOutcome::DeleteFailed;
            }
            // `noChildren` stays empty, which makes SaveChildrenSteps delete the stored children
            // and append nothing.
            CRecordTable version, noChildren;
            while (versions.GetRecordCount() > 0) {
                long long id = 0;
                // The ID has to be read before the version is deleted, as it is the key to the
                // children. Position 0 is the next version each time, because deleting closes the
                // gap.
                if (!versions.ReadRecordAt(0, &version) || !ReadId(version, &id)) {
                    m_errorText = ErrorOf(versions);
                    if (m_errorText.IsEmpty())
                        m_errorText.SetString(dbmsg::IdMissing);
                    return StoreOutcome::DeleteFailed;
                }
                if (!SaveChildrenSteps(id, &noChildren))
                    return StoreOutcome::DeleteFailed;
                if (!Step())
                    return StoreOutcome::DeleteFailed;
                if (!versions.DeleteRecordAt(0)) {
                    m_errorText = ErrorOf(versions);
                    return StoreOutcome::DeleteFailed;
                }
            }
            versions.Close();
            if (!transaction.Commit())
                return StoreOutcome::DeleteFailed;
        }
        // The rows were deleted through another recordset, so the main one still keeps them until
        // it runs its statement again. This waits for the commit, so that m_refresh meets the
        // final state.
        m_main.Requery();
        if (m_refresh)
            m_refresh();
        return StoreOutcome::Ok;
    });
}

// Deletes one version through the caller's recordset, along with its children. `found` is set
// before the delete is tried, so true together with DeleteFailed means that the version was there
// and the deletion did not go through. Unlike DeleteEmployee, this neither requeries the main
// recordset nor calls m_refresh.
StoreOutcome CEmployeeStore::DeleteVersion(CDbRecordset* versions, long long versionId,
                                           bool* found) {
    return Guarded(m_errorText, StoreOutcome::DeleteFailed, [&]() -> StoreOutcome {
        Begin();
        if (found)
            *found = false;
        if (!versions || !versions->IsOpen()) {
            m_errorText.SetString(dbmsg::NotOpen);
            return StoreOutcome::DeleteFailed;
        }
        // The criteria is made from the number, never from a text of the list.
        const std::string criteria = std::string(col::ID) + " = " + std::to_string(versionId);
        // Returns before a transaction is begun, so a version already gone costs no write and
        // `found` stays false.
        if (!versions->Find(criteria.c_str()))
            return StoreOutcome::Ok; // not (or no longer) there: passed over
        if (found)
            *found = true;
        Transaction transaction(*this);
        if (!transaction.Begun())
            return StoreOutcome::DeleteFailed;
        if (!Step())
            return StoreOutcome::DeleteFailed;
        // Works on the record that Find made current; nothing between the two may move the
        // position of `versions`.
        if (!versions->DeleteCurrentRecord()) {
            m_errorText = ErrorOf(*versions);
            return StoreOutcome::DeleteFailed;
        }
        CRecordTable noChildren;
        if (!SaveChildrenSteps(versionId, &noChildren) || !transaction.Commit())
            return StoreOutcome::DeleteFailed;
        return StoreOutcome::Ok;
    });
}

} // namespace velmora
