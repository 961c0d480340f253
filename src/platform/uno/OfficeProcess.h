// Starting the spreadsheet program. It must outlive the export that starts it (the user keeps
// working in the workbook after Velmora let go of it, and after Velmora ended), so it runs in
// a session of its own, is not a child this program waits for, and is never killed by it.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Absolute path of the spreadsheet program: `program` when it names an executable file,
// else "soffice" on PATH, else the one of the LibreOffice installation found at build time.
// Empty when none is found.
std::string FindOfficeProgram(const std::string& program);

// Starts `arguments[0]` with `arguments` as its argv (never through a shell), detached:
// stdin, stdout and stderr are /dev/null. False, with the reason, when it could not start.
bool StartDetached(const std::vector<std::string>& arguments, std::string* error);

} // namespace velmora
