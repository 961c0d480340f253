// The receiver of everything dropped on the drop window. It accepts files given by path
// (text/uri-list with local file: URLs), attachments that a mail program offers as named
// content (a file name and its bytes), and attachments that an X11 mail program offers only
// as a promise (XdndDirectSave0), which it asks the source to save into a private file.
// Named content lands in a new private temporary file whose name begins with "qz_", a
// promised file in a new private folder "qz_..." of its own; the user's own files are only
// read. Each received file joins the pending drop
// list, and a completed drop posts DropTarget::kCompletedDrop to the notify window, which runs
// the import once the drag has finished.
#pragma once

#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

class QMimeData;
class QWidget;

namespace velmora {

// The formats a drag may offer, in the order the drop takes them.
namespace dropfmt {
inline constexpr char UriList[] = "text/uri-list";
inline constexpr char DirectSave[] = "XdndDirectSave0";
inline constexpr char ContentName[] = "application/x-kde-suggestedfilename";
inline constexpr char Content[] = "application/octet-stream";
} // namespace dropfmt

// The prefix of the temporary copies of dropped attachments.
inline constexpr char kDropCopyPrefix[] = "qz_";

class DropTarget : public QObject {
public:
    // The event a completed drop posts to the notify window (the first user event number
    // plus 25, as the main window expects it).
    static constexpr QEvent::Type kCompletedDrop = static_cast<QEvent::Type>(QEvent::User + 25);

    explicit DropTarget(QObject* parent = nullptr);
    ~DropTarget() override;

    // Starts receiving drops on `window`; `notify` is told of every completed drop, and
    // `callback`, when given, is called first. Refused while registered for a window that
    // still exists.
    bool Register(QWidget* window, QObject* notify, std::function<void()> callback = {});
    void Revoke();
    bool IsRegistered() const { return !m_registered.isNull(); }
    QWidget* GetRegisteredWindow() const { return m_registered.data(); }

    // Ready (drops accepted) or busy (every drag refused, the no-drop cursor shown).
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // The drag-and-drop steps, as the registered window's drag events reach them. Each sets
    // `effect` to Qt::CopyAction or Qt::IgnoreAction.
    // False when busy or without data (`effect` then untouched).
    bool DragEnter(const QMimeData* data, Qt::DropAction* effect);
    void DragOver(Qt::DropAction* effect) const;
    void DragLeave() {}
    // Takes what the drop offers into the pending list; false (no effect) when nothing could
    // be taken.
    bool Drop(const QMimeData* data, Qt::DropAction* effect);

    // The pending drop list: one entry per received file, its path and whether it is a
    // temporary copy of ours.
    int GetPendingCount() const { return m_pendingPaths.GetCount(); }
    bool GetPending(int index, CUnicodeString* path, bool* temporary) const;
    // Deletes the temporary copies and empties the list.
    void EmptyPendingList();

    const CUnicodeStringArray& AcceptedFormats() const { return m_acceptedFormats; }
    bool IsDataAcceptable() const { return m_dataAcceptable; }

    // For tests: the next Register fails as if the platform had refused it.
    static void SimulateRegistrationFailure(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddPending(const std::string& path, bool temporary);
    int TakeFiles(const QMimeData* data);
    int TakeDirectSave(const QMimeData* data);
    int TakeNamedContent(const QMimeData* data);

    QPointer<QWidget> m_registered;
    QPointer<QObject> m_notify;
    std::function<void()> m_callback;
    bool m_dataAcceptable = false;
    bool m_enabled = true;
    CUnicodeStringArray m_pendingPaths;
    CUnicodeStringArray m_pendingTemporary; // "0": the user's own file, "1": our copy
    CUnicodeStringArray m_acceptedFormats;
};

} // namespace velmora
