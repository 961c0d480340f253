// Drives the modal windows that a test's action opens. A modal window runs an event loop of
// its own, so the test cannot act on it after the call that opened it: instead the driver's
// timer, which keeps firing inside that loop, finds the window among the visible windows and
// hands it to the test's handler there. Every widget test drives its modal windows through
// this.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::test {

// Which windows a handler is for.
using WindowMatch = std::function<bool(const QWidget&)>;

// The windows of the class `Window` or of a class derived from it.
template <class Window> WindowMatch OfClass() {
    return [](const QWidget& window) { return dynamic_cast<const Window*>(&window) != nullptr; };
}

// The windows of `match` but `shown`, a window on screen before the action that a handler is
// not for.
inline WindowMatch Except(const QWidget* shown, WindowMatch match) {
    return [shown, match = std::move(match)](const QWidget& window) {
        return &window != shown && match(window);
    };
}

// `window` once it runs its own modal loop (opening it may turn the event loop before).
inline WindowMatch RunningModal(const QWidget* window) {
    return [window](const QWidget& shown) {
        return &shown == window && QApplication::activeModalWidget() == window;
    };
}

class ModalWindows {
public:
    // A handler takes a pointer to the class of window it is for (QDialog*, QMessageBox*, a
    // window class of the program): it runs on windows of that class only.
    ModalWindows() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    // The next matching window that shows gets `handler`. Handlers queued this way run in the
    // order they were queued, each on a window of its own; the handler closes the window.
    template <class Handler> void When(WindowMatch match, Handler handler) {
        m_queued.push_back(MakeRule(std::move(match), std::move(handler)));
    }

    // Every matching window that shows while the driver lives gets `handler` and is then
    // closed (a dialog rejected), unless the handler closed it already.
    template <class Handler> void Every(WindowMatch match, Handler handler) {
        m_every.push_back(MakeRule(std::move(match), std::move(handler)));
    }
    void Every(WindowMatch match) {
        Every(std::move(match), [](QWidget*) {});
    }

    // How many handlers queued with When have not run yet.
    int Pending() const { return static_cast<int>(m_queued.size()); }
    // On how many windows this driver's handlers ran.
    int Handled() const { return m_handled; }

private:
    struct Rule {
        WindowMatch match;
        std::function<void(QWidget*)> handler;
    };

    // The class of window a handler takes.
    template <class F> struct HandlerArgument : HandlerArgument<decltype(&F::operator())> {};
    template <class C, class R, class A> struct HandlerArgument<R (C::*)(A) const> {
        using type = std::remove_pointer_t<A>;
    };
    template <class C, class R, class A> struct HandlerArgument<R (C::*)(A)> {
        using type = std::remove_pointer_t<A>;
    };

    template <class Handler> static Rule MakeRule(WindowMatch match, Handler handler) {
        using Window = typename HandlerArgument<Handler>::type;
        static_assert(std::is_base_of_v<QWidget, Window>, "a handler takes a window pointer");
        return {[match = std::move(match)](const QWidget& window) {
                    if constexpr (std::is_same_v<std::remove_cv_t<Window>, QWidget>)
                        return match(window);
                    else
                        return dynamic_cast<const Window*>(&window) != nullptr && match(window);
                },
                [handler = std::move(handler)](QWidget* window) mutable {
                    handler(static_cast<Window*>(window));
                }};
    }

    // The windows a handler ran on in the time they are on screen, shared by all drivers so
    // that a window gets one handler even while drivers are nested; a window counts as new
    // again once it has been hidden.
    static std::vector<QPointer<QWidget>>& Taken() {
        static std::vector<QPointer<QWidget>> taken;
        return taken;
    }
    static bool IsTaken(const QWidget* window) {
        for (const QPointer<QWidget>& taken : Taken()) {
            if (taken == window)
                return true;
        }
        return false;
    }
    static void ForgetClosed() {
        std::erase_if(Taken(),
                      [](const QPointer<QWidget>& taken) { return !taken || !taken->isVisible(); });
    }
    static void Close(QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    void Poll() {
        ForgetClosed();
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !IsTaken(window))
                shown.emplace_back(window);
        }
        for (const QPointer<QWidget>& window : shown) {
            // A handler runs inside the window's loop and may have closed others meanwhile.
            if (!window || !window->isVisible() || IsTaken(window))
                continue;
            if (!m_queued.empty() && m_queued.front().match(*window)) {
                Rule next = std::move(m_queued.front());
                m_queued.pop_front();
                Run(window, next);
                return; // the next queued handler waits for a window of its own
            }
            const std::vector<Rule> rules = m_every; // a handler may add rules
            for (const Rule& rule : rules) {
                if (!rule.match(*window))
                    continue;
                Run(window, rule);
                if (window && window->isVisible())
                    Close(window);
                break;
            }
        }
    }

    void Run(QWidget* window, const Rule& rule) {
        Taken().emplace_back(window);
        ++m_handled;
        rule.handler(window);
    }

    QTimer m_timer;
    std::deque<Rule> m_queued;
    std::vector<Rule> m_every;
    int m_handled = 0;
};

// Runs `action`; every window of the class `Window` that shows meanwhile is handed to
// `inspect` and closed. Gives how many showed.
template <class Window>
int WithModal(const std::function<void()>& action,
              const std::function<void(Window&)>& inspect = {}) {
    ModalWindows windows;
    windows.Every(OfClass<Window>(), [&](Window* window) {
        if (inspect)
            inspect(*window);
    });
    action();
    return windows.Handled();
}

} // namespace velmora::test
