/*
 * Opens an SQLCipher employee database for exclusive use and runs nested transactions on it, with
 * failures turned into readable text. Open parses the connection string, checks the file on disk,
 * takes the file lock, sets the key and proves it with a first read, and only then publishes the
 * DbConnectionState in m_state. That state is shared with recordsets, which compare its generation
 * counter to notice a rollback or a close. Statements are cached in the state and finalized before
 * the database closes. Values cross as UTF-8 reduced to what Windows-1252 can hold, and copies of
 * the password are wiped on the way.
 */
#include "DbConnection.h"

#include "DatabaseMessages.h"
#include "DbConnectionState.h"
#include "support/AnsiCodePage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora {
namespace {

// Whether the open database is an employee register: it holds the Werknemer or the Kinderen
// table (one of ours that has lost a table still opens, and its query then says what is
// wrong). Reading the schema is also the first read of the file, which tells a wrong key.
bool HasEmployeeTables(SqlDatabase& db, bool* ours) {
    // count(*) yields one row even when nothing matches, so a missing row means the read itself
    // failed. The result is false then and *ours stays untouched; a readable database of another
    // kind gives true with *ours false.
    SqlStatement query;
    if (db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                   "('Werknemer', 'Kinderen')",
                   &query) != SqlStatus::Ok ||
        query.Step() != SqlStatus::Row)
        return false;
    *ours = std::string_view(query.ColumnText(0)) != "0";
    return true;
}

// Number of distinct SQL texts kept prepared; the next new one empties the whole cache.
constexpr std::size_t kStatementCacheLimit = 64;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct ConnectionParts {
    std::u16string dataSource;
    std::u16string password;
    bool hasPassword = false;
};

// "key=value; key=value;": keys in any case, blanks around keys and values dropped, a value
// in single or double quotes kept as it stands (a doubled quote inside stands for one).
ConnectionParts ParseConnectionString(std::u16string_view text) {
    // Each pass handles one pair: i stands at the start of a key and ends up past the semicolon
    // that closes the value. Text without a further equals sign, such as blanks after the last
    // semicolon, ends the loop.
    ConnectionParts parts;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t equals = text.find(u'=', i);
        if (equals == std::u16string_view::npos)
            break;
        const std::u16string_view key = Trim(text.substr(i, equals - i));
        std::size_t j = equals + 1;
        while (j < text.size() && IsBlank(text[j]))
            ++j;
        std::u16string value;
        if (j < text.size() && (text[j] == u'\'' || text[j] == u'"')) {
            const char16_t quote = text[j++];
            while (j < text.size()) {
                if (text[j] == quote) {
                    // Two quotes in a row add one and reading goes on, so 'a''b' gives a'b. A
                    // single one closes the value.
                    if (j + 1 < text.size() && text[j + 1] == quote) {
                        value.push_back(quote);
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value.push_back(text[j++]);
            }
            // Whatever stands between the closing quote and the next semicolon is skipped. A quote
            // that is not closed takes the rest of the text as its value, semicolons included.
            const std::size_t semicolon = text.find(u';', j);
            i = semicolon == std::u16string_view::npos ? text.size() : semicolon + 1;
        } else {
            const std::size_t semicolon = text.find(u';', j);
            const std::size_t stop =
                semicolon == std::u16string_view::npos ? text.size() : semicolon;
            value.assign(Trim(text.substr(j, stop - j)));
            i = stop == text.size() ? stop : stop + 1;
        }
        if (CompareNoCaseAZ(key, u"Data Source") == 0) {
            parts.dataSource = std::move(value);
        } else if (CompareNoCaseAZ(key, u"Database Password") == 0 ||
                   CompareNoCaseAZ(key, u"Jet OLEDB:Database Password") == 0) {
            // A repeated password key replaces the earlier value, which is overwritten first.
            // hasPassword becomes true even for an empty value, and Open then ignores its password
            // argument.
            Wipe(parts.password);
            parts.password = std::move(value);
            parts.hasPassword = true;
        } else {
            Wipe(value);
        }
    }
    return parts;
}

bool NeedsQuotes(std::u16string_view value) {
    // An empty value can stand bare: the parser meets the semicolon at once and reads it back as
    // empty.
    if (value.empty())
        return false;
    // A quote matters only at the front, because the parser looks for one only at the first
    // character that is not blank. A value such as a"b goes out bare.
    if (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == u'\'' ||
        value.front() == u'"')
        return true;
    return value.find(u';') != std::u16string_view::npos;
}

void AppendValue(std::u16string& out, std::u16string_view value) {
    if (!NeedsQuotes(value)) {
        out.append(value);
        return;
    }
    out.push_back(u'"');
    // Only the double quote is doubled, as it is the one that wraps the value: a;"b becomes
    // "a;""b", which ParseConnectionString turns back into a;"b.
    for (char16_t c : value) {
        if (c == u'"')
            out.push_back(u'"');
        out.push_back(c);
    }
    out.push_back(u'"');
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

void Wipe(std::string& secret) {
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // not read again. The loop has to run before clear(), which sets the size to 0.
    volatile char* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

void Wipe(std::u16string& secret) {
    volatile char16_t* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

std::string CipherKey(std::u16string_view password) {
    // One character outside 0-9, a-f and A-F, or any other length, makes the password a
    // passphrase. A raw key comes out 67 characters long: x, a quote, the 64 digits and a quote.
    bool raw = password.size() == 64;
    for (char16_t c : password)
        raw = raw && IsHexDigit(c);
    return raw ? "x'" + WideToUtf8(password) + "'" : WideToUtf8(password);
}

void AppendComponentError(CUnicodeString* text, unsigned long code, std::string_view meaning,
                          std::string_view source, std::string_view description) {
    if (!text)
        return;
    // Each line as the 200-byte buffer of its 8-bit form holds it: 199 characters at most,
    // the line break included.
    const auto line = [text](std::string utf8) {
        std::u16string wide = Utf8ToWide(utf8);
        // 198 characters plus the line break appended below make the 199.
        if (wide.size() > 198)
            wide.resize(198);
        wide.push_back(u'\n');
        text->ConcatenateString(CUnicodeString(AnsiToWide(WideToAnsi(wide)).c_str()));
    };
    char number[16];
    std::snprintf(number, sizeof number, "%08lx", code);
    line("Error");
    line(std::string("  Code = ") + number);
    line("  Code meaning = " + std::string(meaning));
    line("  Source = " + std::string(source));
    line("  Description = " + std::string(description));
}

void ComponentFailure(CUnicodeString& errorText, unsigned long code, std::string_view meaning,
                      std::string_view description) noexcept {
    // Building the text allocates and may throw again, most likely when memory has just run out.
    // An exception leaving this noexcept function would end the program, so it stops here and
    // errorText keeps the lines it already got.
    try {
        AppendComponentError(&errorText, code, meaning, "Velmora database layer", description);
    } catch (...) {
        // Nothing more can be said when even the text cannot be made.
    }
}

// ---- shared state ----

SqlStatement* DbConnectionState::Statement(const std::string& sql) {
    // In SQLite a reset keeps the bound values, so a cached statement needs both calls before it
    // is as good as new.
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        found->second->Reset();
        found->second->ClearBindings();
        return found->second.get();
    }
    // The 65th distinct text finalizes all 64 held statements, which is why a pointer from an
    // earlier call must not be used after this one.
    if (m_statements.size() >= kStatementCacheLimit)
        m_statements.clear();
    auto statement = std::make_unique<SqlStatement>();
    // A statement that fails to prepare is not cached, so the next call with the same text tries
    // again.
    if (db.Prepare(sql, statement.get()) != SqlStatus::Ok)
        return nullptr;
    // Taken before the move: the map owns the statement from then on, but the object itself stays
    // at the same address.
    SqlStatement* raw = statement.get();
    m_statements.emplace(sql, std::move(statement));
    return raw;
}

// Runs from CDbConnection::Close and again from the destructor when the last reference goes, so it
// has to work on a state that is already closed. The file lock is released after the database is
// closed, the reverse of the order in Open, so it covers the whole time the file is in use.
void DbConnectionState::Close() {
    m_statements.clear(); // finalized before the file is closed, so the lock goes with it
    if (db.IsOpen() && db.InTransaction())
        db.Execute("ROLLBACK");
    db.Close();
    hold.Release();
    transactionDepth = 0;
    ++generation;
}

std::string DatabaseStatusMessage(const SqlDatabase& db, const std::string& path) {
    // Reads the status of the latest operation on db, so it must be called before anything else
    // runs there.
    switch (db.LastStatus()) {
    case SqlStatus::Busy:
        return dbmsg::FileInUse + path;
    case SqlStatus::NotADatabase:
        return dbmsg::WrongKey + path;
    case SqlStatus::CantOpen:
        return dbmsg::CannotOpen + path;
    case SqlStatus::ReadOnly:
        return dbmsg::ReadOnly + path;
    default: {
        std::string message = dbmsg::DatabaseError;
        // "not an error" is SQLite's text for a success status and would only confuse under an
        // error heading.
        if (const std::string own = db.LastMessage(); !own.empty() && own != "not an error")
            message += "\n" + own;
        return message;
    }
    }
}

CUnicodeString DbConnectionState::ErrorText() const {
    CUnicodeString text = CUnicodeString::FromUtf8(DatabaseStatusMessage(db, path));
    text.ConcatenateString(u"\n");
    return text;
}

std::string ToDbText(std::u16string_view text) {
    return SurvivesAnsi(text) ? WideToUtf8(text) : WideToUtf8(ThroughAnsi(text));
}

std::u16string FromDbText(std::string_view utf8) {
    std::u16string text;
    // Each step of the decoding takes at least one byte and adds one character, so the byte count
    // is an upper bound and the text does not grow again.
    text.reserve(utf8.size());
    AppendDbText(utf8, &text);
    return text;
}

void AppendDbText(std::string_view utf8, std::u16string* out) {
    // One pass: each character as Windows-1252 has it ('?' where it has none). Every value of
    // every record comes through here.
    std::u16string& text = *out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            text.push_back(b);
            ++i;
            continue;
        }
        // The first byte tells the length of the sequence, and its remaining low bits start the
        // code point. A continuation byte in this place (0x80 to 0xBF) gets length 1 and ends as
        // '?'.
        int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
        int used = 1;
        // The euro sign, E2 82 AC, starts with c = 0x02, then becomes 0x82 and then 0x20AC. The
        // loop stops at a byte that does not continue the sequence and leaves it for the next
        // round: E2 41 gives '?' and then 'A'.
        while (used < length && i + used < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + used]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + used]) & 0x3F);
            ++used;
        }
        i += used;
        // A code point above 0xFFFF does not fit one char16_t and has no place in Windows-1252, so
        // all four bytes together become a single '?'.
        if (length == 1 || used < length || c > 0xFFFF) {
            text.push_back(u'?');
            continue;
        }
        text.push_back(AnsiCharToWide(WideCharToAnsi(static_cast<char16_t>(c))));
    }
}

// The path /srv/p.db with the password a;b gives: Data Source=/srv/p.db; Database Password="a;b";
// The password key is written even when the password is empty. The result holds the password in
// clear, so the caller should wipe or drop it soon.
CUnicodeString MakeConnectionString(const CUnicodeString& path, const CUnicodeString& password) {
    std::u16string text = u"Data Source=";
    AppendValue(text, path.View());
    text += u"; Database Password=";
    AppendValue(text, password.View());
    text += u";";
    CUnicodeString result;
    result.SetString(text);
    Wipe(text);
    return result;
}

// ---- CDbConnection ----

CDbConnection::CDbConnection() = default;

CDbConnection::~CDbConnection() {
    Close();
}

// Returns false so that callers can fail in one statement. A later success does not clear the
// text, so it is to be read right after a failure.
bool CDbConnection::Fail(const std::string& description) {
    m_errorText = CUnicodeString::FromUtf8(description);
    m_errorText.ConcatenateString(u"\n");
    return false;
}

bool CDbConnection::FailFromDatabase() {
    m_errorText = m_state ? m_state->ErrorText() : CUnicodeString(dbmsg::DatabaseError);
    return false;
}

bool CDbConnection::Open(const CUnicodeString* /*user*/, const CUnicodeString* password,
                         const CUnicodeString* connectionString) {
    return Guarded(m_errorText, false, [&]() -> bool {
        // The previous connection is gone even when the new open fails; m_path, however, keeps the
        // last file that did open.
        Close();
        if (!connectionString)
            return false;
        ConnectionParts parts = ParseConnectionString(connectionString->View());
        // The argument counts only when the string has no password key at all; "Database
        // Password=;" is enough to rule it out.
        if (!parts.hasPassword && password && !password->IsEmpty()) {
            parts.password.assign(password->View());
            parts.hasPassword = true;
        }
        const std::string path = WideToUtf8(parts.dataSource);
        if (path.empty()) {
            Wipe(parts.password);
            return Fail(dbmsg::NoDataSource);
        }

        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            Wipe(parts.password);
            return Fail(dbmsg::FileMissing + path);
        }
        if (!S_ISREG(info.st_mode)) {
            Wipe(parts.password);
            return Fail(dbmsg::FileNotRegular + path);
        }
        // An empty file is no database of ours; opening it would turn it into one.
        if (info.st_size == 0) {
            Wipe(parts.password);
            return Fail(dbmsg::FileEmpty + path);
        }

        auto state = std::make_shared<DbConnectionState>();
        state->path = path;
        std::string holdError;
        // The lock is taken before SQLite touches the file. From here on, an early return or an
        // exception destroys the local state, whose destructor closes the database and releases
        // the lock.
        switch (state->hold.Acquire(path, &holdError)) {
        case FileLock::Result::Held:
            break;
        case FileLock::Result::InUse:
            Wipe(parts.password);
            return Fail(dbmsg::FileInUse + path);
        case FileLock::Result::Failed:
            Wipe(parts.password);
            return Fail(dbmsg::CannotOpen + path);
        }
        bool ok = state->db.Open(path, /*create=*/false) == SqlStatus::Ok;
        // Without a password no key is set, and SQLCipher then reads the file as a plain SQLite
        // database. A key has to be set before the first read, and setting it does not yet show
        // whether it is right.
        if (ok && !parts.password.empty()) {
            std::string key = CipherKey(parts.password);
            ok = state->db.SetKey(key) == SqlStatus::Ok;
            Wipe(key);
        }
        Wipe(parts.password);
        // Exclusive use: the lock is taken now, by a write transaction, and kept until Close.
        // The first read of the file also tells a wrong key.
        ok = ok && state->db.Execute(kPageCacheStatement) == SqlStatus::Ok;
        // Has to come before the transaction: in this mode SQLite keeps its file lock after
        // COMMIT, where normal mode would let it go.
        ok = ok && state->db.Execute("PRAGMA locking_mode = EXCLUSIVE") == SqlStatus::Ok;
        ok = ok && state->db.Execute("BEGIN EXCLUSIVE") == SqlStatus::Ok;
        bool ours = false;
        ok = ok && HasEmployeeTables(state->db, &ours);
        ok = ok && state->db.Execute("COMMIT") == SqlStatus::Ok;
        if (!ok) {
            // The text is made before Close, whose ROLLBACK could replace the status it is built
            // from. Close also ends the transaction when a step after BEGIN failed.
            m_errorText = state->ErrorText();
            state->Close();
            return false;
        }
        if (!ours) {
            state->Close();
            return Fail(dbmsg::NotOurDatabase + path);
        }
        // Set only after every check has passed, so a failed open leaves the connection closed and
        // recordsets cannot get a half-opened state.
        m_state = std::move(state);
        m_path = path;
        return true;
    });
}

bool CDbConnection::Close() {
    if (!m_state)
        return true;
    // Closes the file even while recordsets still hold references to the state: they keep a valid
    // object, but find it closed and its generation changed. Dropping our reference alone would
    // leave the file open and locked until the last recordset went.
    m_state->Close();
    m_state.reset();
    return true;
}

bool CDbConnection::IsOpen() const {
    return m_state && m_state->IsOpen();
}

int CDbConnection::GetTransactionDepth() const {
    return m_state ? m_state->transactionDepth : 0;
}

bool CDbConnection::ReleaseCachedPages() {
    return IsOpen() && m_state->db.Execute("PRAGMA shrink_memory") == SqlStatus::Ok;
}

bool CDbConnection::BeginTransaction() {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!IsOpen())
            return Fail(dbmsg::NotConnected);
        // The savepoint name carries its level: velmora_1 opened outside a transaction starts the
        // real one, and velmora_2 nests inside it. The depth goes up only after success, so it
        // matches the savepoints that exist.
        const std::string sql =
            "SAVEPOINT velmora_" + std::to_string(m_state->transactionDepth + 1);
        if (m_state->db.Execute(sql.c_str()) != SqlStatus::Ok)
            return FailFromDatabase();
        ++m_state->transactionDepth;
        return true;
    });
}

bool CDbConnection::CommitTransaction() {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!IsOpen())
            return Fail(dbmsg::NotConnected);
        if (m_state->transactionDepth == 0)
            return Fail(dbmsg::TransactionMissing);
        // At depth 2 this releases velmora_2, whose changes merely join level 1 and can still be
        // rolled back with it. Releasing velmora_1 is what commits to the file.
        const std::string sql = "RELEASE velmora_" + std::to_string(m_state->transactionDepth);
        // A failed release leaves the level open, for the caller to roll back.
        if (m_state->db.Execute(sql.c_str()) != SqlStatus::Ok)
            return FailFromDatabase();
        --m_state->transactionDepth;
        return true;
    });
}

bool CDbConnection::RollbackTransaction() {
    return Guarded(m_errorText, false, [&]() -> bool {
        if (!IsOpen())
            return Fail(dbmsg::NotConnected);
        if (m_state->transactionDepth == 0)
            return Fail(dbmsg::TransactionMissing);
        const std::string name = "velmora_" + std::to_string(m_state->transactionDepth);
        // Raised before the attempt, so recordsets read again even when the rollback reports a
        // failure and the contents are uncertain.
        ++m_state->generation;
        // ROLLBACK TO undoes the changes but leaves the savepoint itself on SQLite's stack. The
        // RELEASE that follows removes it; without it the next BeginTransaction would open a
        // second savepoint of the same name.
        const bool rolledBack =
            m_state->db.Execute(("ROLLBACK TO " + name).c_str()) == SqlStatus::Ok;
        const bool released = m_state->db.Execute(("RELEASE " + name).c_str()) == SqlStatus::Ok;
        if (!rolledBack || !released) {
            // SQLite may have ended the whole transaction already (after an I/O error): then
            // every level is gone.
            if (!m_state->db.InTransaction())
                m_state->transactionDepth = 0;
            else
                --m_state->transactionDepth;
            return FailFromDatabase();
        }
        --m_state->transactionDepth;
        return true;
    });
}

} // namespace velmora
