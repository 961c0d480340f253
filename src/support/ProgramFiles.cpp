#include "ProgramFiles.h"

#include <climits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

std::mutex g_pathMutex;
std::string g_programPathOverride;

std::string ReadExecutablePath() {
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return {};
    return ExecutablePathFromLink(std::string(buffer, static_cast<std::size_t>(n)));
}

} // namespace

std::string ExecutablePathFromLink(std::string link) {
    constexpr std::string_view mark = " (deleted)";
    struct stat st {};
    if (link.size() > mark.size() && link.ends_with(mark) && lstat(link.c_str(), &st) != 0)
        link.resize(link.size() - mark.size());
    return link;
}

std::string ProgramPath() {
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (!g_programPathOverride.empty())
            return g_programPathOverride;
    }
    return ReadExecutablePath();
}

void SetProgramPath(std::string path) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_programPathOverride = std::move(path);
}

std::string ProgramFileNameFor(std::string_view programPath, std::string_view extension) {
    std::string base(programPath);
    for (std::size_t i = 0; i + 4 <= base.size(); ++i) {
        if (base[i] == '.' && (base[i + 1] | 0x20) == 'e' && (base[i + 2] | 0x20) == 'x' &&
            (base[i + 3] | 0x20) == 'e') {
            base.resize(i);
            break;
        }
    }
    base.append(extension);
    return base;
}

bool ProgramFileName(std::string_view extension, CUnicodeString* fileName) {
    const std::string path = ProgramPath();
    if (path.empty())
        return false;
    if (fileName)
        *fileName = CUnicodeString::FromUtf8(ProgramFileNameFor(path, extension));
    return true;
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace velmora
