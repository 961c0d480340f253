/*
 * Hands on ProgramFilePath's UTF-8 result as a CUnicodeString; on failure *fileName keeps its old
 * value.
 */
#include "ProgramFiles.h"

namespace velmora {

bool ProgramFileName(std::string_view extension, CUnicodeString* fileName) {
    std::string path;
    if (!ProgramFilePath(extension, &path))
        return false;
    if (fileName)
        *fileName = CUnicodeString::FromUtf8(path);
    return true;
}

} // namespace velmora
