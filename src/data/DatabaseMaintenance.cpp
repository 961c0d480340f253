#include "DatabaseMaintenance.h"

#include "DbConnection.h"
#include "DbConnectionState.h"
#include "EmployeeColumns.h"
#include "Schema.h"
#include "posix/FileIo.h"
#include "posix/FileLock.h"
#include "posix/Random.h"
#include "support/ResourceString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

std::function<bool(MaintenanceStep)>& Hook() {
    static std::function<bool(MaintenanceStep)> hook;
    return hook;
}

bool Allowed(MaintenanceStep step) {
    return !Hook() || Hook()(step);
}

void SetText(CUnicodeString* target, const std::string& utf8) {
    if (target)
        *target = CUnicodeString::FromUtf8(utf8);
}

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RemoveWithJournal(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
}

// Left-overs of a close procedure that was interrupted: temporary copies and backup names
// of this database (never the database or its backup).
void RemoveLeftovers(const std::string& databasePath) {
    const std::string folder = FolderOfPath(databasePath);
    const std::string base = BaseName(databasePath);
    const std::string copyPrefix = base + ".compact-";
    const std::string linkName = base + ".bak.new";
    for (const std::string& name : NamesInFolder(folder)) {
        if (name.starts_with(copyPrefix) || name == linkName)
            ::unlink((folder + "/" + name).c_str());
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool QueryCount(SqlDatabase& db, const std::string& sql, long long* count) {
    SqlStatement statement;
    if (db.Prepare(sql, &statement) != SqlStatus::Ok || statement.Step() != SqlStatus::Row)
        return false;
    *count = statement.ColumnInt64(0);
    return true;
}

// The tables of the attached copy hold as many rows as those of the database.
bool SameRowCounts(SqlDatabase& db, std::string* problem) {
    SqlStatement tables;
    if (db.Prepare("SELECT name FROM main.sqlite_master WHERE type = 'table'", &tables) !=
        SqlStatus::Ok)
        return false;
    while (tables.Step() == SqlStatus::Row) {
        const std::string name(tables.ColumnText(0));
        long long here = -1, there = -2;
        if (!QueryCount(db, "SELECT count(*) FROM main." + QuoteIdentifier(name), &here) ||
            !QueryCount(db, "SELECT count(*) FROM compacted." + QuoteIdentifier(name), &there) ||
            here != there) {
            *problem = "The compacted copy does not hold every row of table " + name + ".";
            return false;
        }
    }
    return true;
}

} // namespace

void SetMaintenanceHook(std::function<bool(MaintenanceStep)> hook) {
    Hook() = std::move(hook);
}

std::string BackupFileName(const std::string& databasePath) {
    return databasePath + ".bak";
}

namespace {

// CompactDatabase on `db`, which stays open on the source afterwards with the source's
// exclusive lock: the close procedure keeps it until the copy has taken the database's name,
// so that no other program opens the file that is about to become the backup.
bool CompactHoldingSource(SqlDatabase& db, const CUnicodeString* source,
                          const CUnicodeString* destination, const CUnicodeString* password,
                          CUnicodeString* errorText) {
    if (!source || !destination || source->IsEmpty() || destination->IsEmpty())
        return false;
    const std::string from = source->ToUtf8();
    const std::string to = destination->ToUtf8();

    struct stat info {};
    const bool destinationExisted = ::stat(to.c_str(), &info) == 0;
    if (destinationExisted && (!S_ISREG(info.st_mode) || info.st_size > 0)) {
        SetText(errorText, "The destination of the compaction exists already: " + to);
        return false;
    }

    // The database is opened without the right to create files, and so is what it attaches:
    // the destination is made here, empty and private.
    std::string createError;
    if (!destinationExisted && !WriteWholeFile(to, {}, 0600, &createError)) {
        SetText(errorText, createError);
        return false;
    }

    std::string key = password ? CipherKey(password->View()) : std::string();
    std::string failure;
    bool ok = db.Open(from, /*create=*/false) == SqlStatus::Ok;
    ok = ok && (key.empty() || db.SetKey(key) == SqlStatus::Ok);
    // The same lock as a program's connection takes, kept until `db` is closed.
    ok = ok && db.Execute("PRAGMA locking_mode = EXCLUSIVE") == SqlStatus::Ok;
    ok = ok && db.Execute("BEGIN EXCLUSIVE") == SqlStatus::Ok;
    ok = ok && db.Execute("SELECT count(*) FROM sqlite_master") == SqlStatus::Ok;
    ok = ok && db.Execute("COMMIT") == SqlStatus::Ok;
    if (!ok)
        failure = DatabaseStatusMessage(db, from);

    // The copy gets the same key; both the file name and the key are bound as parameters.
    bool attached = false;
    if (ok) {
        SqlStatement attach;
        ok = db.Prepare("ATTACH DATABASE ?1 AS compacted KEY ?2", &attach) == SqlStatus::Ok &&
             attach.BindText(1, to) && attach.BindText(2, key) && attach.Step() == SqlStatus::Done;
        attached = ok;
        if (!ok)
            failure = DatabaseStatusMessage(db, to);
    }
    Wipe(key);
    if (ok) {
        SqlStatement exportAll;
        ok = db.Prepare("SELECT sqlcipher_export('compacted')", &exportAll) == SqlStatus::Ok &&
             exportAll.Step() == SqlStatus::Row;
        if (!ok)
            failure = DatabaseStatusMessage(db, to);
    }
    if (ok && !SameRowCounts(db, &failure)) {
        ok = false;
        if (failure.empty())
            failure = DatabaseStatusMessage(db, to);
    }
    if (attached && db.Execute("DETACH DATABASE compacted") != SqlStatus::Ok && ok) {
        ok = false;
        failure = DatabaseStatusMessage(db, to);
    }
    if (!ok) {
        db.Close();
        // The destination is left as it was: absent, or empty.
        if (destinationExisted) {
            if (::truncate(to.c_str(), 0) != 0)
                ::unlink(to.c_str());
            ::unlink((to + "-journal").c_str());
        } else {
            RemoveWithJournal(to);
        }
        SetText(errorText, failure);
        return false;
    }
    return true;
}

} // namespace

bool CompactDatabase(const CUnicodeString* source, const CUnicodeString* destination,
                     const CUnicodeString* password, CUnicodeString* errorText) {
    SqlDatabase db;
    const bool ok = CompactHoldingSource(db, source, destination, password, errorText);
    db.Close();
    return ok;
}

CloseOutcome BackUpAndCompactDatabase(const CUnicodeString& databasePath,
                                      const CUnicodeString& password, bool heldDatabase,
                                      CUnicodeString* errorText) {
    if (errorText)
        errorText->SetString(u"");
    // A program that was refused the database leaves every file alone: on Linux it could
    // still rename the file that another copy holds open.
    if (!heldDatabase || databasePath.IsEmpty())
        return CloseOutcome::BackupNotPossible;
    const std::string database = databasePath.ToUtf8();
    const std::string folder = FolderOfPath(database);
    const std::string backup = BackupFileName(database);
    struct stat info {};
    if (::stat(database.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetText(errorText, SystemError("Cannot back up", database));
        return CloseOutcome::BackupNotPossible;
    }
    // The database stays ours until the compacted copy has its name: a program started
    // meanwhile is refused instead of writing into the file that becomes the backup.
    FileLock hold;
    std::string holdError;
    switch (hold.Acquire(database, &holdError)) {
    case FileLock::Result::Held:
        break;
    case FileLock::Result::InUse:
        SetText(errorText, dbmsg::FileInUse + database);
        return CloseOutcome::CompactionFailed;
    case FileLock::Result::Failed:
        SetText(errorText, holdError);
        return CloseOutcome::CompactionFailed;
    }
    RemoveLeftovers(database);
    // A backup that is the database itself (left by a crash of an earlier release) is no
    // backup; this close makes a real one.
    if (SameFile(database, backup))
        ::unlink(backup.c_str());

    // 1. The compacted copy, in a new file of our own beside the database.
    std::string createError;
    const std::string copy = CreateUniqueFile(database + ".compact-", info.st_mode, &createError);
    if (copy.empty()) {
        SetText(errorText, createError);
        return CloseOutcome::CompactionFailed;
    }
    const CUnicodeString copyName = CUnicodeString::FromUtf8(copy);
    const auto compactionFailed = [&](const std::string& reason) {
        RemoveWithJournal(copy);
        SetText(errorText, reason);
        return CloseOutcome::CompactionFailed;
    };
    if (!Allowed(MaintenanceStep::Compact))
        return compactionFailed("The compaction was refused.");
    // Held from the compaction until the compacted copy has the database's name: a second
    // copy of the program started meanwhile is refused, instead of opening the file that is
    // about to become the backup and writing its changes there.
    SqlDatabase held;
    CUnicodeString compactError;
    if (!CompactHoldingSource(held, &databasePath, &copyName, &password, &compactError)) {
        const std::string reason = compactError.ToUtf8();
        return compactionFailed(reason.empty() ? std::string(dbmsg::DatabaseError) : reason);
    }
    std::string flushError = "The flush was refused.";
    if (!Allowed(MaintenanceStep::FlushCopy) || !SyncFile(copy, &flushError))
        return compactionFailed(flushError);

    // 2. The database as it is gets a second, temporary name: the coming backup.
    const std::string link = backup + ".new";
    ::unlink(link.c_str());
    const auto backupFailed = [&](const std::string& reason) {
        ::unlink(link.c_str());
        RemoveWithJournal(copy);
        SetText(errorText, reason);
        return CloseOutcome::BackupNotPossible;
    };
    if (!Allowed(MaintenanceStep::LinkBackup))
        return backupFailed(SystemError("Cannot back up", database));
    // Where the file system has no hard links the backup is a copy; closing the copy's
    // descriptor of the database ends this process's locks on it (POSIX record locks), so on
    // such a file system the lock is not kept to the end.
    if (!LinkOrCopyFile(database, link, info.st_mode, nullptr))
        return backupFailed(SystemError("Cannot back up", database));

    // 3. The compacted copy takes the database's name in one rename. Only then does the
    // temporary name replace the previous backup, so that at no moment is the backup's name
    // on the live database (a run after a crash would otherwise write into its own backup).
    // A rollback journal of the database left by an earlier run is not hot any more (opening
    // the database for the compaction rolled it back) and must not meet the new file.
    ::unlink((database + "-journal").c_str());
    if (!Allowed(MaintenanceStep::ReplaceDatabase) || !RenameFile(copy, database, nullptr)) {
        const std::string reason = SystemError("Cannot replace", database);
        // The database stays as it was; the compacted copy holds the same rows and becomes
        // the backup, a file of its own.
        ::unlink(link.c_str());
        if (RenameFile(copy, backup, nullptr))
            SyncFolder(folder, nullptr);
        RemoveWithJournal(copy);
        SetText(errorText, reason);
        if (::stat(database.c_str(), &info) != 0)
            return CloseOutcome::CloseFailed;
        return CloseOutcome::CompactionFailed;
    }
    if (!Allowed(MaintenanceStep::PlaceBackup) || !RenameFile(link, backup, nullptr)) {
        // The compacted database is in place; the previous backup stays.
        const std::string reason = SystemError("Cannot back up", database);
        ::unlink(link.c_str());
        SyncFolder(folder, nullptr);
        SetText(errorText, reason);
        return CloseOutcome::BackupNotPossible;
    }
    // Both names hold a complete database whether or not this reaches the disk.
    if (Allowed(MaintenanceStep::FlushFolder))
        SyncFolder(folder, nullptr);
    Allowed(MaintenanceStep::Finished);
    return CloseOutcome::Success;
}

namespace {

// Builds the tables and indexes of the column table in `file`, which exists and is empty.
bool BuildSchema(const std::string& file, const CUnicodeString& password, std::string* failure) {
    SqlDatabase db;
    std::string key = CipherKey(password.View());
    bool ok = db.Open(file, /*create=*/false) == SqlStatus::Ok;
    ok = ok && (key.empty() || db.SetKey(key) == SqlStatus::Ok);
    Wipe(key);
    ok = ok && db.Execute("BEGIN EXCLUSIVE") == SqlStatus::Ok;
    for (const std::string& statement : SchemaStatements())
        ok = ok && db.Execute(statement.c_str()) == SqlStatus::Ok;
    ok = ok && db.Execute("COMMIT") == SqlStatus::Ok;
    if (!ok)
        *failure = DatabaseStatusMessage(db, file);
    db.Close();
    return ok;
}

// Removes what a create killed part-way left beside `path`: its ".new-" copies (and their
// journals). Nothing else is touched.
void RemoveLeftoverCopies(const std::string& path) {
    const std::string prefix = BaseName(path) + ".new-";
    const std::string folder = FolderOfPath(path);
    for (const std::string& name : NamesInFolder(folder)) {
        if (name.starts_with(prefix) &&
            (name.size() == prefix.size() + 6 || name.ends_with("-journal")))
            ::unlink((folder + "/" + name).c_str());
    }
}

// A new random database password: 32 bytes from the kernel as 64 hexadecimal digits.
bool NewPassword(std::string* password) {
    unsigned char bytes[32];
    if (!FillRandomBytes(bytes, sizeof bytes))
        return false;
    static const char hex[] = "0123456789abcdef";
    password->clear();
    for (unsigned char b : bytes) {
        password->push_back(hex[b >> 4]);
        password->push_back(hex[b & 15]);
    }
    explicit_bzero(bytes, sizeof bytes);
    return true;
}

} // namespace

bool CreateDatabase(const CUnicodeString& path, const CUnicodeString& password,
                    CUnicodeString* errorText) {
    const std::string file = path.ToUtf8();
    if (file.empty()) {
        SetText(errorText, dbmsg::NoDataSource);
        return false;
    }
    // Only a new file: an existing one, whatever it holds, is never touched.
    std::string createError;
    if (!WriteWholeFile(file, {}, 0600, &createError)) {
        SetText(errorText, createError);
        return false;
    }
    std::string failure;
    if (!BuildSchema(file, password, &failure)) {
        RemoveWithJournal(file);
        SetText(errorText, failure);
        return false;
    }
    return true;
}

bool CreateProgramDatabase(const std::string& databasePath, const std::string& keyPath,
                           CUnicodeString* errorText) {
    for (const std::string& file : {databasePath, keyPath}) {
        struct stat info {};
        if (file.empty() || ::lstat(file.c_str(), &info) == 0) {
            SetText(errorText, file + " exists already; nothing was changed");
            return false;
        }
    }
    RemoveLeftoverCopies(databasePath);
    RemoveLeftoverCopies(keyPath);
    std::string password;
    if (!NewPassword(&password)) {
        SetText(errorText, "no random numbers available");
        return false;
    }
    std::string hidden = PackText(password);
    const CUnicodeString key(password.c_str());
    Wipe(password);
    if (hidden.empty()) {
        SetText(errorText, "the password cannot be put into its hidden form");
        return false;
    }
    hidden.push_back('\n');

    // Both files are made complete under names of their own first; the key then takes its
    // name and the database last, so that a program killed at any moment leaves either no
    // database or a complete one with its key.
    std::string failure;
    const std::string keyCopy = WriteUniqueFile(keyPath + ".new-", hidden, 0600, &failure);
    Wipe(hidden);
    if (keyCopy.empty()) {
        SetText(errorText, failure);
        return false;
    }

    const std::string databaseCopy = CreateUniqueFile(databasePath + ".new-", 0600, &failure);
    if (!databaseCopy.empty() && BuildSchema(databaseCopy, key, &failure) &&
        SyncFile(databaseCopy, &failure) && RenameWithoutReplacing(keyCopy, keyPath, &failure)) {
        if (RenameWithoutReplacing(databaseCopy, databasePath, &failure)) {
            SyncFolder(FolderOfPath(keyPath), nullptr);
            SyncFolder(FolderOfPath(databasePath), nullptr);
            return true;
        }
        ::unlink(keyPath.c_str());
    }
    if (failure.empty())
        failure = SystemError("Cannot write", databasePath);
    ::unlink(keyCopy.c_str());
    if (!databaseCopy.empty())
        RemoveWithJournal(databaseCopy);
    SetText(errorText, failure);
    return false;
}

bool RepairBackup(const CUnicodeString& databasePath) {
    const std::string database = databasePath.ToUtf8();
    const std::string backup = BackupFileName(database);
    if (database.empty() || !SameFile(database, backup))
        return true;
    // An independent copy of the database as it is now takes the backup's name in one
    // rename; the run's changes then reach the database only.
    struct stat info {};
    const std::string copy = backup + ".new";
    ::unlink(copy.c_str());
    if (::stat(database.c_str(), &info) != 0 ||
        !CopyWholeFile(database, copy, info.st_mode & 07777, nullptr) ||
        !RenameFile(copy, backup, nullptr)) {
        ::unlink(copy.c_str());
        return false;
    }
    SyncFolder(FolderOfPath(database), nullptr);
    return true;
}

bool CheckDatabase(const CUnicodeString& connectionString, DatabaseCheck* check,
                   CUnicodeString* errorText) {
    if (!check)
        return false;
    *check = DatabaseCheck();
    CDbConnection connection;
    if (!connection.Open(connectionString)) {
        if (errorText)
            *errorText = connection.GetErrorText();
        return false;
    }
    SqlDatabase& db = connection.GetConnection()->db;
    const auto fail = [&]() {
        SetText(errorText, DatabaseStatusMessage(db, connection.GetDatabasePath()));
        return false;
    };

    SqlStatement integrity;
    if (db.Prepare("PRAGMA integrity_check", &integrity) != SqlStatus::Ok)
        return fail();
    SqlStatus status;
    while ((status = integrity.Step()) == SqlStatus::Row) {
        const std::string line(integrity.ColumnText(0));
        if (line != "ok")
            check->problems.push_back("integrity check: " + line);
    }
    if (status != SqlStatus::Done)
        return fail();
    integrity.Finalize();

    const std::string werknemer = QuoteIdentifier(kWerknemerTable);
    const std::string kinderen = QuoteIdentifier(kKinderenTable);
    const std::string idAangever = QuoteIdentifier(col::IdAangever);
    const std::string historie = QuoteIdentifier(col::Historie);
    if (!QueryCount(db, "SELECT count(*) FROM " + werknemer + " WHERE " + historie + " = False",
                    &check->employees) ||
        !QueryCount(db, "SELECT count(*) FROM " + werknemer, &check->versions) ||
        !QueryCount(db, "SELECT count(*) FROM " + kinderen, &check->children))
        return fail();

    SqlStatement versions;
    if (db.Prepare("SELECT " + idAangever + ", sum(" + historie + " = False) FROM " + werknemer +
                       " GROUP BY " + idAangever + " HAVING sum(" + historie +
                       " = False) IS NOT 1 ORDER BY " + idAangever,
                   &versions) != SqlStatus::Ok)
        return fail();
    while ((status = versions.Step()) == SqlStatus::Row) {
        check->problems.push_back("employee " + std::to_string(versions.ColumnInt64(0)) + " has " +
                                  std::to_string(versions.ColumnInt64(1)) +
                                  " current versions instead of 1");
    }
    if (status != SqlStatus::Done)
        return fail();
    versions.Finalize();

    long long orphans = 0;
    if (!QueryCount(db,
                    "SELECT count(*) FROM " + kinderen + " WHERE " + idAangever +
                        " NOT IN (SELECT " + QuoteIdentifier(col::ID) + " FROM " + werknemer + ")",
                    &orphans))
        return fail();
    if (orphans > 0)
        check->problems.push_back(std::to_string(orphans) + " children belong to no version");
    return true;
}

} // namespace velmora
