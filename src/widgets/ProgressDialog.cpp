/*
 * Drives a small frameless waiting window from the GUI thread while the caller's work runs on
 * another one. ProgressDialog is a thin handle around a CProgressWindow; without that window its
 * calls fail or do nothing, and RunWork then runs the work in place. The window's own timer moves
 * the marker and asks for a repaint, so it moves only while an event loop turns, and RunWork
 * supplies that loop. Show comes before RunWork if the window is to be seen, as RunWork does not
 * show it.
 */
#include "ProgressDialog.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <exception>
#include <qdrawutil.h>
#include <thread>

namespace velmora {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;
constexpr int kFrame = 2; // the raised dialog edge on each side
constexpr int kTimerMs = 100;

// Consumed by the next constructor through exchange, so one request spoils one construction only.
std::atomic<bool> g_failNextCreation{false};

} // namespace

// Both limits are tested before the step, so the turn happens on the tick after a limit is
// reached. In a box from 148 to 292 the limits are 151 and 285: a marker at 285 turns and goes to
// 283, one at 151 goes to 153. The starting position 3 is lifted to 151 first and comes out as
// 153.
MarkerStep AdvanceMarker(MarkerStep marker, int boxLeft, int boxRight) {
    if (marker.x >= boxRight - 7) {
        marker.direction = -1;
        marker.x = boxRight - 7;
    }
    if (marker.x <= boxLeft + 3) {
        marker.x = boxLeft + 3;
        marker.direction = 1;
    }
    marker.x += 2 * marker.direction;
    return marker;
}

// The window itself: frame, message and the moving marker in its box.
class CProgressWindow : public QWidget {
public:
    explicit CProgressWindow(QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The ProgressDialog destructor deletes the window, so closing must not do it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFixedSize(kWidth, kHeight);
        setWindowTitle(QStringLiteral("Progress"));
        setCursor(Qt::WaitCursor);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);

        const int cw = ClientWidth(), ch = ClientHeight();
        m_message = new QLabel(QStringLiteral("Waiting...."), this);
        m_message->setTextFormat(Qt::PlainText);
        m_message->setAlignment(Qt::AlignCenter);
        // This gives y 38 and height 36, so the text ends above the marker's box, which begins at
        // y 88.
        m_message->setGeometry(kFrame + 6, kFrame + ch / 2 - 12, cw - 12, ch / 2 - 12);

        CentreOverOwner(owner);
        m_marker = 3;
        m_timer.start(kTimerMs, this); // animates from creation, shown or not
    }

    void SetMessage(const QString& text) { m_message->setText(text); }
    QString Message() const { return m_message->text(); }
    int Marker() const { return m_marker.load(); }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); } // the user cannot close it

    void keyPressEvent(QKeyEvent* event) override { event->accept(); }

    void timerEvent(QTimerEvent* event) override {
        // Timers other than the marker's belong to the base class.
        if (event->timerId() != m_timer.timerId()) {
            QWidget::timerEvent(event);
            return;
        }
        const Box box = MarkerBox();
        const MarkerStep next = AdvanceMarker({m_marker.load(), m_direction}, box.left, box.right);
        m_marker.store(next.x);
        m_direction = next.direction;
        // The area is one pixel larger than the box above, below and on the right, so the old
        // outline is erased along with the new one being drawn.
        update(QRect(box.left, box.top - 1, box.right - box.left + 2, box.bottom - box.top + 3));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), false);
        const Box box = MarkerBox();
        painter.setPen(QPen(QColor(0, 0, 170), 1));
        painter.drawPolyline(QPolygon({QPoint(box.left, box.top), QPoint(box.right, box.top),
                                       QPoint(box.right, box.bottom), QPoint(box.left, box.bottom),
                                       QPoint(box.left, box.top)}));
        // Before the first tick the marker still has its starting position left of the box.
        const int x = std::max(m_marker.load(), box.left + 3);
        // Three sides are enough, since the top edge of the box closes the marker.
        painter.drawPolyline(QPolygon({QPoint(x, box.top), QPoint(x, box.bottom),
                                       QPoint(x + 4, box.bottom), QPoint(x + 4, box.top)}));
    }

private:
    struct Box {
        int left, top, right, bottom;
    };

    static int ClientWidth() { return kWidth - 2 * kFrame; }
    static int ClientHeight() { return kHeight - 2 * kFrame; }

    // The marker's box in window coordinates (origin at the outer top-left corner).
    static Box MarkerBox() {
        // With the present sizes cw is 296, ch is 96 and f is 4, so the box runs from 148 to 292
        // across and from 88 to 92 down.
        const int cw = ClientWidth(), ch = ClientHeight(), f = kWidth - cw;
        const int bottom = ch - f;
        return {cw / 2, bottom - 4, cw - f, bottom};
    }

    // A visible owner window is preferred over its screen, because centring on a hidden one would
    // use a place the user cannot see. On a 1920 by 1080 screen at the origin the window lands at
    // 810, 490.
    void CentreOverOwner(QWidget* owner) {
        QRect area;
        if (owner && owner->window()->isVisible())
            area = owner->window()->frameGeometry();
        else if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
            area = screen->geometry();
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }

    QLabel* m_message = nullptr;
    QBasicTimer m_timer;
    std::atomic<int> m_marker{3};
    int m_direction = 1;
};

ProgressDialog::ProgressDialog(QWidget* owner, const CUnicodeString& message,
                               const CUnicodeString& caption) {
    // The exchange stands first so that the flag is used up even when one of the other conditions
    // would fail the construction anyway.
    if (g_failNextCreation.exchange(false) || !qApp || QThread::currentThread() != qApp->thread())
        return; // unusable: every call does nothing
    m_window = new CProgressWindow(owner);
    SetCaption(caption);
    SetMessage(message);
}

ProgressDialog::~ProgressDialog() {
    // The owner deletes its child windows, and the QPointer is then null, so the window is not
    // deleted twice.
    if (m_window) {
        m_window->hide();
        delete m_window.data();
    }
}

bool ProgressDialog::Show() {
    if (!m_window)
        return false;
    m_window->show();
    // Paint now: the caller is about to keep the GUI thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_window->repaint();
    return true;
}

bool ProgressDialog::Hide() {
    if (!m_window)
        return false;
    m_window->hide();
    return true;
}

bool ProgressDialog::SetMessage(const CUnicodeString& text) {
    if (!m_window)
        return false;
    m_window->SetMessage(ToQString(text));
    return true;
}

bool ProgressDialog::SetCaption(const CUnicodeString& text) {
    if (!m_window)
        return false;
    m_window->setWindowTitle(ToQString(text));
    return true;
}

// The worker thread sets done and queues a quit, while this thread turns a local event loop until
// done is set. An exception from the work is carried over and thrown again here, so the caller
// sees it as if the work had run in place. An empty function returns at once.
void ProgressDialog::RunWork(const std::function<void()>& work) {
    if (!work)
        return;
    if (!m_window || !qApp || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    QObject context; // lives on the GUI thread: the finish call is queued to it
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // done must be set before the quit is queued. Otherwise the loop could end while done is
        // still false, and be entered again with no further quit to come.
        done.store(true);
        QMetaObject::invokeMethod(
            &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The window keeps animating and repainting; keyboard and mouse wait until the work is done.
    while (!done.load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining also makes failure readable here, and a thread still joinable at its destruction
    // would end the program.
    worker.join();
    // The queued finish call may still be waiting: let it run against a loop that is not running.
    QCoreApplication::sendPostedEvents(&context);
    if (failure)
        std::rethrow_exception(failure);
}

QWidget* ProgressDialog::GetWindow() const {
    return m_window.data();
}

// A position of -1 means that there is no window.
int ProgressDialog::GetMarkerPosition() const {
    return m_window ? m_window->Marker() : -1;
}

void ProgressDialog::SimulateCreationFailure(bool on) {
    g_failNextCreation.store(on);
}

} // namespace velmora
