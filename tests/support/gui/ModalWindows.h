// Drives the modal windows that a test's action opens. A modal window runs an event loop of
// its own, so the test cannot act on it after the call that opened it: instead the driver's
// timer, which keeps firing inside that loop, finds the window among the visible dialogs and
// hands it to the test's handler there. Every widget test drives its dialogs through this.
#pragma once

#include "platform/qt/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace velmora::test {

// Which dialogs a handler is for.
using DialogMatch = std::function<bool(const QDialog&)>;

// The dialogs built from the template `templateId`.
inline DialogMatch FromTemplate(int templateId) {
    return [templateId](const QDialog& dialog) { return TemplateLoaded(&dialog, templateId); };
}

// The dialogs of the class `Dialog` or of a class derived from it.
template <class Dialog> DialogMatch OfClass() {
    return [](const QDialog& dialog) { return dynamic_cast<const Dialog*>(&dialog) != nullptr; };
}

// The dialogs of `match` but `shown`, a dialog on screen before the action that a handler is
// not for.
inline DialogMatch Except(const QDialog* shown, DialogMatch match) {
    return [shown, match = std::move(match)](const QDialog& dialog) {
        return &dialog != shown && match(dialog);
    };
}

class ModalWindows {
public:
    using Handler = std::function<void(QDialog*)>;

    ModalWindows() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    // The next matching dialog that shows gets `handler`. Handlers queued this way run in the
    // order they were queued, each on a dialog of its own; the handler closes the dialog.
    void When(DialogMatch match, Handler handler) {
        m_queued.push_back({std::move(match), std::move(handler)});
    }
    void When(int templateId, Handler handler) {
        When(FromTemplate(templateId), std::move(handler));
    }

    // Every matching dialog that shows while the driver lives gets `handler` (when given) and
    // is then rejected, unless the handler closed it already.
    void Every(DialogMatch match, Handler handler = {}) {
        m_every.push_back({std::move(match), std::move(handler)});
    }

    // How many handlers queued with When have not run yet.
    int Pending() const { return static_cast<int>(m_queued.size()); }
    // On how many dialogs this driver's handlers ran.
    int Handled() const { return m_handled; }

private:
    struct Rule {
        DialogMatch match;
        Handler handler;
    };

    // The dialogs a handler ran on in the time they are on screen, shared by all drivers so
    // that a dialog gets one handler even while drivers are nested; a dialog counts as new
    // again once it has been hidden.
    static std::vector<QPointer<QDialog>>& Taken() {
        static std::vector<QPointer<QDialog>> taken;
        return taken;
    }
    static bool IsTaken(const QDialog* dialog) {
        for (const QPointer<QDialog>& taken : Taken()) {
            if (taken == dialog)
                return true;
        }
        return false;
    }
    static void ForgetClosed() {
        std::erase_if(Taken(),
                      [](const QPointer<QDialog>& taken) { return !taken || !taken->isVisible(); });
    }

    void Poll() {
        ForgetClosed();
        std::vector<QPointer<QDialog>> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() && !IsTaken(dialog))
                shown.emplace_back(dialog);
        }
        for (const QPointer<QDialog>& dialog : shown) {
            // A handler runs inside the dialog's loop and may have closed others meanwhile.
            if (!dialog || !dialog->isVisible() || IsTaken(dialog))
                continue;
            if (!m_queued.empty() && m_queued.front().match(*dialog)) {
                Handler handler = std::move(m_queued.front().handler);
                m_queued.pop_front();
                Run(dialog, handler);
                return; // the next queued handler waits for a dialog of its own
            }
            const std::vector<Rule> rules = m_every; // a handler may add rules
            for (const Rule& rule : rules) {
                if (!rule.match(*dialog))
                    continue;
                Run(dialog, rule.handler);
                if (dialog && dialog->isVisible())
                    dialog->reject();
                break;
            }
        }
    }

    void Run(QDialog* dialog, const Handler& handler) {
        Taken().emplace_back(dialog);
        ++m_handled;
        if (handler)
            handler(dialog);
    }

    QTimer m_timer;
    std::deque<Rule> m_queued;
    std::vector<Rule> m_every;
    int m_handled = 0;
};

// Runs `action`; every dialog of the template `templateId` that shows meanwhile is handed to
// `inspect` and rejected. Gives how many such dialogs showed.
inline int WithModal(int templateId, const std::function<void()>& action,
                     const std::function<void(QDialog&)>& inspect = {}) {
    ModalWindows windows;
    windows.Every(FromTemplate(templateId), [&](QDialog* dialog) {
        if (inspect)
            inspect(*dialog);
    });
    action();
    return windows.Handled();
}

} // namespace velmora::test
