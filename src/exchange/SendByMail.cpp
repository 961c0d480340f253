#include "SendByMail.h"

#include "TransferFile.h"
#include "platform/mail/MailAttachments.h"
#include "platform/mail/MailText.h"
#include "platform/mail/Mapi.h"
#include "platform/qt/MessageBox.h"
#include "posix/FileIo.h"
#include "support/SettingsFile.h"
#include "widgets/ProgressDialog.h"

namespace velmora {

namespace {

constexpr char kCaption[] = "E-Mail";
constexpr char kStarting[] = "Starten E-mail";
constexpr char kFilling[] = "Vullen van E-mail";
constexpr char kNotInstalled[] = "Mapi Niet geinstalleerd";
constexpr char kNoAddress[] = "Geen E-Mail adres gevonden";
constexpr char kSendFailed[] = "Fout met versturen E-Mail";

// Gives the transfer file a name the hand-over can carry; false (nothing renamed) when the
// rename fails.
bool MakeAttachmentNameSafe(std::string* path, std::string* name) {
    const std::string safeName = MailSafeText(*name);
    if (safeName == *name)
        return true;
    const std::string safePath = FolderOfPath(*path) + "/" + safeName;
    if (!RenameFile(*path, safePath, nullptr))
        return false;
    *path = safePath;
    *name = safeName;
    return true;
}

} // namespace

bool SendEmployeeByMail(QWidget* owner, const CRecordTable* employee,
                        const CRecordTable* children) {
    if (!employee || !children)
        return false;

    ProgressDialog progress(owner, CUnicodeString(kStarting), CUnicodeString(kCaption));
    progress.Show();

    CMapi mapi;
    if (!mapi.IsLoaded()) {
        progress.Hide();
        ShowErrorBox(owner, CUnicodeString(kNotInstalled));
        return false;
    }

    progress.SetMessage(CUnicodeString(kFilling));
    CUnicodeString pathText, nameText, subjectText;
    if (!WriteTransferFile(employee, children, &pathText, &nameText, &subjectText)) {
        progress.Hide();
        return false;
    }
    std::string path = pathText.ToUtf8();
    std::string name = nameText.ToUtf8();
    const std::string folder = FolderOfPath(path);
    if (!MakeAttachmentNameSafe(&path, &name)) {
        RemoveTempPath(folder);
        progress.Hide();
        return false;
    }

    const CSettingsFile settings = CSettingsFile::ProgramFile();
    CUnicodeString address;
    settings.ReadString(settings::Settings, settings::EMail, &address);
    if (address.IsEmpty()) {
        progress.Hide();
        ShowErrorBox(owner, CUnicodeString(kNoAddress));
        RemoveTempPath(folder); // nobody has seen it
        return false;
    }

    MailMessage message;
    message.to.push_back(address.ToUtf8()); // one recipient, whatever it holds
    message.subject = subjectText.ToUtf8();
    message.attachmentPaths.push_back(path);
    message.attachmentNames.push_back(name);

    // xdg-email runs off the GUI thread while the progress window keeps moving.
    bool sent = false;
    progress.RunWork([&] { sent = mapi.SendMail(message); });
    progress.Hide();
    if (mapi.GetLastError() == mailerr::Refused || mapi.GetLastError() == mailerr::NotStarted) {
        RemoveTempPath(folder); // no mail program got it
    } else {
        // The mail program reads the file when it wants to, also after a failure it reported.
        KeepUntilProgramCloses(folder);
    }
    if (!sent)
        ShowErrorBox(owner, CUnicodeString(kSendFailed));

    mapi.UnloadMapi();
    return sent;
}

} // namespace velmora
