// The small waiting window shown during long operations: a one-line message and a marker that
// moves 2 pixels every 100 ms, back and forth in its box. The user cannot close it.
//
// Qt draws widgets only on the GUI thread, so the window cannot animate itself from a thread of
// its own while the GUI thread is busy. Instead long work runs on a worker thread (RunWork,
// RunWithProgress) while the GUI thread keeps the marker moving and the program's other windows
// take no input; the user never sees a frozen window.
#pragma once

#include "support/UnicodeString.h"

#include <QPointer>
#include <functional>
#include <type_traits>

class QWidget;

namespace velmora {

class CProgressWindow;

class ProgressDialog {
public:
    // Creates the window hidden, centred over `owner` (over the screen when there is none),
    // with `caption` as its window text and `message` as its text. Without a running Qt
    // application the object is unusable: every operation then does nothing and fails.
    ProgressDialog(QWidget* owner, const CUnicodeString& message, const CUnicodeString& caption);
    virtual ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    bool IsUsable() const { return !m_window.isNull(); }
    // Shows the window without activating it and paints it at once.
    bool Show();
    bool Hide();
    bool SetMessage(const CUnicodeString& text);
    bool SetCaption(const CUnicodeString& text);

    // Runs `work` on a worker thread and returns when it is done. Meanwhile the GUI thread keeps
    // turning: the marker moves and windows repaint, but no window takes user input. Without
    // a usable window, or off the GUI thread, the work simply runs here.
    void RunWork(const std::function<void()>& work);

    // For tests and the window itself.
    QWidget* GetWindow() const;
    int GetMarkerPosition() const;
    // Makes the next construction fail as if no window could be made.
    static void SimulateCreationFailure(bool on);

private:
    QPointer<CProgressWindow> m_window;
};

// One tick of the marker: it bounces between left + 3 and right - 7 of its box, 2 pixels a tick.
struct MarkerStep {
    int x;
    int direction; // +1 or -1
};
MarkerStep AdvanceMarker(MarkerStep marker, int boxLeft, int boxRight);

// Shows a progress window over `owner` while `work` runs on a worker thread, then hides and
// destroys it and returns the work's result.
template <class T>
T RunWithProgress(QWidget* owner, const CUnicodeString& message, const CUnicodeString& caption,
                  const std::function<T()>& work) {
    ProgressDialog progress(owner, message, caption);
    progress.Show();
    if constexpr (std::is_void_v<T>) {
        progress.RunWork(work);
        progress.Hide();
    } else {
        T result{};
        progress.RunWork([&] { result = work(); });
        progress.Hide();
        return result;
    }
}

} // namespace velmora
