/*
 * Wraps a SQLite connection and its prepared statements in two owning classes and reduces SQLite's
 * result codes to SqlStatus. The order of use is Open, SetKey for an encrypted file, then Execute
 * or Prepare; a prepared statement is bound, stepped until Done and reset to run again.
 * SqlDatabase keeps the status of its own calls through Remember, while a statement's Step hands
 * its status to the caller alone. Without a handle the methods return an error, zero, null or an
 * empty value instead of calling SQLite.
 */
#include "SqlCipher.h"

// Must stand before the include: sqlite3.h declares sqlite3_key_v2 only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace velmora {
namespace {

// Open asks for extended result codes, which keep the primary code in their low byte.
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY, so it becomes Busy like the plain
// code.
SqlStatus StatusOf(int code) {
    switch (code & 0xff) {
    case SQLITE_OK:
        return SqlStatus::Ok;
    case SQLITE_ROW:
        return SqlStatus::Row;
    case SQLITE_DONE:
        return SqlStatus::Done;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqlStatus::Busy;
    case SQLITE_NOTADB:
        return SqlStatus::NotADatabase;
    case SQLITE_CANTOPEN:
        return SqlStatus::CantOpen;
    case SQLITE_CONSTRAINT:
        return SqlStatus::Constraint;
    case SQLITE_READONLY:
        return SqlStatus::ReadOnly;
    default:
        return SqlStatus::Error;
    }
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// SQLCipher's log goes to the standard error stream unless told otherwise; a message about a
// failed key check must never reach anyone's terminal or log.
void SilenceCipherLog(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr);
}

} // namespace

// The length is x, a quote, 64 digits and a quote: 1 + 1 + 64 + 1 = 67. It is tested first, so the
// fixed positions after it are within the text; the digits are at 2 to 65.
bool IsRawKeyForm(std::string_view key) {
    if (key.size() != 67 || (key[0] != 'x' && key[0] != 'X') || key[1] != '\'' || key[66] != '\'')
        return false;
    for (std::size_t i = 2; i < 66; ++i) {
        if (!IsHex(key[i]))
            return false;
    }
    return true;
}

// ---- SqlStatement ----

SqlStatement::~SqlStatement() {
    Finalize();
}

// The source is emptied, so that only one of the two objects finalizes the handle.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept : m_stmt(other.m_stmt), m_db(other.m_db) {
    other.m_stmt = nullptr;
    other.m_db = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    // Moving an object onto itself would otherwise finalize the statement it is about to keep.
    if (this != &other) {
        Finalize();
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        other.m_stmt = nullptr;
        other.m_db = nullptr;
    }
    return *this;
}

// May be called repeatedly, as the handle is null afterwards. The result of sqlite3_finalize is
// dropped because it only repeats the error of the last step.
void SqlStatement::Finalize() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_db = nullptr;
}

int SqlStatement::ParameterCount() const {
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

// Like the other binds, fails for an index outside 1 to ParameterCount(), and on a statement that
// has been stepped and not yet Reset.
bool SqlStatement::BindInt64(int index, std::int64_t value) {
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool SqlStatement::BindDouble(int index, double value) {
    return m_stmt && sqlite3_bind_double(m_stmt, index, value) == SQLITE_OK;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view need not live until
// Step. The length is passed along, so no closing zero is needed.
bool SqlStatement::BindText(int index, std::string_view utf8) {
    return m_stmt && sqlite3_bind_text64(m_stmt, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8) == SQLITE_OK;
}

bool SqlStatement::BindBlob(int index, std::string_view bytes) {
    return m_stmt && sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(),
                                         SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqlStatement::BindNull(int index) {
    return m_stmt && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

// Sets the parameters back to NULL; Reset alone leaves the old values bound.
void SqlStatement::ClearBindings() {
    if (m_stmt)
        sqlite3_clear_bindings(m_stmt);
}

SqlStatus SqlStatement::Step() {
    if (!m_stmt)
        return SqlStatus::Error;
    return StatusOf(sqlite3_step(m_stmt));
}

void SqlStatement::Reset() {
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int SqlStatement::ColumnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

// The text belongs to the statement: copy it if it must outlive Finalize.
const char* SqlStatement::ColumnName(int column) const {
    return m_stmt ? sqlite3_column_name(m_stmt, column) : nullptr;
}

const char* SqlStatement::DeclaredType(int column) const {
    return m_stmt ? sqlite3_column_decltype(m_stmt, column) : nullptr;
}

// This and OriginName exist only in a SQLite built with SQLITE_ENABLE_COLUMN_METADATA. They look
// through aliases: for "SELECT a AS b FROM t" they give t and a, while ColumnName gives b.
const char* SqlStatement::TableName(int column) const {
    return m_stmt ? sqlite3_column_table_name(m_stmt, column) : nullptr;
}

const char* SqlStatement::OriginName(int column) const {
    return m_stmt ? sqlite3_column_origin_name(m_stmt, column) : nullptr;
}

// Ask for the type before reading the value: reading a number as text may convert it in place,
// after which SQLite no longer defines the type reported.
SqlType SqlStatement::ColumnType(int column) const {
    if (!m_stmt)
        return SqlType::Null;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return SqlType::Integer;
    case SQLITE_FLOAT:
        return SqlType::Real;
    case SQLITE_TEXT:
        return SqlType::Text;
    case SQLITE_BLOB:
        return SqlType::Blob;
    default:
        return SqlType::Null;
    }
}

std::int64_t SqlStatement::ColumnInt64(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double SqlStatement::ColumnDouble(int column) const {
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

std::string_view SqlStatement::ColumnText(int column) const {
    if (!m_stmt)
        return {};
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the UTF-8 form: the integer 120 becomes "120", 3 bytes. The view holds until
    // the next Step, Reset or Finalize, or another conversion of this column.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

std::string_view SqlStatement::ColumnBlob(int column) const {
    if (!m_stmt)
        return {};
    // SQLite returns null for a blob of length zero as well as for NULL, so both give an empty
    // view; ColumnType tells them apart.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    if (!data)
        return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

// ---- SqlDatabase ----

SqlDatabase::~SqlDatabase() {
    Close();
}

SqlStatus SqlDatabase::Remember(int code) {
    m_lastStatus = StatusOf(code);
    return m_lastStatus;
}

SqlStatus SqlDatabase::Open(const std::string& utf8Path, bool create, bool readOnly) {
    // An object can be opened again: the previous connection is given up first, even when the new
    // open then fails.
    Close();
    m_openMessage.clear();
    if (!create) {
        // SQLite would create a missing file even without SQLITE_OPEN_CREATE in some builds
        // (URI names, read-only fallbacks); the check makes "never creates" plain.
        struct stat info {};
        if (::stat(utf8Path.c_str(), &info) != 0) {
            m_openMessage = "unable to open database file";
            m_lastStatus = SqlStatus::CantOpen;
            return m_lastStatus;
        }
    }
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // readOnly wins over create: with both set, SQLite gets no create flag and a missing file
    // fails in sqlite3_open_v2.
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // NOMUTEX leaves out SQLite's own locking of the connection, so threads must not use it or its
    // statements at the same time.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed; the message is copied before that. Without a handle, as when memory ran out, the
        // general text for the code is used.
        m_openMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db)
            sqlite3_close_v2(db);
        return Remember(rc);
    }
    m_db = db;
    SilenceCipherLog(m_db);
    // A locked file is reported as Busy at once, until SetBusyTimeout allows a wait.
    sqlite3_busy_timeout(m_db, 0);
    return Remember(SQLITE_OK);
}

// Call it after Open and before anything reads the file. Ok does not prove the key right: a wrong
// one shows as NotADatabase at the first read.
SqlStatus SqlDatabase::SetKey(std::string_view key) {
    if (!m_db)
        return m_lastStatus = SqlStatus::Error;
    const int rc = sqlite3_key_v2(m_db, "main", key.data(), static_cast<int>(key.size()));
    // The first key of a process starts SQLCipher's codec, which sets its log level back to
    // the default: silenced again before the first page is read.
    SilenceCipherLog(m_db);
    return Remember(rc);
}

void SqlDatabase::Close() {
    // A statement that is still prepared keeps the file (and its lock) open until its owner
    // finalizes it: owners finalize theirs before closing.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The text may hold several statements; SQLite stops at the first that fails, and those before it
// stay done unless a transaction is rolled back.
SqlStatus SqlDatabase::Execute(const char* sql) {
    if (!m_db)
        return m_lastStatus = SqlStatus::Error;
    return Remember(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

SqlStatus SqlDatabase::Prepare(std::string_view sql, SqlStatement* statement) {
    if (!statement)
        return m_lastStatus = SqlStatus::Error;
    // The old statement goes first, so after a failure the caller holds an invalid statement and
    // cannot run the previous SQL by mistake.
    statement->Finalize();
    if (!m_db)
        return m_lastStatus = SqlStatus::Error;
    sqlite3_stmt* stmt = nullptr;
    // PERSISTENT tells SQLite the statement will be kept and reused. Only the first statement in
    // the text is compiled.
    const int rc = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt)
            sqlite3_finalize(stmt);
        return Remember(rc);
    }
    if (!stmt) // only white space or a comment
        return m_lastStatus = SqlStatus::Error;
    statement->m_stmt = stmt;
    statement->m_db = m_db;
    return Remember(SQLITE_OK);
}

// `info` is written only on success. The null database name makes SQLite search the attached
// databases too.
bool SqlDatabase::ColumnMetadata(const char* table, const char* column, SqlColumnInfo* info) {
    if (!m_db || !table || !column || !info)
        return false;
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoInc = 0;
    if (sqlite3_table_column_metadata(m_db, nullptr, table, column, &type, &collation, &notNull,
                                      &primaryKey, &autoInc) != SQLITE_OK)
        return false;
    // A column may be declared without a type, which SQLite reports as null.
    info->declaredType = type ? type : "";
    info->collation = collation ? collation : "BINARY";
    info->notNull = notNull != 0;
    info->primaryKey = primaryKey != 0;
    info->autoIncrement = autoInc != 0;
    return true;
}

std::int64_t SqlDatabase::LastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// Counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by triggers.
int SqlDatabase::Changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK. Some errors,
// such as a full disk, can roll back by themselves, so ask again after a failure.
bool SqlDatabase::InTransaction() const {
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void SqlDatabase::SetBusyTimeout(int milliseconds) {
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

std::string SqlDatabase::LastMessage() const {
    if (!m_db)
        return m_openMessage;
    // SQLite reuses this text at the next call on the connection, so it is returned as a copy.
    const char* message = sqlite3_errmsg(m_db);
    return message ? message : "";
}

} // namespace velmora
