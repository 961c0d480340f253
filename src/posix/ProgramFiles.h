// Files named after the program: the database, backup, settings and key file and the forms
// folder take the executable's name. A program in a folder of the user's own (the build
// folder, a USB stick, also a write-protected one that holds them) keeps them beside itself.
// An installed program (its folder not writable by the user, or part of an installed tree that has
// a shared folder <prefix>/share/velmora beside its bin folder) keeps them in the user's data
// folder
// ($XDG_DATA_HOME/velmora, default ~/.local/share/velmora, mode 0700) under the same names,
// and its forms come from the shared folder plus the user's own "pdf" folder there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The absolute path of the running executable in UTF-8, or empty when it cannot be read.
std::string ProgramPath();

// Makes ProgramPath() answer `path` from now on; for the tools (which name the program whose
// files they handle) and for tests. An empty path restores the executable's own path.
void SetProgramPath(std::string path);

// The executable's path as /proc/self/exe gives it, without the " (deleted)" that Linux adds
// once the file has been replaced while the program runs (an upgrade, a rebuild), so that the
// program keeps finding its database and settings under the program's name.
std::string ExecutablePathFromLink(std::string link);

// The rule for files named after the program: a path holding ".exe" (any case) is cut at its
// first occurrence; any other path is kept whole. Then `extension` is appended. Case is kept.
std::string ProgramFileNameFor(std::string_view programPath, std::string_view extension);

// The program's file with `extension`: ProgramFileNameFor(ProgramPath(), extension), moved
// into the user's data folder for an installed program; false when the program path cannot
// be read or there is no data folder. Creates nothing (MakeProgramDataFolder does).
// (support/ProgramFiles.h has the form for the program's text type, ProgramFileName.)
bool ProgramFilePath(std::string_view extension, std::string* path);

// Creates the user's data folder when the running program is an installed one, before it
// writes a file there; true when its files' folder exists (or is the program's own folder).
bool MakeProgramDataFolder();

// True when the folder that holds `path` (a file that may not exist yet) can be written by
// the user: a database there can take its journal and its compacted copy.
bool IsWritableFolderOf(const std::string& path);

// True when the program's own database or key file lies beside the program at `programPath`.
bool HoldsOwnRegister(std::string_view programPath);

// Where the files of the program at `programPath` go when it is installed (IsInstalledProgram):
// the file name of ProgramFileNameFor in `dataFolder`.
std::string InstalledProgramFileNameFor(std::string_view programPath, std::string_view extension,
                                        std::string_view dataFolder);

// True when the program at `programPath` is an installed one: its folder exists and does not
// hold the program's own database or key (HoldsOwnRegister), and it is not writable by the
// user or is a "bin" folder with a shared "share/velmora" folder beside it.
bool IsInstalledProgram(std::string_view programPath);

// The user's data folder of Velmora: $XDG_DATA_HOME/velmora when that variable holds an
// absolute path, else $HOME/.local/share/velmora; empty when neither can be found.
std::string UserDataFolder();

// Creates `folder` and its missing parents; the folder itself gets mode 0700. True when it
// exists afterwards as a folder.
bool MakePrivateFolder(const std::string& folder);

// The installation's shared folder of the program at `programPath`
// (<prefix>/share/velmora for <prefix>/bin/program).
std::string SharedDataFolderFor(std::string_view programPath);

// The forms folders, in the order their files are listed; a file of a later folder replaces
// one of the same name from an earlier folder. A program in a folder of its own has one: "pdf"
// beside it. An installed program has the shared "pdf" folder and then the user's own.
std::vector<std::string> FormsFolders();

// The program file's name without its folder and extension ("velmora-server"): the caption of
// messages that name no caption of their own.
std::string ProgramBaseName();

// The folder that holds the program, without a trailing slash; empty when unknown.
std::string ProgramFolder();

} // namespace velmora
