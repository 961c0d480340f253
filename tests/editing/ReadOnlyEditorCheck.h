// The employee editor as it opens for looking only, seen through the modal-window driver.
#pragma once

#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "support/gui/ModalWindows.h"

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
