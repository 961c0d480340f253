// Files named after the program (posix/ProgramFiles.h), in the program's text type.
#pragma once

#include "UnicodeString.h"
#include "posix/ProgramFiles.h"

#include <string_view>

namespace velmora {

// ProgramFilePath as a text: the program's file with `extension`; false when the program path
// cannot be read or there is no data folder. Creates nothing.
bool ProgramFileName(std::string_view extension, CUnicodeString* fileName);

} // namespace velmora
