// The employee editor as it opens for looking only, seen through the modal-window driver.
#pragma once

#include "EmployeeEditorDialog.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace velmora::test {

// Runs `action`, which must open the employee editor once in its read-only form: no
// "&Bewaren", no "&Mutatie", and "&Sluiten" to close it.
inline void ExpectReadOnlyEditor(const std::function<void()>& action) {
    bool bewarenShown = true, mutatieShown = true;
    std::string sluiten;
    ModalWindows windows;
    windows.Every(OfClass<EmployeeEditorDialog>(), [&](QDialog* editor) {
        bewarenShown = Child(editor, "bewarenButton")->isVisible();
        mutatieShown = Child(editor, "mutatieButton")->isVisible();
        sluiten = Child<QPushButton>(editor, "annulerenButton")->text().toStdString();
    });
    action();
    EXPECT_EQ(windows.Handled(), 1);
    EXPECT_FALSE(bewarenShown);
    EXPECT_FALSE(mutatieShown);
    EXPECT_EQ(sluiten, "&Sluiten");
}

} // namespace velmora::test
