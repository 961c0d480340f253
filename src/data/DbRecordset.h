// One SELECT on a CDbConnection. The statement runs at Open and its result is kept in
// memory in order, so reading a record by position costs O(1); changes go to the statement's
// table by row id with bound parameters, after which the result is brought up to date as if
// the statement had run again. Values cross as text (VariantToText / TextToValue).
#pragma once

#include "DbConnection.h"
#include "DbValue.h"
#include "RecordRow.h"
#include "RecordTable.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

struct DbRecordsetResult; // the kept result and what is known about the statement

class CDbRecordset {
public:
    CDbRecordset();
    ~CDbRecordset();
    CDbRecordset(const CDbRecordset&) = delete;
    CDbRecordset& operator=(const CDbRecordset&) = delete;

    // Keeps one reference to the connection. True.
    bool SetConnection(DbConnectionRef connection);

    // Runs `sql` (a SELECT) and keeps its result; the position is the first record. False
    // without a statement or a connection (the error text is then left as it was) and on a
    // database error. `parameters` are bound to "?" / "?N" in order: statements built from
    // values never paste them into the SQL text.
    bool Open(const CUnicodeString& sql);
    bool Open(const CUnicodeString& sql, std::vector<DbValue> parameters);
    // Always true.
    bool Close();
    bool IsOpen() const;

    // The number of records; leaves the position past the end. 0 on an error.
    int GetRecordCount();
    // The field names in field order, as delivered.
    bool GetFieldNames(CUnicodeStringArray* names);
    // Columns := field names, no shown columns, one row per record.
    bool ReadAll(CRecordTable* table);
    // One row of the current record; without a current record the table stays as it was.
    bool ReadCurrentRecord(CRecordTable* table);
    // True when a record exists at `position` (0-based); it is then the current record.
    bool MoveTo(int position);
    // MoveTo + ReadCurrentRecord; a position without a record leaves the table as it was and
    // gives true.
    bool ReadRecordAt(int position, CRecordTable* table);
    // Every record, as ReadRecordAt reads them one by one, without a table for each: `columns`
    // gets the field names (trimmed), `rows` the values of each record in order, each list
    // compact (CUnicodeStringArray::Compact). Position: past the end.
    bool ReadRecords(CUnicodeStringArray* columns, std::vector<CUnicodeStringArray>* rows);
    // The same records without making their texts: each row shares the values where this
    // recordset keeps them, and keeps them readable after the recordset has let go of them
    // (a change, a requery, Close).
    bool ReadRecords(CUnicodeStringArray* columns, std::vector<CRecordRow>* rows);
    // One comparison "Column op value" (op one of = <> < > <= >=; value a number or a text in
    // single or double quotes), evaluated over the kept result from the first record. True
    // when a matching record is now current; false past the end, and false with an error
    // text for a criteria that cannot be read or names no field.
    bool Find(const CUnicodeString& criteria);
    bool Find(const char* criteria);

    // Writes row 0 of `table` into the current record (fields matched to columns by name
    // without regard to case; the auto-increment field skipped; texts cut to the field's
    // defined size), then requeries. An unsupported declared type cancels the whole write.
    bool UpdateRecord(const CRecordTable* table);
    // Appends row 0 of `table` as a new record, reads the stored record back into row 0 (so
    // the caller learns the new ID), then requeries.
    bool AddRecord(CRecordTable* table);
    bool DeleteCurrentRecord();
    bool DeleteRecordAt(int position);
    // Runs the statement again (at the next access at the latest); position as after Open.
    bool Requery();

    // The largest value of `column` over all records read as an unsigned decimal number
    // (text without leading digits counts 0); 0 and true for no records. Position: past the end.
    bool GetMaxValue(const CUnicodeString& column, unsigned* value);
    bool GetMaxValue(const char* column, unsigned* value);

    const CUnicodeString& GetErrorText() const { return m_errorText; }

    // The current position, or -1 when there is no current record.
    int GetPosition() const;

private:
    bool Fail(const CUnicodeString& description);
    bool Fail(const char* description);
    bool FailFromDatabase();
    bool Usable();     // open, connected, and the kept result up to date
    bool Writable();   // Usable, and on a statement whose changes can go to its table
    bool ReadFields(); // the fields of the statement's result, before it runs
    bool Load();       // runs the statement and keeps its result
    // The common part of ReadRecords: the columns, then `fill` makes *rows from the kept rows.
    template <typename Row, typename Fill>
    bool ReadEveryRecord(CUnicodeStringArray* columns, std::vector<Row>* rows, Fill&& fill);
    bool Refetch(std::int64_t rowid);
    bool WriteRow(const CRecordTable* table, bool append, std::int64_t* rowid);
    bool ReadBack(std::int64_t rowid, CRecordTable* table);
    void RemoveKept(std::int64_t rowid);

    CUnicodeString m_errorText;
    DbConnectionRef m_connection;
    std::unique_ptr<DbRecordsetResult> m_result;
};

} // namespace velmora
