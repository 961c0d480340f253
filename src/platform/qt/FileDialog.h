// The one way the program asks the user for a file name, so that tests can answer in advance.
#pragma once

#include "support/UnicodeString.h"

#include <string>
#include <vector>

class QWidget;

namespace velmora {

enum class FileDialogMode { Open, Save, OpenMany };

// Shows the standard file dialog. `folder` (UTF-8) is where it starts, `filter` a Qt name
// filter such as "Tekstbestanden (*.txt);;Alle bestanden (*)". Returns the chosen file's path
// in UTF-8, or empty when the user cancelled.
std::string ShowFileDialog(QWidget* owner, FileDialogMode mode, const CUnicodeString& caption,
                           const std::string& folder, const CUnicodeString& filter);

// The open dialog in which the user may choose several files: their paths in UTF-8, in the
// order the dialog gives them; empty when the user cancelled.
std::vector<std::string> ShowOpenFilesDialog(QWidget* owner, const CUnicodeString& caption,
                                             const std::string& folder,
                                             const CUnicodeString& filter);

// Test hook: while enabled, no dialog appears and each call takes the next prepared answer
// (an empty answer is a cancel; none prepared is a cancel too). For ShowOpenFilesDialog an
// answer holds the paths one a line.
class FileDialogHook {
public:
    struct Shown {
        FileDialogMode mode;
        std::u16string caption;
        std::string folder;
        std::u16string filter;
        std::string answer;
    };

    static void Enable(bool on);
    static void PrepareAnswer(std::string path);
    static std::vector<Shown> TakeShown();
    static void Reset();
};

} // namespace velmora
