/*
 * Works out where the files named after the program live, starting from one path: the override if
 * set, else the /proc/self/exe link. IsInstalledProgram then picks the branch: beside the program,
 * or in the user's data folder. No result is cached, so a changed override, environment or folder
 * shows in the next call. The override string is the only shared state and is guarded by
 * g_pathMutex. Looking up a name creates no folder, so MakeProgramDataFolder has to run before a
 * first write.
 */
#include "ProgramFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

std::mutex g_pathMutex;
std::string g_programPathOverride;

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A slash at index 0 is kept, so "/velmora" gives "/" and not the empty string that stands for
    // a path without a slash.
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string BaseNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string InFolder(const std::string& folder, std::string_view name) {
    // The root already is the slash added below: "/" and "pdf" give "/pdf", not "//pdf".
    std::string path = folder == "/" ? std::string() : folder;
    path.push_back('/');
    path.append(name);
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ReadExecutablePath() {
    char buffer[PATH_MAX + 1];
    // readlink() adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return {};
    return ExecutablePathFromLink(std::string(buffer, static_cast<std::size_t>(n)));
}

} // namespace

std::string ExecutablePathFromLink(std::string link) {
    constexpr std::string_view mark = " (deleted)";
    struct stat st {};
    // The mark is cut only when nothing exists under the full name, since a program may really be
    // called "tool (deleted)".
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
    // Setting bit 0x20 folds ASCII capitals: "/opt/Tool.EXE" with ".dat" gives "/opt/Tool.dat".
    // The bound i + 4 keeps all four reads inside the string.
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

std::string InstalledProgramFileNameFor(std::string_view programPath, std::string_view extension,
                                        std::string_view dataFolder) {
    return InFolder(std::string(dataFolder),
                    BaseNameOf(ProgramFileNameFor(programPath, extension)));
}

bool HoldsOwnRegister(std::string_view programPath) {
    for (std::string_view extension : {".dat", ".key"}) {
        struct stat info {};
        // lstat() does not follow links, so a symbolic link counts even when its target is
        // missing.
        if (::lstat(ProgramFileNameFor(programPath, extension).c_str(), &info) == 0)
            return true;
    }
    return false;
}

bool IsInstalledProgram(std::string_view programPath) {
    const std::string folder = FolderOf(programPath);
    if (folder.empty() || !IsFolder(folder))
        return false;
    // A write-protected stick or folder that holds the program's register is no installation:
    // a second, empty register in the data folder would hide the real one.
    if (HoldsOwnRegister(programPath))
        return false;
    if (::access(folder.c_str(), W_OK) != 0)
        return true;
    // A writable folder can still be an installation: root runs the programs of /usr/bin.
    return BaseNameOf(folder) == "bin" && IsFolder(SharedDataFolderFor(programPath));
}

std::string UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an unset one, so the place of the files does not depend
    // on the current folder.
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/velmora";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/velmora";
    return {};
}

bool MakePrivateFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    // An existing folder keeps the mode it has; 0700 is only for one made here.
    if (IsFolder(folder))
        return true;
    const std::string parent = FolderOf(folder);
    if (!parent.empty() && parent != folder && !IsFolder(parent)) {
        // Missing parents (~/.local/share) get the usual mode of a user's folders.
        std::size_t from = 1;
        // Makes one level per slash, starting past the root: "/home/u/.local" tries "/home",
        // "/home/u", then the whole path, where no slash is left and the loop ends. EEXIST is
        // accepted because upper levels may be there already.
        while (from < parent.size()) {
            const std::size_t slash = parent.find('/', from);
            const std::string part = parent.substr(0, slash);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
            if (slash == std::string::npos)
                break;
            from = slash + 1;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes when a plain file has this name, so success still depends on finding a
    // folder.
    return IsFolder(folder);
}

std::string SharedDataFolderFor(std::string_view programPath) {
    // Goes up twice: "/usr/bin/velmora" gives "/usr" and so "/usr/share/velmora"; "/bin/velmora"
    // gives "/" and so "/share/velmora".
    const std::string prefix = FolderOf(FolderOf(programPath));
    if (prefix.empty())
        return {};
    return InFolder(prefix, "share/velmora");
}

bool ProgramFilePath(std::string_view extension, std::string* fileName) {
    const std::string path = ProgramPath();
    if (path.empty())
        return false;
    std::string name;
    if (IsInstalledProgram(path)) {
        const std::string dataFolder = UserDataFolder();
        if (dataFolder.empty())
            return false;
        name = InstalledProgramFileNameFor(path, extension, dataFolder);
    } else {
        name = ProgramFileNameFor(path, extension);
    }
    // A null `fileName` asks only whether a name can be formed.
    if (fileName)
        *fileName = std::move(name);
    return true;
}

bool MakeProgramDataFolder() {
    const std::string path = ProgramPath();
    if (path.empty())
        return false;
    return !IsInstalledProgram(path) || MakePrivateFolder(UserDataFolder());
}

bool IsWritableFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    // A bare file name has no folder part and is judged by the current folder.
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

std::string ProgramBaseName() {
    std::string path = ProgramPath();
    // The folder goes first, so that an ".exe" in a folder's name cannot cut the program's own
    // name away.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        path.erase(0, slash + 1);
    return ProgramFileNameFor(path, "");
}

std::string ProgramFolder() {
    return FolderOf(ProgramPath());
}

std::vector<std::string> FormsFolders() {
    const std::string path = ProgramPath();
    if (path.empty())
        return {"pdf"};
    if (!IsInstalledProgram(path))
        return {InFolder(FolderOf(path), "pdf")};
    std::vector<std::string> folders{InFolder(SharedDataFolderFor(path), "pdf")};
    const std::string dataFolder = UserDataFolder();
    if (!dataFolder.empty())
        folders.push_back(InFolder(dataFolder, "pdf"));
    return folders;
}

} // namespace velmora
