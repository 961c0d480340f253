// Answers a modal window that a test's action opens: while the action runs, a timer looks for
// a visible dialog built from the given template, hands it to `inspect` and closes it.
#pragma once

#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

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

// Runs `action`, which must open the employee editor once in its read-only form: no
// "&Bewaren", no "&Mutatie", and "&Sluiten" to close it.
inline void ExpectReadOnlyEditor(const std::function<void()>& action) {
    bool bewarenShown = true, mutatieShown = true;
    std::string sluiten;
    EXPECT_EQ(
        WithModal(tmpl::Edit, action,
                  [&](QDialog& editor) {
                      bewarenShown = FindControl(&editor, idc::Ok)->isVisible();
                      mutatieShown = FindControl(&editor, idc::edit::Mutatie)->isVisible();
                      sluiten =
                          FindControlAs<QPushButton>(&editor, idc::Cancel)->text().toStdString();
                  }),
        1);
    EXPECT_FALSE(bewarenShown);
    EXPECT_FALSE(mutatieShown);
    EXPECT_EQ(sluiten, "&Sluiten");
}

} // namespace velmora::test
