// Shared pieces of the editor's window tests: message boxes answered in advance, and the
// controls of a window by objectName (tests/support/gui/Widgets.h).
#pragma once

#include "platform/qt/MessageBox.h"
#include "support/UnicodeString.h"
#include "support/gui/Widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {

inline CUnicodeString U(const std::string& utf8) {
    return CUnicodeString::FromUtf8(utf8);
}

// One shown box, as the tests compare it.
struct Box {
    std::string caption;
    std::string text;
    MsgIcon icon;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "{" << box.caption << ": " << box.text << "}";
}

inline std::vector<Box> TakeBoxes() {
    std::vector<Box> boxes;
    for (const MessageBoxHook::Shown& shown : MessageBoxHook::TakeShown()) {
        CUnicodeString caption, text;
        caption.SetString(shown.caption);
        text.SetString(shown.text);
        boxes.push_back({caption.ToUtf8(), text.ToUtf8(), shown.icon});
    }
    return boxes;
}

// The error boxes a check may show: none, or exactly this one.
inline std::vector<Box> ErrorBoxes(const char* text) {
    if (!text || !*text)
        return {};
    return {{"Fout", text, MsgIcon::Error}};
}

// The objectName of the widget that has the keyboard focus; empty when none has it.
inline std::string FocusedName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
}

// Whether `widget` is one of the window's own controls, named in its layout file (the inner
// parts of Qt's widgets carry no name or one that starts with "qt_").
inline bool IsNamedControl(const QWidget* widget) {
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// A named control that the user works with: not a caption and not a frame.
inline bool IsField(const QWidget* widget) {
    return IsNamedControl(widget) && !qobject_cast<const QLabel*>(widget) &&
           !qobject_cast<const QGroupBox*>(widget);
}

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
    }
    void TearDown() override { MessageBoxHook::Reset(); }
};

// A table of cases, each with a `name` that names its test.
template <class Case>
class CaseTest : public EditingTest, public ::testing::WithParamInterface<Case> {};

struct CaseName {
    template <class Info> std::string operator()(const Info& info) const { return info.param.name; }
};

} // namespace velmora::test
