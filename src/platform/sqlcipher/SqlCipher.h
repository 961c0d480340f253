// The one place that talks to SQLCipher's C API: an encrypted SQLite database file and the
// prepared statements run on it. Everything above this layer sees only these two classes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// What a call of the C API came to, reduced to what the layers above distinguish.
enum class SqlStatus {
    Ok,
    Row,          // a statement step delivered a row
    Done,         // a statement step ran to its end
    Busy,         // another connection holds the file (or a lock could not be taken)
    NotADatabase, // wrong key, or the file is no (encrypted) database
    CantOpen,     // the file cannot be opened
    Constraint,   // a constraint (NOT NULL, UNIQUE, ...) refused a write
    ReadOnly,     // the file or the connection is read-only
    Error,        // anything else
};

// The storage class of a column value as SQLite reports it.
enum class SqlType { Integer, Real, Text, Blob, Null };

// What the schema says about one column of a table.
struct SqlColumnInfo {
    std::string declaredType; // as written in CREATE TABLE, e.g. "VARCHAR(100)"
    std::string collation;    // "BINARY" unless the column names another
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
};

class SqlStatement {
public:
    SqlStatement() = default;
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;

    bool IsValid() const { return m_stmt != nullptr; }
    void Finalize();

    // Parameters are numbered from 1, as in SQL ("?1").
    int ParameterCount() const;
    bool BindInt64(int index, std::int64_t value);
    bool BindDouble(int index, double value);
    bool BindText(int index, std::string_view utf8);
    bool BindBlob(int index, std::string_view bytes);
    bool BindNull(int index);
    void ClearBindings();

    SqlStatus Step();
    // Ready to run again with the same or new bindings.
    void Reset();

    // Columns of the current row, numbered from 0.
    int ColumnCount() const;
    const char* ColumnName(int column) const;
    const char* DeclaredType(int column) const; // null for an expression
    const char* TableName(int column) const;    // null for an expression
    const char* OriginName(int column) const;   // the table column it comes from, or null
    SqlType ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string_view ColumnText(int column) const; // UTF-8
    std::string_view ColumnBlob(int column) const;

private:
    friend class SqlDatabase;
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

class SqlDatabase {
public:
    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens the file at `utf8Path`. Without `create` a missing file is an error (CantOpen) and
    // is not created. SQLCipher's own logging is switched off before anything else runs.
    SqlStatus Open(const std::string& utf8Path, bool create, bool readOnly = false);
    // Sets the key of the main database: a text "x'<64 hex digits>'" is a raw key, any other
    // text a passphrase. The key bytes are not kept here.
    SqlStatus SetKey(std::string_view key);
    // Closes the file. Owners finalize their statements first: one left over keeps the file
    // (and its lock) open until it is finalized.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Runs statements that deliver no rows (and takes no parameters).
    SqlStatus Execute(const char* sql);
    SqlStatus Prepare(std::string_view sql, SqlStatement* statement);

    // Column facts from the schema; false when the table or column does not exist.
    bool ColumnMetadata(const char* table, const char* column, SqlColumnInfo* info);

    std::int64_t LastInsertRowId() const;
    int Changes() const;
    bool InTransaction() const;
    void SetBusyTimeout(int milliseconds);

    // The last error of this connection, in SQLite's words (never holds a key: keys are
    // passed out of band, never as SQL text).
    SqlStatus LastStatus() const { return m_lastStatus; }
    std::string LastMessage() const;

private:
    SqlStatus Remember(int code);

    sqlite3* m_db = nullptr;
    SqlStatus m_lastStatus = SqlStatus::Ok;
    std::string m_openMessage; // the reason when there is no handle to ask
};

// True when `key` has the raw-key form "x'...'" with 64 hexadecimal digits.
bool IsRawKeyForm(std::string_view key);

} // namespace velmora
