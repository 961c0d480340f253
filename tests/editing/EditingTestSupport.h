// Shared pieces of the editor's window tests: message boxes answered in advance, and short
// ways to reach a window's controls by id.
#pragma once

#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "support/UnicodeString.h"

#include <QLineEdit>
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

// The id of the control that has the focus in `window`; 0 when none.
inline int FocusId(const QWidget* window) {
    return ControlId(window->focusWidget());
}

template <class T> T* Control(const QWidget* window, int id) {
    T* control = FindControlAs<T>(window, id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

inline std::string TextOf(const QWidget* window, int id) {
    auto* edit = FindControlAs<QLineEdit>(window, id);
    return edit ? edit->text().toStdString() : std::string("<no edit>");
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
