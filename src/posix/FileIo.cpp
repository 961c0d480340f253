#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

bool Fail(std::string* error, const char* what, const std::string& path, int code = errno) {
    if (error)
        *error = std::string(what) + " " + path + ": " + std::strerror(code);
    errno = code;
    return false;
}

// Writes all of `data` to `fd`; a write that makes no progress is an error.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Empties *data, overwriting what it held first (it may have been a secret, like a key).
void ClearData(std::string* data) {
    std::fill(data->begin(), data->end(), '\0');
    data->clear();
}

// Reads from `fd` into *data until the end or until more than `limit` bytes are there.
bool ReadUpTo(int fd, std::size_t limit, std::size_t expected, std::string* data) {
    // One byte more than allowed tells a file at the limit from a larger one; "no limit" is
    // as much as a string can hold.
    limit = std::min(limit, data->max_size() - 1);
    std::size_t done = 0;
    data->resize(std::min(expected, limit) + 1);
    for (;;) {
        if (done == data->size()) {
            if (done > limit)
                break;
            data->resize(std::min(limit + 1, std::max<std::size_t>(data->size() * 2, 4096)));
        }
        const ssize_t n = read(fd, data->data() + done, data->size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ClearData(data);
            return false;
        }
    }
    data->resize(done);
    return true;
}

enum class ReadMode { Whole, Start };

bool ReadFile(const std::string& path, std::size_t maxBytes, ReadMode mode, std::string* data,
              std::string* error, ReadStatus* status) {
    ReadStatus dummy;
    ReadStatus& result = status ? *status : dummy;
    data->clear();
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        return Fail(error, "Cannot open", path);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        close(fd);
        result = ReadStatus::Failed;
        return Fail(error, "Cannot read", path, code);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        result = ReadStatus::NotRegular;
        if (error)
            *error = "Cannot read " + path + ": not a regular file";
        return false;
    }
    // Sized from the start after the file, so that a secret (the key file) is not copied
    // about while the buffer grows.
    const std::size_t expected = static_cast<std::size_t>(st.st_size);
    if (!ReadUpTo(fd, maxBytes, expected, data)) {
        const int code = errno;
        close(fd);
        result = ReadStatus::Failed;
        return Fail(error, "Cannot read", path, code);
    }
    close(fd);
    if (data->size() > maxBytes) {
        if (mode == ReadMode::Start) {
            data->resize(maxBytes);
        } else {
            ClearData(data);
            result = ReadStatus::TooLarge;
            if (error)
                *error =
                    "Cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    result = ReadStatus::Ok;
    return true;
}

// Creates `path` exclusively; the descriptor, or -1.
int CreateExclusive(const std::string& path, unsigned mode, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode & 07777));
    if (fd < 0) {
        Fail(error, "Cannot create", path);
        return -1;
    }
    // The umask may have taken bits away; the file gets exactly `mode`.
    if (fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
        const int code = errno;
        close(fd);
        unlink(path.c_str());
        Fail(error, "Cannot create", path, code);
        return -1;
    }
    return fd;
}

// Flushes and closes `fd` (written as `path`); on any failure removes `path`.
bool FinishWrite(int fd, const std::string& path, bool ok, std::string* error) {
    int code = ok ? 0 : errno;
    if (ok && fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        unlink(path.c_str());
        return Fail(error, "Cannot write", path, code);
    }
    return true;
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

// The temporary folder and the start of a name in it; the prefix cannot lead out of it.
std::string TempPathPrefix(std::string_view prefix) {
    std::string path = TempFolder();
    if (path.back() != '/')
        path.push_back('/');
    if (!prefix.empty())
        path.append(SafeFileName(prefix));
    return path;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* data,
                   std::string* error, ReadStatus* status) {
    return ReadFile(path, maxBytes, ReadMode::Whole, data, error, status);
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string* data,
                   std::string* error, ReadStatus* status) {
    return ReadFile(path, maxBytes, ReadMode::Start, data, error, status);
}

bool WriteWholeFile(const std::string& path, std::string_view data, unsigned mode,
                    std::string* error) {
    const int fd = CreateExclusive(path, mode, error);
    if (fd < 0)
        return false;
    return FinishWrite(fd, path, WriteAll(fd, data), error);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data, unsigned mode,
                           std::string* error) {
    std::string target = path;
    struct stat st {};
    bool exists = false;
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (!resolved)
                return Fail(error, "Cannot replace", path);
            target = resolved;
            std::free(resolved);
            if (stat(target.c_str(), &st) != 0)
                return Fail(error, "Cannot replace", path);
        }
        if (!S_ISREG(st.st_mode)) {
            if (error)
                *error = "Cannot replace " + path + ": not a regular file";
            return false;
        }
        exists = true;
    } else if (errno != ENOENT) {
        return Fail(error, "Cannot replace", path);
    }

    const std::string temp = CreateUniqueFile(target + ".", exists ? st.st_mode : mode, error);
    if (temp.empty())
        return false;
    const int fd = open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        unlink(temp.c_str());
        return Fail(error, "Cannot write", temp, code);
    }
    if (exists && (st.st_uid != geteuid() || st.st_gid != getegid())) {
        // Keep the owner when we may (an administrator editing a user's file); a plain user
        // cannot give files away, and the file is then theirs, as any editor would leave it.
        [[maybe_unused]] const int ignored = fchown(fd, st.st_uid, st.st_gid);
    }
    if (!FinishWrite(fd, temp, WriteAll(fd, data), error))
        return false;
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int code = errno;
        unlink(temp.c_str());
        return Fail(error, "Cannot replace", target, code);
    }
    // The rename itself lasts only once the folder is on disk; the new content is complete
    // under one of the two names either way, so a failure here is not reported.
    SyncFolder(FolderOfPath(target), nullptr);
    return true;
}

bool CopyWholeFile(const std::string& from, const std::string& to, unsigned mode,
                   std::string* error) {
    const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return Fail(error, "Cannot open", from);
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        if (error)
            *error = "Cannot read " + from + ": not a regular file";
        return false;
    }
    const int out = CreateExclusive(to, mode, error);
    if (out < 0) {
        close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) {
            ok = false;
            break;
        }
    }
    const int code = errno;
    close(in);
    errno = code;
    return FinishWrite(out, to, ok, error);
}

std::string WriteUniqueFile(std::string_view pathPrefix, std::string_view data, unsigned mode,
                            std::string* error) {
    std::string path(pathPrefix);
    path.append("XXXXXX");
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "Cannot create a file", std::string(pathPrefix) + "*");
        return {};
    }
    const bool ok = fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 && WriteAll(fd, data);
    if (!FinishWrite(fd, path, ok, error))
        return {};
    return path;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, std::string* error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Fail(error, "Cannot rename to", to);
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0)
        return Fail(error, "Cannot rename to", to, EEXIST);
    return rename(from.c_str(), to.c_str()) == 0 || Fail(error, "Cannot rename to", to);
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
    return rename(from.c_str(), to.c_str()) == 0 || Fail(error, "Cannot rename to", to);
}

bool LinkOrCopyFile(const std::string& from, const std::string& to, unsigned mode,
                    std::string* error) {
    if (link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK &&
        errno != ENOSYS)
        return Fail(error, "Cannot link to", to);
    return CopyWholeFile(from, to, mode, error);
}

namespace {
bool SyncPath(const std::string& path, int flags, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return Fail(error, "Cannot flush", path);
    const bool ok = fsync(fd) == 0;
    const int code = errno;
    close(fd);
    return ok || Fail(error, "Cannot flush", path, code);
}
} // namespace

bool SyncFile(const std::string& path, std::string* error) {
    return SyncPath(path, O_NONBLOCK | O_NOCTTY, error);
}

bool SyncFolder(const std::string& folder, std::string* error) {
    return SyncPath(folder, O_DIRECTORY, error);
}

std::vector<std::string> NamesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CreateUniqueFile(std::string_view pathPrefix, unsigned mode, std::string* error) {
    return WriteUniqueFile(pathPrefix, {}, mode, error);
}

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
    return CreateUniqueFile(TempPathPrefix(prefix), 0600, nullptr);
}

std::string CreateTempFolder(std::string_view prefix) {
    std::string path = TempPathPrefix(prefix) + "XXXXXX";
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

PrivateFileStatus MakeFilePrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? PrivateFileStatus::Missing : PrivateFileStatus::Failed;
    struct stat info {};
    PrivateFileStatus status = PrivateFileStatus::Failed;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if ((info.st_mode & 077) == 0)
            status = PrivateFileStatus::Private;
        else if (info.st_uid != ::geteuid())
            status = PrivateFileStatus::NotOwner;
        else if (::fchmod(fd, 0600) == 0)
            status = PrivateFileStatus::Tightened;
    }
    ::close(fd);
    return status;
}

} // namespace velmora
