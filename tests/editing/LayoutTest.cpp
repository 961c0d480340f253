// The small editing windows and the Payroll tab as laid out: every caption whole, no two
// controls on top of each other, and the window within a 1280 x 800 screen.
#include "ChildDialog.h"
#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "PayrollPage.h"
#include "RemarkDialog.h"

#include "EditingTestSupport.h"
#include "EditorTables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace velmora {
namespace {

// Problems of a laid-out window, one line each.
std::vector<std::string> LayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    const auto name = [](const QWidget* w) { return w->objectName().toStdString(); };
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        // A caption is cut off when its control is narrower or lower than the text needs.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QComboBox*>(widget)) {
            const QSize need = widget->minimumSizeHint();
            if (widget->width() < need.width() || widget->height() < need.height())
                faults.push_back(name(widget) + " is cut off");
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // With a contents width of 100 pixels, a text 94 wide passes and one of 95 is
            // reported. An empty field always passes, so a case has to fill its fields to test
            // them.
            const int room = edit->contentsRect().width() - 6; // frame and text margins
            if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
                faults.push_back(name(widget) + " shows its text cut off");
        }
        // Controls side by side in one parent never overlap.
        for (QWidget* other : widgets) {
            // Comparing addresses takes each pair once and leaves out the widget itself. Geometry
            // is relative to the parent, so only children of the same parent can be compared.
            if (other <= widget || !other->isVisible() || other->parent() != widget->parent() ||
                other->isWindow() || widget->isWindow())
                continue;
            if (!test::IsNamedControl(widget) || !test::IsNamedControl(other))
                continue; // internal parts of Qt's own widgets
            // Edges that merely touch do not count: a control 10 wide at x = 0 and one at x = 10
            // do not intersect.
            if (widget->geometry().intersects(other->geometry()))
                faults.push_back(name(widget) + " overlaps " + name(other));
        }
    }
    // Without the window frame, which width() and height() leave out.
    if (window->width() > 1280 || window->height() > 800)
        faults.push_back("window larger than 1280 x 800");
    return faults;
}

// A case holds a function instead of a window, because the cases are built when the tests are
// registered, and a widget may be made only once QApplication exists.
struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Found by GoogleTest through the argument's namespace, so it has to stay in the same one as
// LayoutCase; it puts the case name in failure reports.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// Global because the page gets its address and lives on after HostedPayrollPage() returns. Each
// call overwrites it, so two hosted pages cannot exist side by side with different data.
CRecordTable g_employee;

std::unique_ptr<QWidget> HostedPayrollPage(bool editable) {
    g_employee = test::EmployeeTable({{"Reiskosten JN", "Ja"},
                                      {"Reiskosten soort", "Afwijkend namelijk"},
                                      {"Reiskosten bedrag", "1234,56"},
                                      {"Opmerkingen loonadm", "abc"}});
    auto host = std::make_unique<QWidget>();
    // The host owns the page and its layout, so returning the host is enough to keep and later
    // free both.
    auto* page = new PayrollPage(host.get());
    (new QVBoxLayout(host.get()))->addWidget(page);
    EditorInputs inputs;
    inputs.employee = &g_employee;
    inputs.editable = editable;
    page->Open(inputs);
    return host;
}

using LayoutTest = test::CaseTest<LayoutCase>;

TEST_P(LayoutTest, CaptionsAreWholeAndControlsDoNotOverlap) {
    std::unique_ptr<QWidget> window = GetParam().make();
    window->show();
    // Lets pending layout and resize events finish, or the sizes measured next could be those from
    // before the layout.
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(window.get()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutTest,
    ::testing::Values(
        LayoutCase{"DagenUren",
                   [] {
                       // Made as its own type to reach the setters, then handed over as a QWidget,
                       // whose virtual destructor lets the base pointer delete it.
                       auto d = std::make_unique<DaysHoursDialog>();
                       d->SetLabel(CUnicodeString(kLastPeriodLabel));
                       d->SetEditable(true);
                       return std::unique_ptr<QWidget>(std::move(d));
                   }},
        LayoutCase{"DagenUrenReadOnly",
                   [] {
                       auto d = std::make_unique<DaysHoursDialog>();
                       d->SetEditable(false);
                       return std::unique_ptr<QWidget>(std::move(d));
                   }},
        LayoutCase{"Opmerking",
                   [] {
                       auto d = std::make_unique<RemarkDialog>();
                       d->SetEditable(true);
                       return std::unique_ptr<QWidget>(std::move(d));
                   }},
        LayoutCase{"Kinderen",
                   [] {
                       auto d = std::make_unique<ChildrenDialog>();
                       d->SetChildrenTable(test::ChildrenTable({{"Pieter", "05-01-2007", "M"}}));
                       d->SetEditable(true);
                       return std::unique_ptr<QWidget>(std::move(d));
                   }},
        LayoutCase{"Kind", [] { return std::unique_ptr<QWidget>(new ChildDialog()); }},
        LayoutCase{"Loonadm", [] { return HostedPayrollPage(true); }},
        LayoutCase{"LoonadmReadOnly", [] { return HostedPayrollPage(false); }}),
    test::CaseName());

} // namespace
} // namespace velmora
