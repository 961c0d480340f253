// LibreOffice's UNO runtime finds its bridge, registries and helper libraries beside the copy
// of its libraries that the loader took. The system's library folder holds only links to
// them, so a program that uses UNO must have them loaded from LibreOffice's program folder;
// without a run path into that (another package's private) folder, only the loader's
// LD_LIBRARY_PATH at start can say so.
#pragma once

namespace velmora {

// Called first thing in main() of a program that links the UNO runtime. When LibreOffice is
// installed and its UNO libraries were loaded from elsewhere, starts this program again
// (execv of /proc/self/exe with `argv`) with LibreOffice's program folder first on
// LD_LIBRARY_PATH; once they come from there, gives LD_LIBRARY_PATH back its former value,
// so that the programs this one starts never see it. Without LibreOffice, or when the new
// start cannot be made, returns and the program runs on (the export then says the
// spreadsheet program cannot be started).
void LoadOfficeLibrariesFromProgramFolder(char** argv);

} // namespace velmora
