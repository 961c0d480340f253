#include "DropTarget.h"

#include "exchange/TransferFile.h"
#include "platform/qt/DirectSave.h"
#include "posix/FileIo.h"
#include "support/AnsiCodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstring>
#include <sys/stat.h>

namespace velmora {
namespace {

bool g_failRegistration = false;

constexpr const char* kAcceptedFormats[] = {dropfmt::UriList, dropfmt::DirectSave,
                                            dropfmt::ContentName, dropfmt::Content};

// Writes `bytes` into our new file `path`; false when it could not be written whole.
bool WriteCopy(const std::string& path, const QByteArray& bytes) {
    return ReplaceFileAtomically(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 0600,
        nullptr);
}

// The name under which a promised attachment is asked for.
constexpr char kPromisedFileName[] = "bijlage.txt";

// Copies the user's file `from` into our new file `to`; of a file larger than a transfer file
// may be, enough to be refused as one.
bool CopyFileContent(const std::string& from, const std::string& to) {
    std::string bytes;
    return ReadFileStart(from, kMaxTransferFileSize + 1, &bytes, nullptr) &&
           ReplaceFileAtomically(to, bytes, 0600, nullptr);
}

// A new private "qz_" file for a copy; empty when none can be made.
std::string NewCopyFile() {
    return CreateTempFile(kDropCopyPrefix);
}

} // namespace

DropTarget::DropTarget(QObject* parent) : QObject(parent) {}

DropTarget::~DropTarget() {
    Revoke();
    EmptyPendingList();
}

void DropTarget::SimulateRegistrationFailure(bool on) {
    g_failRegistration = on;
}

bool DropTarget::Register(QWidget* window, QObject* notify, std::function<void()> callback) {
    if (!window || IsRegistered())
        return false;
    m_notify = notify;
    m_enabled = true;
    m_callback = std::move(callback);
    if (g_failRegistration) {
        g_failRegistration = false;
        return false;
    }
    m_registered = window;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    m_acceptedFormats.RemoveAll();
    for (const char* format : kAcceptedFormats)
        m_acceptedFormats.Add(format);
    return true;
}

void DropTarget::Revoke() {
    if (QWidget* window = m_registered.data()) {
        window->removeEventFilter(this);
        window->setAcceptDrops(false);
    }
    m_registered = nullptr;
}

bool DropTarget::DragEnter(const QMimeData* data, Qt::DropAction* effect) {
    m_dataAcceptable = false;
    if (!m_enabled || !data)
        return false;
    // The first format the data offers that is one of ours decides.
    const QStringList offered = data->formats();
    for (const QString& format : offered) {
        if (m_acceptedFormats.Find(format.toLatin1().constData()) >= 0) {
            m_dataAcceptable = true;
            break;
        }
    }
    if (effect)
        *effect = m_dataAcceptable ? Qt::CopyAction : Qt::IgnoreAction;
    return true;
}

void DropTarget::DragOver(Qt::DropAction* effect) const {
    if (effect)
        *effect = m_dataAcceptable ? Qt::CopyAction : Qt::IgnoreAction;
}

void DropTarget::AddPending(const std::string& path, bool temporary) {
    m_pendingPaths.Add(CUnicodeString::FromUtf8(path));
    m_pendingTemporary.Add(temporary ? "1" : "0");
}

int DropTarget::TakeFiles(const QMimeData* data) {
    if (!data->hasUrls())
        return 0;
    int added = 0;
    for (const QUrl& url : data->urls()) {
        // Only files of this machine; a mail program's own message URL is no file.
        if (!url.isLocalFile())
            continue;
        // The path's own bytes: a name in another encoding than UTF-8 (a Latin-1 "caf\xE9.txt")
        // would otherwise come out of the URL as another name.
        const std::string path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
        // A folder, a link to nothing or a link loop is taken as well, so that the import
        // says why it is no file; only a path where nothing is at all is left out.
        struct stat info {};
        if (path.empty() || ::lstat(path.c_str(), &info) != 0)
            continue;
        const bool isFile = ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
        if (IsValidUtf8(path)) {
            AddPending(path, false);
        } else {
            // The program's texts cannot carry that name: a private copy of the file is
            // imported instead, and the user's file is left as it is.
            if (!isFile)
                continue;
            const std::string copy = NewCopyFile();
            if (copy.empty())
                continue;
            if (!CopyFileContent(path, copy)) {
                RemoveTempPath(copy);
                continue;
            }
            AddPending(copy, true);
        }
        ++added;
    }
    return added;
}

int DropTarget::TakeDirectSave(const QMimeData* data) {
    if (!data->hasFormat(QLatin1String(dropfmt::DirectSave)))
        return 0;
    // The source is given a name that does not exist yet, in a private folder of ours: a
    // source that will not overwrite a file saves under a name of its own beside it.
    const std::string folder = CreateTempFolder(kDropCopyPrefix);
    if (folder.empty())
        return 0;
    const std::string path = folder + "/" + kDropCopyPrefix + kPromisedFileName;
    if (RequestDirectSave(data, path) == DirectSaveResult::Saved) {
        const QFileInfoList saved =
            QDir(QString::fromStdString(folder)).entryInfoList(QDir::Files | QDir::Hidden);
        if (saved.size() == 1 && saved.front().size() > 0 && !saved.front().isSymLink()) {
            AddPending(saved.front().absoluteFilePath().toStdString(), true);
            return 1;
        }
    }
    RemoveTempPath(folder); // refused, failed or nothing usable written
    return 0;
}

int DropTarget::TakeNamedContent(const QMimeData* data) {
    if (!data->hasFormat(QLatin1String(dropfmt::ContentName)) ||
        !data->hasFormat(QLatin1String(dropfmt::Content)))
        return 0;
    const QByteArray bytes = data->data(QLatin1String(dropfmt::Content));
    if (bytes.isEmpty())
        return 0; // nothing to copy: the item is skipped
    const std::string path = NewCopyFile();
    if (path.empty())
        return 0;
    if (!WriteCopy(path, bytes)) {
        RemoveTempPath(path);
        return 0;
    }
    AddPending(path, true);
    return 1;
}

bool DropTarget::Drop(const QMimeData* data, Qt::DropAction* effect) {
    if (effect)
        *effect = Qt::IgnoreAction;
    if (!data)
        return false;
    // Files by path first; then a promised attachment, which the source saves for us (and
    // which it may refuse, offering its content instead); then named content.
    int added = TakeFiles(data);
    if (added == 0) {
        added = TakeDirectSave(data);
        if (added == 0)
            added = TakeNamedContent(data);
    }
    if (added == 0)
        return false;
    if (effect)
        *effect = Qt::CopyAction;
    if (m_callback)
        m_callback();
    // The import runs once the drag is over, never inside the drop.
    if (QObject* notify = m_notify.data())
        QCoreApplication::postEvent(notify, new QEvent(kCompletedDrop));
    return true;
}

bool DropTarget::GetPending(int index, CUnicodeString* path, bool* temporary) const {
    if (index < 0 || index >= GetPendingCount())
        return false;
    if (path)
        *path = m_pendingPaths.GetAt(index);
    if (temporary)
        *temporary = m_pendingTemporary.GetAt(index).StringCompareNoCaseA("1") == 0;
    return true;
}

void DropTarget::EmptyPendingList() {
    for (int i = 0; i < GetPendingCount(); ++i) {
        bool temporary = false;
        CUnicodeString path;
        if (!GetPending(i, &path, &temporary) || !temporary)
            continue;
        const std::string file = path.ToUtf8();
        RemoveTempPath(file);
        // A promised file lies in a private folder of its own, which goes with it.
        const std::string folder = FolderOfPath(file);
        const std::size_t slash = folder.rfind('/');
        if (folder != TempFolder() && FolderOfPath(folder) == TempFolder() &&
            folder.compare(slash + 1, std::strlen(kDropCopyPrefix), kDropCopyPrefix) == 0)
            RemoveTempPath(folder);
    }
    m_pendingPaths.RemoveAll();
    m_pendingTemporary.RemoveAll();
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_registered.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        Qt::DropAction effect = Qt::IgnoreAction;
        if (DragEnter(drag->mimeData(), &effect) && effect == Qt::CopyAction) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore(); // the no-drop cursor
        }
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        Qt::DropAction effect = Qt::IgnoreAction;
        DragOver(&effect);
        if (m_enabled && effect == Qt::CopyAction) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        DragLeave();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        Qt::DropAction effect = Qt::IgnoreAction;
        if (Drop(drop->mimeData(), &effect)) {
            drop->setDropAction(effect);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace velmora
