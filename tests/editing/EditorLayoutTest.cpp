// The editor's windows as laid out on screen: every labelled control shows its whole text,
// no two controls overlap and the window fits a 1280 x 800 screen. The test program runs twice,
// once as it is and once with QT_SCALE_FACTOR=2.
#include "ChildDialog.h"
#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "DemoEmployee.h"
#include "EditingTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "RemarkDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace velmora {
namespace {

// The controls of a window: the widgets named in its layout files, visible, not the frames and
// plain containers that hold others.
std::vector<QWidget*> Controls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!test::IsNamedControl(widget) || !widget->isVisibleTo(window))
            continue;
        if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QTabWidget*>(widget) ||
            widget->metaObject() == &QWidget::staticMetaObject)
            continue;
        controls.push_back(widget);
    }
    return controls;
}

std::string Name(const QWidget* widget) {
    return widget->objectName().toStdString();
}

void ExpectLaidOutWell(QWidget* window) {
    window->show();
    QApplication::processEvents();
    EXPECT_LE(window->frameGeometry().width(), 1280) << Name(window);
    EXPECT_LE(window->frameGeometry().height(), 800) << Name(window);
    const std::vector<QWidget*> controls = Controls(window);
    ASSERT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        // A text that does not fit is cut off. A push button may be narrower than the style's
        // usual minimum as long as its text fits.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            const int text =
                button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
            EXPECT_GE(button->width(), text + 8) << Name(control);
        } else if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), control->minimumSizeHint().width()) << Name(control);
        }
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << Name(control);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect a(controls[i]->mapTo(window, QPoint(0, 0)), controls[i]->size());
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QRect b(controls[j]->mapTo(window, QPoint(0, 0)), controls[j]->size());
            EXPECT_FALSE(a.intersects(b)) << Name(controls[i]) << " overlaps " << Name(controls[j]);
        }
    }
}

class EditorLayoutTest : public test::EditingTest {};

TEST_F(EditorLayoutTest, EditorPagesInEveryMode) {
    CSettingsFile settings;
    for (bool editable : {false, true}) {
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(editable ? "change" : "view") + " page " +
                         std::to_string(page));
            EmployeeEditorDialog editor;
            editor.SetEmployeeTable(test::DemoEmployee());
            editor.SetChildrenTable(test::DemoChildren());
            editor.SetEditable(editable);
            editor.SetMutationAllowed(true);
            editor.SetNewEmployee(editable); // shows the box and "!" as well
            editor.SetSettingsFile(&settings);
            editor.show();
            test::Child<QTabWidget>(&editor, "werknemerTabs")->setCurrentIndex(page);
            ExpectLaidOutWell(&editor);
        }
    }
}

TEST_F(EditorLayoutTest, SmallWindows) {
    ChildrenDialog children;
    children.SetChildrenTable(test::DemoChildren());
    children.SetEditable(true);
    ExpectLaidOutWell(&children);
    ChildDialog child;
    child.SetName(CUnicodeString("Pieter"));
    ExpectLaidOutWell(&child);
    DaysHoursDialog days;
    days.SetLabel(CUnicodeString(kLastPeriodLabel));
    days.SetEditable(true);
    ExpectLaidOutWell(&days);
    RemarkDialog remark;
    remark.SetRemark(CUnicodeString("Werkt op vrijdag thuis."));
    remark.SetEditable(true);
    ExpectLaidOutWell(&remark);
}

} // namespace
} // namespace velmora
