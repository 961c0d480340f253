// Finding a window's controls in tests the way the windows name them: by objectName.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <string>

namespace velmora::test {

// The control of `window` named `objectName`, of class T; fails the test when there is none.
template <class T = QWidget> T* Child(const QWidget* window, const char* objectName) {
    T* control = window ? window->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
    EXPECT_NE(control, nullptr) << "no " << objectName;
    return control;
}

// The objectName of the control that has the focus in `window`; empty when none has it.
inline std::string FocusName(const QWidget* window) {
    const QWidget* focus = window ? window->focusWidget() : nullptr;
    return focus ? focus->objectName().toStdString() : std::string();
}

// The text of the line edit `objectName` of `window`.
inline std::string TextOf(const QWidget* window, const char* objectName) {
    auto* edit = window ? window->findChild<QLineEdit*>(QString::fromLatin1(objectName)) : nullptr;
    return edit ? edit->text().toStdString() : std::string("<no edit>");
}

} // namespace velmora::test
