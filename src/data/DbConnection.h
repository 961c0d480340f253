// The one connection to the encrypted employee database. Every value crosses the database
// layer as text; no operation throws: each reports success and keeps a readable error text.
#pragma once

#include "support/UnicodeString.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// The shared state behind a connection: the open file, its prepared statements and its
// transaction level. A CDbConnection and every CDbRecordset on it hold one reference each.
struct DbConnectionState;
using DbConnectionRef = std::shared_ptr<DbConnectionState>;

// "Data Source=<path>; Database Password=<password>;" with each value quoted when it holds a
// character that would end it (";" or a quote, or blanks at either end).
CUnicodeString MakeConnectionString(const CUnicodeString& path, const CUnicodeString& password);

// Appends the lines of a component error (a failure outside any database connection) to
// `text`: "Error", "  Code = %08lx", "  Code meaning = ", "  Source = ", "  Description = ",
// each ending in "\n" and cut to 199 characters, line break included.
void AppendComponentError(CUnicodeString* text, unsigned long code, std::string_view meaning,
                          std::string_view source, std::string_view description);

// The page cache every connection of the program sets: up to 2 MiB of decrypted pages. The
// full read of the register scans the table, which decrypts each page once whatever the cache
// holds, and the recordset keeps and sorts the rows itself: a cache the size of the table would
// only hold a second copy of the register while it is read. 2 MiB holds the index pages of the
// lookups by number. (The benchmarks' anchors set the same.)
inline constexpr char kPageCacheStatement[] = "PRAGMA cache_size = -2048";

class CDbConnection {
public:
    CDbConnection();
    ~CDbConnection();
    CDbConnection(const CDbConnection&) = delete;
    CDbConnection& operator=(const CDbConnection&) = delete;

    // Opens the database named by the connection string ("Data Source=...; Database
    // Password=...;", key names in any case, values optionally quoted with ' or ") for this
    // program's exclusive use: the lock is taken at once and held until Close, so a second
    // program (or a second copy of this one) fails to open the file. A missing file is never
    // created. A password of 64 hexadecimal digits is the raw key, any other a passphrase; a
    // non-empty `password` argument stands in when the string gives none. The user name is
    // not used. Calls Close first; false without a connection string.
    bool Open(const CUnicodeString* user, const CUnicodeString* password,
              const CUnicodeString* connectionString);
    bool Open(const CUnicodeString& connectionString) {
        return Open(nullptr, nullptr, &connectionString);
    }
    // Ends an open transaction (rolled back), releases the lock and closes the file. True
    // also when nothing was open.
    bool Close();
    bool IsOpen() const;

    // A new reference to the connection for CDbRecordset::SetConnection (null if none).
    DbConnectionRef GetConnection() const { return m_state; }
    const CUnicodeString& GetErrorText() const { return m_errorText; }

    // Transactions nest: the outermost level is the real transaction, inner levels are
    // savepoints. Rolling back a level undoes everything since its Begin and makes every
    // recordset on this connection read the database again at its next access.
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    int GetTransactionDepth() const;

    // Gives back the memory of the decrypted pages the connection keeps (they are read again
    // when needed): once a large result is held in memory, its pages need not be. False when
    // nothing is open.
    bool ReleaseCachedPages();

    // The file opened last (UTF-8), empty before the first successful Open.
    const std::string& GetDatabasePath() const { return m_path; }

private:
    bool Fail(const std::string& description); // UTF-8
    bool FailFromDatabase();

    CUnicodeString m_errorText;
    DbConnectionRef m_state;
    std::string m_path;
};

} // namespace velmora
