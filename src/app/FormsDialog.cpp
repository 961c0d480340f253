/*
 * Lists the files of the forms folders in a dialog and has the desktop print or open the chosen
 * one. exec fills the list before the window appears; without files it ends there, after
 * ShowNoDocuments has told the user and, where it can, offered to open the folder for the user's
 * own forms. The path of a file travels in the data of its list item, from FillList to OnPrint.
 * Both places that start a desktop command go through RunShellVerbBriefly, which bounds the wait.
 */
#include "FormsDialog.h"

#include "platform/mail/DesktopShell.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "support/ProgramFiles.h"
#include "ui_FormsDialog.h"
#include "widgets/WaitCursor.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace velmora {

namespace {

constexpr char kNoDocuments[] = "Geen documenten gevonden in directory\n\n";
// Without documents: where the user's own forms go, and the offer to open that folder.
constexpr char kOwnFormsFolder[] =
    "\n\nZet uw PDF-formulieren in uw eigen map voor formulieren:\n\n";
constexpr char kOpenOwnFolder[] = "\n\nWilt u die map nu openen?";
constexpr char kFormsCaption[] = "Formulieren";
constexpr char kPrintCaption[] = "&Print";
constexpr char kOpenCaption[] = "&Openen";

// One limit for the whole process, read once at the start of each wait: a change counts from the
// next command on.
std::atomic<int> g_commandWaitLimitMs{5000};

// Runs the verb's command on a worker thread and waits, the windows repainting but taking no
// input, until it answers or the wait limit has passed; then the command goes on by itself.
// False in `answered` when it did not answer in time.
ShellOutcome RunShellVerbBriefly(ShellVerb verb, const std::string& path, bool* answered) {
    // Owned jointly by the worker and the waiting function: after a timeout the function returns
    // while the detached thread still has to write its outcome, which locals would not survive.
    struct Shared {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        ShellOutcome outcome;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, verb, path] {
        // The command runs before the mutex is taken; holding it here would block the waiting
        // loop, and with it the repainting, until the command ends.
        ShellOutcome outcome = RunShellVerb(verb, path);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->outcome = std::move(outcome);
        shared->done = true;
        shared->finished.notify_all();
    }).detach();

    QElapsedTimer clock;
    clock.start();
    const int limit = g_commandWaitLimitMs.load();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            // Checking `done` as well catches an answer given while events were being processed,
            // when nobody was waiting for the notification.
            if (shared->finished.wait_for(lock, std::chrono::milliseconds(20),
                                          [&] { return shared->done; })) {
                *answered = true;
                return shared->outcome;
            }
        }
        // Tested after the wait above, so even a limit of 0 gives the command up to 20 ms to
        // answer.
        if (clock.elapsed() >= limit) {
            *answered = false;
            return {};
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
}

} // namespace

std::vector<FormsDocument> ListFormsDocuments(const std::vector<std::string>& folders) {
    std::map<std::string, FormsDocument> byName; // a later folder's file replaces an earlier's
    for (const std::string& folder : folders) {
        // The error code keeps a missing or unreadable folder from throwing here; it is skipped
        // and the other folders still count.
        std::error_code error;
        std::filesystem::directory_iterator it(folder, error);
        if (error)
            continue;
        for (const std::filesystem::directory_entry& entry : it) {
            const std::string name = entry.path().filename().string();
            std::error_code typeError;
            if (name.empty() || name.front() == '.' || !entry.is_regular_file(typeError))
                continue;
            // With "a.pdf" in the folders /x and /y, in that order, the entry ends as /y/a.pdf.
            byName[name] = FormsDocument{name, folder + "/" + name};
        }
    }
    std::vector<FormsDocument> documents;
    documents.reserve(byName.size());
    for (auto& [name, document] : byName)
        documents.push_back(std::move(document));

    // Numeric mode puts "form2.pdf" before "form10.pdf", where a plain comparison of characters
    // would put 10 first.
    QCollator collator(QLocale(QLocale::Dutch, QLocale::Netherlands));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(documents.begin(), documents.end(),
                     [&collator](const FormsDocument& a, const FormsDocument& b) {
                         const int order =
                             collator.compare(QString::fromUtf8(a.name), QString::fromUtf8(b.name));
                         // Names that differ only in case, such as "A.pdf" and "a.pdf", collate as
                         // equal; the byte order then decides, here "A.pdf" first.
                         return order != 0 ? order < 0 : a.name < b.name;
                     });
    return documents;
}

FormsDialog::FormsDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormsDialog>()) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    connect(m_ui->formulierenList, &QListWidget::itemSelectionChanged, this,
            [this] { OnSelectionChange(); });
    connect(m_ui->printButton, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_ui->directPrintenCheck, &QCheckBox::clicked, this, [this] { OnDirectClicked(); });
}

FormsDialog::~FormsDialog() = default;

int FormsDialog::exec() {
    if (!FillList())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool FormsDialog::FillList() {
    m_ui->directPrintenCheck->setChecked(true);
    // setChecked does not emit clicked, so the caption of the button is brought up to date by
    // hand.
    OnDirectClicked();

    m_folders = FormsFolders();
    std::string folderText;
    for (const std::string& folder : m_folders)
        folderText += (folderText.empty() ? "" : "\n") + folder;
    m_folderText = CUnicodeString::FromUtf8(folderText);

    QListWidget* list = m_ui->formulierenList;
    list->clear();
    for (const FormsDocument& document : ListFormsDocuments(m_folders)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(document.name), list);
        // Kept as bytes: a file name that is not valid UTF-8 is changed in the shown text, but its
        // path still finds the file.
        item->setData(Qt::UserRole, QByteArray::fromStdString(document.path));
    }
    if (list->count() == 0) {
        ShowNoDocuments();
        QDialog::reject();
        return false;
    }
    list->setCurrentRow(0);
    OnSelectionChange();
    return true;
}

void FormsDialog::ShowNoDocuments() {
    CUnicodeString text(kNoDocuments);
    text.ConcatenateString(m_folderText);
    // The last folder is the user's own (the only one of a program in a folder of its own).
    const std::string own = m_folders.empty() ? std::string() : m_folders.back();
    // Tested in this order, so no folder is made when there is none to name; any failure leaves
    // just the message that nothing was found.
    if (own.empty() || !MakeProgramDataFolder() || !MakePrivateFolder(own)) {
        ShowErrorBox(this, text);
        return;
    }
    text.ConcatenateString(CUnicodeString(kOwnFormsFolder));
    text.ConcatenateString(CUnicodeString::FromUtf8(own));
    text.ConcatenateString(CUnicodeString(kOpenOwnFolder));
    if (ShowMessageBox(this, text, CUnicodeString(kFormsCaption), MsgIcon::Question,
                       MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    bool answered = false;
    ShellOutcome outcome;
    {
        WaitCursor waitCursor;
        outcome = RunShellVerbBriefly(ShellVerb::Open, own, &answered);
    }
    // No answer in time is not treated as a failure: `outcome` then holds only its default values,
    // with no error to report.
    if (answered && !outcome.succeeded)
        ShowErrorBox(this, CUnicodeString::FromUtf8(outcome.errorText));
}

void FormsDialog::OnSelectionChange() {
    const QListWidget* list = m_ui->formulierenList;
    m_ui->printButton->setEnabled(list->count() > 0 && !list->selectedItems().isEmpty());
}

// The caption must follow the same rule as the choice of verb in OnPrint: checked prints,
// unchecked opens.
void FormsDialog::OnDirectClicked() {
    m_ui->printButton->setText(ToQString(
        CUnicodeString(m_ui->directPrintenCheck->isChecked() ? kPrintCaption : kOpenCaption)));
}

void FormsDialog::OnPrint() {
    const QList<QListWidgetItem*> selected = m_ui->formulierenList->selectedItems();
    if (selected.isEmpty())
        return;
    const std::string path = selected.front()->data(Qt::UserRole).toByteArray().toStdString();
    const ShellVerb verb =
        m_ui->directPrintenCheck->isChecked() ? ShellVerb::Print : ShellVerb::Open;

    bool answered = false;
    ShellOutcome outcome;
    {
        WaitCursor waitCursor;
        outcome = RunShellVerbBriefly(verb, path, &answered);
    }
    // Still running after the wait: the viewer is up. The window stays open either way.
    if (answered && !outcome.succeeded)
        ShowErrorBox(this, CUnicodeString::FromUtf8(outcome.errorText));
}

void FormsDialog::SetCommandWaitLimit(int milliseconds) {
    g_commandWaitLimitMs.store(milliseconds);
}

QListWidget* FormsDialog::GetList() const {
    return m_ui->formulierenList;
}

} // namespace velmora
