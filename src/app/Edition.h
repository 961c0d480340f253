// The edition this program is built as. One code base gives two programs: Velmora Server, the
// payroll administrator's, and Velmora Client, the employer's, which cannot receive, import or
// export. The build sets VELMORA_CLIENT_EDITION to 0 or 1 for each program.
#pragma once

#ifndef VELMORA_CLIENT_EDITION
#error "VELMORA_CLIENT_EDITION must be set by the build: 0 for Velmora Server, 1 for Velmora Client"
#endif

#include "ServerCommands.h"
#if !VELMORA_CLIENT_EDITION
#include "ServerEditionCommands.h"
#endif

namespace velmora::edition {

inline constexpr bool kClient = VELMORA_CLIENT_EDITION != 0;
inline constexpr bool kServer = !kClient;

// Main window title, caption of the close question and of the opening progress window.
inline constexpr const char* kTitle = kClient ? "Velmora Client" : "Velmora Server";
inline constexpr const char* kCloseQuestion =
    kClient ? "Velmora Client afsluiten?" : "Velmora Server afsluiten?";
inline constexpr const char* kAboutCaption =
    kClient ? "Informatie Velmora Client" : "Informatie Velmora Server";
inline constexpr const char* kAboutText =
    kClient ? "Velmora Client Versie 1.9" : "Velmora Server Versie 1.9";

// The main window's receiving and exporting commands: the administrator's, or none in the
// employer's edition, whose program then holds none of their code.
#if VELMORA_CLIENT_EDITION
inline constexpr ServerCommandsFactory kServerCommands = nullptr;
#else
inline constexpr ServerCommandsFactory kServerCommands = &MakeServerEditionCommands;
#endif

} // namespace velmora::edition
