// Answers a modal window that a test's action opens: while the action runs, a timer looks for
// a visible dialog built from the given template, hands it to `inspect` and closes it.
#pragma once

#include "platform/qt/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace velmora::test {

// Runs `action`; each time a dialog of template `templateId` shows up meanwhile, `inspect` is
// called with it and it is rejected. Returns how many such dialogs were seen.
inline int WithModal(int templateId, const std::function<void()>& action,
                     const std::function<void(QDialog&)>& inspect = {}) {
    int seen = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible() || !TemplateLoaded(dialog, templateId))
                continue;
            ++seen;
            if (inspect)
                inspect(*dialog);
            dialog->reject();
        }
    });
    probe.start(5);
    action();
    probe.stop();
    return seen;
}

} // namespace velmora::test
