#include "TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// The folder and the template for mkstemp/mkdtemp; the prefix cannot lead out of the folder.
std::string TemplateFor(std::string_view prefix) {
    std::string path = TempFolder();
    if (path.back() != '/')
        path.push_back('/');
    if (!prefix.empty())
        path.append(SafeFileName(prefix));
    path.append("XXXXXX");
    return path;
}

// Removes everything inside the open folder `dirFd` (which it closes), never following a
// symbolic link: links are removed, not their targets, and every sub-folder is opened with
// O_NOFOLLOW relative to its parent, so a folder swapped for a link while we work is refused.
bool EmptyFolder(int dirFd) {
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return false;
    }
    // Names first: removing entries while reading the folder may make readdir skip some.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    bool ok = true;
    for (const std::string& name : names) {
        struct stat st {};
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child =
                openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 || !EmptyFolder(child)) {
                ok = false;
                continue;
            }
            if (unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                ok = false;
        } else if (unlinkat(dirfd(dir), name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    closedir(dir);
    return ok;
}

bool IsRefusedInName(unsigned char c) {
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return c < 0x20 || c == 0x7F;
    }
}

} // namespace

std::string TempFolder() {
    const char* env = std::getenv("TMPDIR");
    if (env && *env) {
        struct stat st {};
        if (stat(env, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::string folder = env;
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            return folder;
        }
    }
    return "/tmp";
}

std::string CreateTempFile(std::string_view prefix) {
    std::string path = TemplateFor(prefix);
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    if (fchmod(fd, 0600) != 0) {
        close(fd);
        unlink(path.c_str());
        return {};
    }
    if (close(fd) != 0) {
        unlink(path.c_str());
        return {};
    }
    return path;
}

std::string CreateTempFolder(std::string_view prefix) {
    std::string path = TemplateFor(prefix);
    if (!mkdtemp(path.data()))
        return {};
    if (chmod(path.c_str(), 0700) != 0) {
        rmdir(path.c_str());
        return {};
    }
    return path;
}

bool RemoveTempPath(const std::string& path) {
    // An empty path or the root would name far more than a temporary file.
    if (path.empty() || path.find_first_not_of('/') == std::string::npos)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0 || errno == ENOENT;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!EmptyFolder(fd))
        return false;
    return rmdir(path.c_str()) == 0 || errno == ENOENT;
}

std::string SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name)
        safe.push_back(IsRefusedInName(static_cast<unsigned char>(c)) ? '_' : c);
    if (safe.empty() || safe == "." || safe == "..")
        return "_";
    return safe;
}

} // namespace velmora
