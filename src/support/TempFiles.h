// Private temporary files and folders in the user's temporary folder ($TMPDIR, else /tmp).
// Files are created with mode 0600 and folders with 0700, under unique names.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string TempFolder();

// Creates a new empty file whose name begins with `prefix`; its path, or empty on failure.
std::string CreateTempFile(std::string_view prefix);

// Creates a new folder whose name begins with `prefix`; its path, or empty on failure.
std::string CreateTempFolder(std::string_view prefix);

// Removes a file, or a folder with everything in it; true when nothing is left.
bool RemoveTempPath(const std::string& path);

// Replaces every character that cannot stand in a file name ("/", NUL, control characters
// and the characters other systems refuse: \ : * ? " < > |) by "_".
std::string SafeFileName(std::string_view name);

} // namespace velmora
