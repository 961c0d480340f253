// Driving the modal windows that a window opens itself: a handler is queued for a template
// number, and when a visible dialog of that template appears (inside its own modal loop), the
// handler runs on it once. Handlers run in the order they were queued.
#pragma once

#include "platform/qt/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>

namespace velmora::test {

class ModalDialogs {
public:
    using Handler = std::function<void(QDialog*)>;

    ModalDialogs() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }

    // The next dialog of `templateId` that shows gets `handler`.
    void When(int templateId, Handler handler) {
        m_handlers.emplace_back(templateId, std::move(handler));
    }

    // How many queued handlers have not run yet.
    int Pending() const { return static_cast<int>(m_handlers.size()); }
    // The template numbers of the dialogs the handlers ran on, in order.
    const std::deque<int>& Seen() const { return m_seen; }

private:
    // Marks a dialog once its handler ran (an address may come back for a later dialog).
    static constexpr char kHandled[] = "velmoraTestHandled";

    void Poll() {
        if (m_handlers.empty())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible() || dialog->property(kHandled).toBool())
                continue;
            auto [templateId, handler] = m_handlers.front();
            if (!TemplateLoaded(dialog, templateId))
                continue;
            m_handlers.pop_front();
            dialog->setProperty(kHandled, true);
            m_seen.push_back(templateId);
            handler(dialog);
            return;
        }
    }

    QTimer m_timer;
    std::deque<std::pair<int, Handler>> m_handlers;
    std::deque<int> m_seen;
};

} // namespace velmora::test
