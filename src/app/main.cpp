// Velmora Server or Velmora Client, as the build selects (VELMORA_CLIENT_EDITION).
#include "Application.h"
#include "posix/CoreDumps.h"
#if !VELMORA_CLIENT_EDITION
#include "platform/uno/OfficeLibraries.h"
#endif

int main(int argc, char** argv) {
#if !VELMORA_CLIENT_EDITION
    // May start the program anew, which would make it dumpable again: first.
    velmora::LoadOfficeLibrariesFromProgramFolder(argv);
#endif
    // Before anything reads the key or the register: a crash must leave neither in a file.
    velmora::DisableCoreDumps();
    return velmora::RunApplication(argc, argv);
}
