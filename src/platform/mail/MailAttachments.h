// Files handed to the mail program. xdg-email returns as soon as the mail program has the
// message, and the mail program reads its attachments later (often only when the mail is
// sent), so such a file cannot be removed when the send returns. It is kept until the
// program closes; what a program that did not close normally left behind is removed at a later
// start, once it is more than a day old.
#pragma once

#include <string>

namespace velmora {

// The name with which the transfer-file folders in the temporary folder begin.
inline constexpr char kMailFolderPrefix[] = "VL";
inline constexpr long kStaleMailFolderSeconds = 24L * 60 * 60;

// Keeps `path` (a file or a private folder) until RemoveKeptMailFiles, which the program runs
// when it closes (and, should it not get there, at its normal exit).
void KeepUntilProgramCloses(const std::string& path);

// Removes every path kept so far; true when all are gone.
bool RemoveKeptMailFiles();

// Whether `path` is kept at present (for tests).
bool IsKeptMailFile(const std::string& path);

// Removes from `folder` this user's transfer-file folders (name kMailFolderPrefix and six
// letters or digits, nothing in them but files) last changed more than `maxAgeSeconds` ago.
// Returns how many were removed.
int RemoveStaleMailFolders(const std::string& folder, long maxAgeSeconds = kStaleMailFolderSeconds);

} // namespace velmora
