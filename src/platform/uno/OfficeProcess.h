// Finding and starting the spreadsheet program. It must outlive the export that starts it (the
// user keeps working in the workbook after Velmora let go of it, and after Velmora ended), so
// it is started without waiting, in a session of its own, and never killed by this program.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Absolute path of the spreadsheet program: `program` when it names an executable file (or
// a program on PATH), else "soffice" on PATH, else the one of the LibreOffice installation
// found at build time. Empty when none is found.
std::string FindOfficeProgram(const std::string& program);

// Starts the program of `arguments` (its path first) without waiting for it. False, with the
// reason, when it could not start.
bool StartOfficeProgram(const std::vector<std::string>& arguments, std::string* error);

} // namespace velmora
