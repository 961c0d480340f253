// Creating an empty database, and the close-time backup and compaction.
//
// At every instant of the close procedure a complete database stands under its own name:
// the compacted copy is written to a temporary file beside the database and flushed to disk,
// the database as it is gets a second, temporary name, the compacted copy is renamed over the
// database, and only then does the temporary name replace the previous backup. A program
// killed at any point leaves the database (and a backup, when one was made) complete, and
// the backup never is the database file itself. From the compaction until that rename the
// database file stays locked, so a program started meanwhile is refused rather than writing
// into the file that then becomes the backup.
#pragma once

#include "DatabaseMessages.h"
#include "support/UnicodeString.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// Writes a compacted copy of the database `source` to `destination` (which must not exist or
// must be empty), encrypted with the same password. Both are file paths; `password` null or
// empty means an unencrypted database. On failure `errorText` (when given) receives the
// reason, and `destination` is left as it was.
bool CompactDatabase(const CUnicodeString* source, const CUnicodeString* destination,
                     const CUnicodeString* password, CUnicodeString* errorText);

// The close procedure for the database at `databasePath`: backup (`databasePath` + ".bak")
// and compaction. `heldDatabase` tells whether this program's Open of that database
// succeeded: when it did not, no file is touched and the outcome is BackupNotPossible.
// `errorText` receives the description for CompactionFailed and CloseFailed.
CloseOutcome BackUpAndCompactDatabase(const CUnicodeString& databasePath,
                                      const CUnicodeString& password, bool heldDatabase,
                                      CUnicodeString* errorText);

// A backup that is the same file as the database (two names of one file, as a crash of an
// earlier release could leave them) becomes an independent copy of the database as it is.
// Called at start-up, before the database is opened; true when nothing needed repair or the
// repair succeeded.
bool RepairBackup(const CUnicodeString& databasePath);

// The backup name of a database file.
std::string BackupFileName(const std::string& databasePath);

// Creates a new, empty database with the tables and indexes of the column table. Refuses an
// existing file; leaves nothing behind on failure.
bool CreateDatabase(const CUnicodeString& path, const CUnicodeString& password,
                    CUnicodeString* errorText);

// Creates the empty database of a program and its key file, as `velmora-db create` and an
// installed program's first start do: a new random password, kept in its hidden form in
// `keyPath` (mode 0600), and the database at `databasePath` encrypted with it. Both are built
// under temporary names beside their final ones and take those names only when complete, so
// that a program killed meanwhile leaves no database rather than an unusable one. Refuses
// (changing nothing) when either file exists.
bool CreateProgramDatabase(const std::string& databasePath, const std::string& keyPath,
                           CUnicodeString* errorText);

// What `velmora-db check` reports: the counts, and every problem found (none: all is well).
struct DatabaseCheck {
    long long employees = 0; // current versions
    long long versions = 0;  // rows of Werknemer
    long long children = 0;  // rows of Kinderen
    std::vector<std::string> problems;
};

// Opens the database as the programs do, runs SQLite's integrity check and counts; every
// employee number with more or fewer than one current version, and every child of no
// version, is a problem. False (with `errorText`) when the database cannot be read at all.
bool CheckDatabase(const CUnicodeString& connectionString, DatabaseCheck* check,
                   CUnicodeString* errorText);

// The steps of the close procedure, in order, for tests.
enum class MaintenanceStep {
    Compact,         // write the compacted copy to a temporary file beside the database
    FlushCopy,       // flush that file to disk
    LinkBackup,      // give the database as it is a second, temporary name
    ReplaceDatabase, // rename the compacted copy over the database
    PlaceBackup,     // put the temporary name in place of the previous backup
    FlushFolder,     // flush the folder's entries to disk
    Finished,        // everything is done
};

// For tests: called before each step; returning false makes that step fail as if the file
// system had refused it. An empty function switches this off.
void SetMaintenanceHook(std::function<bool(MaintenanceStep)> hook);

} // namespace velmora
