#include "platform/uno/OfficeLibraries.h"

#if VELMORA_HAVE_UNO

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include <rtl/ustring.h>

namespace velmora {
namespace {

constexpr char kProgramFolder[] = VELMORA_OFFICE_PROGRAM_DIR;
constexpr char kLibraryPath[] = "LD_LIBRARY_PATH";
// Set for the new start: the former LD_LIBRARY_PATH (an empty value when there was none,
// prefixed so that it is never empty itself), and the sign that the start was made once.
constexpr char kSavedLibraryPath[] = "VELMORA_SAVED_LD_LIBRARY_PATH";
constexpr char kSavedPrefix = '=';

// True when the UNO base library of this process is the one in LibreOffice's program folder.
bool LoadedFromProgramFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&rtl_uString_new), &info) == 0 || !info.dli_fname)
        return false;
    const std::string loaded = info.dli_fname;
    const std::string folder = std::string(kProgramFolder) + "/";
    return loaded.compare(0, folder.size(), folder) == 0;
}

void RestoreLibraryPath(const char* saved) {
    if (saved[0] == kSavedPrefix && saved[1] != '\0')
        ::setenv(kLibraryPath, saved + 1, 1);
    else
        ::unsetenv(kLibraryPath);
    ::unsetenv(kSavedLibraryPath);
}

} // namespace

void LoadOfficeLibrariesFromProgramFolder(char** argv) {
    if (const char* saved = std::getenv(kSavedLibraryPath)) {
        // The new start: never a third one, whatever the loader made of the path.
        RestoreLibraryPath(saved);
        return;
    }
    const std::string sal = std::string(kProgramFolder) + "/libuno_sal.so.3";
    if (LoadedFromProgramFolder() || ::access(sal.c_str(), R_OK) != 0)
        return;
    const char* former = std::getenv(kLibraryPath);
    const std::string saved = std::string(1, kSavedPrefix) + (former ? former : "");
    std::string path = kProgramFolder;
    if (former && *former)
        path.append(":").append(former);
    ::setenv(kSavedLibraryPath, saved.c_str(), 1);
    ::setenv(kLibraryPath, path.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not restarted: run on as it is.
    RestoreLibraryPath(saved.c_str());
}

} // namespace velmora

#else

namespace velmora {

void LoadOfficeLibrariesFromProgramFolder(char**) {}

} // namespace velmora

#endif
