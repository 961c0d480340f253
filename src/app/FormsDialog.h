// The forms window: the standard documents (blank forms, mostly PDF) delivered
// in the folder "pdf" beside the program. The user opens the chosen one in the desktop's
// viewer or prints it on the default printer; the window stays open for further documents.
#pragma once

#include "support/UnicodeString.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QListWidget;

namespace Ui {
class FormsDialog;
}

namespace velmora {

struct FormsDocument {
    std::string name; // the file name as the file system has it
    std::string path; // folder + "/" + name
};
// The documents of the forms folders (FormsFolders): every regular file (not hidden, not a folder),
// sorted the way a file manager shows them: without regard to case, numbers by their value. A name
// found in more than one folder is listed once, from the last folder (the user's own).
std::vector<FormsDocument> ListFormsDocuments(const std::vector<std::string>& folders);

class FormsDialog : public QDialog {
public:
    explicit FormsDialog(QWidget* parent = nullptr);
    ~FormsDialog() override;

    // Fills the list and runs the window until it closes; Rejected at once when there are no
    // documents (after the message).
    int exec() override;
    // Fills the list; false when there is nothing to offer (the message has been shown).
    bool FillList();

    // Handlers of the list's selection change, "&Print" ("&Openen") and "&Direct printen ...".
    void OnSelectionChange();
    void OnPrint();
    void OnDirectClicked();

    // How long the window waits for "print" or "open" to answer before it lets the command
    // go on by itself (a viewer started by xdg-open may keep it running). For tests.
    static void SetCommandWaitLimit(int milliseconds);

    QListWidget* GetList() const;
    // The folders this window lists, as shown in the message when they hold nothing.
    const CUnicodeString& GetFolderText() const { return m_folderText; }

private:
    // Says that there are no documents; when the user's own forms folder exists or can be
    // made, names it and offers to open it (xdg-open).
    void ShowNoDocuments();

    std::unique_ptr<Ui::FormsDialog> m_ui;
    std::vector<std::string> m_folders;
    CUnicodeString m_folderText;
};

} // namespace velmora
