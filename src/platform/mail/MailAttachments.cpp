/*
 * Holds a process-wide list of paths to delete later and clears old folders out of a directory.
 * KeepUntilProgramCloses fills the list and RemoveKeptMailFiles empties it, with the static
 * object's destructor as the last chance. RemoveStaleMailFolders works on the directory itself,
 * but consults the same list so that it spares what is still kept. A mutex guards each access to
 * the list.
 */
#include "MailAttachments.h"

#include "posix/FileIo.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// The kept paths; removed at the latest when the program's statics are destroyed.
class KeptFiles {
public:
    ~KeptFiles() { RemoveAll(); }

    void Add(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
    bool Contains(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
    }
    // Paths that could not be removed stay in the list, so a later call or the destructor tries
    // them again. With three paths of which one fails, the list ends with that one and the result
    // is false.
    bool RemoveAll() {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool ok = true;
        std::vector<std::string> left;
        for (const std::string& path : m_paths) {
            if (!RemoveTempPath(path)) {
                ok = false;
                left.push_back(path);
            }
        }
        m_paths.swap(left);
        return ok;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

KeptFiles& Kept() {
    static KeptFiles kept;
    return kept;
}

// The name CreateTempFolder gives a transfer-file folder: the prefix and mkdtemp's six
// characters.
bool IsMailFolderName(std::string_view name) {
    const std::string_view prefix = kMailFolderPrefix;
    // The prefix has 2 characters, so a name must have 8: VLa1B2c3 passes, VLa1B2c does not.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether the open folder holds regular files only (a transfer file, or nothing).
bool HoldsOnlyFiles(int folderFd) {
    // closedir also closes the descriptor under the stream, so the stream gets a duplicate and the
    // caller's folderFd stays open for fstatat.
    const int fd = dup(folderFd);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool onlyFiles = true;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // A symbolic link is judged itself, not its target, so a link to a regular file also
        // disqualifies the folder.
        if (fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            onlyFiles = false;
            break;
        }
    }
    closedir(dir);
    return onlyFiles;
}

} // namespace

void KeepUntilProgramCloses(const std::string& path) {
    if (!path.empty())
        Kept().Add(path);
}

bool RemoveKeptMailFiles() {
    return Kept().RemoveAll();
}

bool IsKeptMailFile(const std::string& path) {
    return Kept().Contains(path);
}

int RemoveStaleMailFolders(const std::string& folder, long maxAgeSeconds) {
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    // Names are gathered first and removed after the scan, so this loop does not change the
    // directory while reading it.
    std::vector<std::string> stale;
    if (DIR* dir = fdopendir(dup(folderFd))) {
        const std::time_t now = std::time(nullptr);
        while (dirent* entry = readdir(dir)) {
            if (!IsMailFolderName(entry->d_name))
                continue;
            struct stat st {};
            // The age must exceed the limit: with 86400 seconds, a folder changed exactly 86400
            // seconds ago stays and one of 86401 can go.
            if (fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
                now - st.st_mtime <= maxAgeSeconds)
                continue;
            const int child =
                openat(folderFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            if (HoldsOnlyFiles(child))
                stale.emplace_back(entry->d_name);
            close(child);
        }
        closedir(dir);
    }
    close(folderFd);
    int removed = 0;
    for (const std::string& name : stale) {
        // A folder that is still kept belongs to this run, however old its time stamp.
        const std::string path = (folder == "/" ? "" : folder) + "/" + name;
        if (!IsKeptMailFile(path) && RemoveTempPath(path))
            ++removed;
    }
    return removed;
}

} // namespace velmora
