// Files named after the program: the database, settings and key file and the forms folder
// live beside the executable and take its name.
#pragma once

#include "UnicodeString.h"

#include <string>
#include <string_view>

namespace velmora {

// The absolute path of the running executable in UTF-8, or empty when it cannot be read.
std::string ProgramPath();

// Makes ProgramPath() answer `path` from now on; for the tools (which name the program whose
// files they handle) and for tests. An empty path restores the executable's own path.
void SetProgramPath(std::string path);

// The executable's path as /proc/self/exe gives it, without the " (deleted)" that Linux adds
// once the file has been replaced while the program runs (an upgrade, a rebuild), so that the
// program keeps finding its database and settings under the program's name.
std::string ExecutablePathFromLink(std::string link);

// The rule for files named after the program: a path holding ".exe" (any case) is cut at its
// first occurrence; any other path is kept whole. Then `extension` is appended. Case is kept.
std::string ProgramFileNameFor(std::string_view programPath, std::string_view extension);

// ProgramFileNameFor(ProgramPath(), extension); false when the program path cannot be read.
bool ProgramFileName(std::string_view extension, CUnicodeString* fileName);

// The folder that holds the program, without a trailing slash; empty when unknown.
std::string ProgramFolder();

} // namespace velmora
