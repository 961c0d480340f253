// Velmora Server or Velmora Client, as the build selects (VELMORA_CLIENT_EDITION).
#include "CZPH_ClientApp.h"
#include "platform/posix/CoreDumps.h"

int main(int argc, char** argv) {
    // Before anything reads the key or the register: a crash must leave neither in a file.
    velmora::DisableCoreDumps();
    return velmora::RunApplication(argc, argv);
}
