// Creating an empty database, and the close-time backup and compaction.
//
// At every instant of the close procedure a complete database stands under its own name:
// the compacted copy is written to a temporary file beside the database and flushed to disk,
// the backup is made as a second name of the database as it is (the previous backup is
// replaced only once the new one exists), and only then is the compacted copy renamed over
// the database and the folder flushed. A program killed at any point leaves the database
// (and a backup, when one was made) complete.
#pragma once

#include "DatabaseMessages.h"
#include "support/UnicodeString.h"

#include <functional>
#include <string>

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

// The backup name of a database file.
std::string BackupFileName(const std::string& databasePath);

// Creates a new, empty database with the tables and indexes of the column table. Refuses an
// existing file; leaves nothing behind on failure.
bool CreateDatabase(const CUnicodeString& path, const CUnicodeString& password,
                    CUnicodeString* errorText);

// The points of the close procedure, in order, for tests.
enum class MaintenanceStep {
    Begin,            // nothing done yet
    CompactWritten,   // the compacted copy is in its temporary file
    CompactFlushed,   // ... and flushed to disk
    BackupLinked,     // the new backup exists under its temporary name
    BackupInPlace,    // the new backup has replaced the previous one
    DatabaseReplaced, // the compacted copy stands under the database's name
    FolderFlushed,    // the folder's entries are on disk
};

// For tests: called at each point; returning false makes the procedure fail there as if the
// file system had refused the step. An empty function switches this off.
void SetMaintenanceHook(std::function<bool(MaintenanceStep)> hook);

} // namespace velmora
