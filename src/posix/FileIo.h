// The one file module: every file the program reads or writes whole, every flush, atomic
// replacement and private temporary file goes through these functions, so that EINTR, short
// reads and writes, FIFOs in a file's place and the error texts are handled in one place.
// Error texts are "<what> <path>: <reason>", for the log and the details of a message; on a
// failure errno is left as the failing call set it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Why a read failed; callers that treat a missing file as "no entries" look at it.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// The whole file into *data when it is a readable regular file of at most `maxBytes` bytes.
// A FIFO or device in the file's place is refused without blocking. On failure *data is
// empty, *error (when given) says why and *status (when given) tells the kind.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* data,
                   std::string* error, ReadStatus* status = nullptr);

// The first `maxBytes` bytes of a regular file (all of it when shorter); a longer file is no
// error. For a file of which only the start counts, like the first line of the key file.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string* data,
                   std::string* error, ReadStatus* status = nullptr);

// Creates a new file with `mode` (never replacing anything, never following a link), writes
// all of `data` and flushes it to disk. On failure the file is removed again.
bool WriteWholeFile(const std::string& path, std::string_view data, unsigned mode,
                    std::string* error);

// Replaces the file at `path` by `data`: a temporary file in the same folder is written,
// flushed and renamed over the original, and the folder is flushed, so that a reader or a
// crash sees either the old file or the new one. An existing file keeps its mode (and its
// owner where we may set it); a new one gets `mode`. A symbolic link is followed, so the
// link stays a link. Anything but a regular file in the way is refused.
bool ReplaceFileAtomically(const std::string& path, std::string_view data, unsigned mode,
                           std::string* error);

// Copies the regular file `from` into a new file `to` with `mode` (WriteWholeFile's rules)
// and flushes it.
bool CopyWholeFile(const std::string& from, const std::string& to, unsigned mode,
                   std::string* error);

// Creates a new file named `pathPrefix` followed by six unique characters, with `mode`, and
// writes and flushes `data` in it (WriteWholeFile's rules); its path, or empty on failure.
std::string WriteUniqueFile(std::string_view pathPrefix, std::string_view data, unsigned mode,
                            std::string* error);

// Gives `from` the name `to` in one rename, never replacing a file of that name. File
// systems without such a rename (FAT on a USB stick) get a check and a plain rename.
bool RenameWithoutReplacing(const std::string& from, const std::string& to, std::string* error);

// Renames `from` to `to`, replacing what has that name (one rename: never half done).
bool RenameFile(const std::string& from, const std::string& to, std::string* error);

// Gives the file `from` the second name `to` (a new name). On file systems without hard
// links (FAT on a USB stick) `to` becomes a flushed copy with `mode` instead.
bool LinkOrCopyFile(const std::string& from, const std::string& to, unsigned mode,
                    std::string* error);

// Flushes a file's data, or a folder's entries (so that a rename or a new name in it lasts).
bool SyncFile(const std::string& path, std::string* error);
bool SyncFolder(const std::string& folder, std::string* error);

// The names in `folder` (without "." and ".."), in the order the system gives them; empty when
// the folder cannot be read. Read whole before the caller removes any of them, since removing
// entries while reading a folder may make the reading skip some.
std::vector<std::string> NamesInFolder(const std::string& folder);

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string FolderOfPath(const std::string& path);

// Creates a new empty file named `pathPrefix` followed by six unique characters, with
// `mode`; its path, or empty on failure.
std::string CreateUniqueFile(std::string_view pathPrefix, unsigned mode, std::string* error);

// What MakeFilePrivate found: the file was readable by the owner only (Private), was wider
// and is now 0600 (Tightened), is wider and not the user's own, so that it stays as it is
// (NotOwner), does not exist (Missing), or could not be looked at or changed (Failed).
enum class PrivateFileStatus { Private, Tightened, NotOwner, Missing, Failed };

// Gives the regular file at `path` (or that a link there names) mode 0600 when group or others
// have any access to it, as a private key file must; 0600 and 0400 stay as they are. Only
// the file's owner may change it: another user's file is reported, never changed.
PrivateFileStatus MakeFilePrivate(const std::string& path);

// ---- private temporary files and folders ----
// In the user's temporary folder ($TMPDIR, else /tmp). Files are created with mode 0600 and
// folders with 0700, under unique names.

std::string TempFolder();

// Creates a new empty file whose name begins with `prefix`; its path, or empty on failure.
std::string CreateTempFile(std::string_view prefix);

// Creates a new folder whose name begins with `prefix`; its path, or empty on failure.
std::string CreateTempFolder(std::string_view prefix);

// Removes a file, or a folder with everything in it; true when nothing is left. Symbolic
// links inside are removed, never followed.
bool RemoveTempPath(const std::string& path);

// Replaces every character that cannot stand in a file name ("/", NUL, control characters
// and the characters other systems refuse: \ : * ? " < > |) by "_".
std::string SafeFileName(std::string_view name);

} // namespace velmora
