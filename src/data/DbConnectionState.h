// What a CDbConnection shares with the recordsets opened on it. Internal to the database
// layer.
#pragma once

#include "DbConnection.h"
#include "platform/sqlcipher/SqlCipher.h"
#include "posix/FileLock.h"
#include "support/AnsiCodePage.h"
#include "support/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

// The component error of an operation that failed outside the database (see Guarded).
void ComponentFailure(CUnicodeString& errorText, unsigned long code, std::string_view meaning,
                      std::string_view description) noexcept;

struct DbConnectionState {
    SqlDatabase db;
    // Exclusive use for as long as the connection is open, also when the database's own
    // record locks are dropped because some other descriptor of the file was closed.
    FileLock hold;
    std::string path; // UTF-8
    int transactionDepth = 0;
    // Changes whenever the database may hold something else than the recordsets were told
    // about (a rollback, a close): each recordset compares it with the value of its last read.
    std::uint64_t generation = 1;

    ~DbConnectionState() { Close(); }

    bool IsOpen() const { return db.IsOpen(); }

    // A prepared statement for `sql`, reset and with no bindings; null on an error (see
    // db.LastStatus()). Valid until the next call.
    SqlStatement* Statement(const std::string& sql);

    void Close();

    // The readable description of the connection's last error, one line ending in "\n"
    // ("Database error" when SQLite gives nothing better).
    CUnicodeString ErrorText() const;

private:
    std::unordered_map<std::string, std::unique_ptr<SqlStatement>> m_statements;
};

// What the last error of `db` means for the user, about the database file at `path` (UTF-8),
// without a line end: "Database error" and SQLite's own text when nothing better is known.
std::string DatabaseStatusMessage(const SqlDatabase& db, const std::string& path);

// The key SQLCipher gets for a password: 64 hexadecimal digits are already a random key and
// go as the raw key "x'...'" (no password derivation at every open); any other password is a
// passphrase. UTF-8.
std::string CipherKey(std::u16string_view password);

// Overwrites a copy of a secret before its memory is given back.
void Wipe(std::string& secret);
void Wipe(std::u16string& secret);

// Runs `body`, which may run out of memory or meet a refused text length: the operations of
// the database layer never throw, they fail with a component error in `errorText`.
template <typename Result, typename Body>
Result Guarded(CUnicodeString& errorText, Result failed, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ComponentFailure(errorText, 0x8007000EUL, "Not enough memory resources are available.",
                         "The operation ran out of memory.");
    } catch (const CUnicodeStringException& exception) {
        ComponentFailure(errorText, 0x80004005UL, "The operation failed",
                         WideToUtf8(exception.GetMessage()));
    } catch (...) {
        ComponentFailure(errorText, 0x8000FFFFUL, "Catastrophic failure", "");
    }
    return failed;
}

// A text as SQLite stores it: passed through Windows-1252 (the system's 8-bit code page),
// then UTF-8.
std::string ToDbText(std::u16string_view text);
inline std::string ToDbText(const CUnicodeString& text) {
    return ToDbText(text.View());
}
// A stored text back, through Windows-1252 again as every value the system reads.
std::u16string FromDbText(std::string_view utf8);
void AppendDbText(std::string_view utf8, std::u16string* text);

} // namespace velmora
