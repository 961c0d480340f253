// Velmora Server or Velmora Client, as the build selects (VELMORA_CLIENT_EDITION).
#include "CZPH_ClientApp.h"

int main(int argc, char** argv) {
    return velmora::RunApplication(argc, argv);
}
