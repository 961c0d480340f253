// The main window's export command: the export window opens on a copy of every listed
// employee, with the current employee's mode only when a row is selected, while the drop
// window takes no drops.
#include "AppTestSupport.h"
#include "ExportDialog.h"
#include "import/DropWindow.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include <QAbstractButton>
#include <QLabel>

namespace velmora {
namespace {

// Runs `action`; every export window that shows meanwhile is handed to `inspect` and closed.
// Gives how many showed.
int WithExportWindow(const std::function<void()>& action,
                     const std::function<void(ExportDialog&)>& inspect) {
    test::ModalWindows windows;
    windows.Every(test::OfClass<ExportDialog>(), [&](ExportDialog* dialog) { inspect(*dialog); });
    action();
    return windows.Handled();
}

class ExportCommandTest : public test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        CreateDatabase();
        AddEmployees(test::kThreeEmployees);
        WriteSettings("[Defaults]\r\nExportSelected=Single\r\n");
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(window->Open());
    }
    void TearDown() override {
        if (window)
            window->CloseDatabase();
        window.reset();
        AppWindowTest::TearDown();
    }

    struct Seen {
        int windows = 0;
        std::string count;
        bool singleEnabled = false;
        bool singleChecked = false;
        bool dropBusy = false;
    };

    std::unique_ptr<MainWindow> window;
};

TEST_F(ExportCommandTest, OpensOnEveryListedEmployee) {
    ASSERT_TRUE(window->GetEmployeeList().SelectRowWhere("Naam", CUnicodeString("Jansen")));
    Seen seen;
    seen.windows =
        WithExportWindow([&] { test::Child<QAction>(window.get(), "actionExport")->trigger(); },
                         [&](ExportDialog& dialog) {
                             seen.count =
                                 test::Child<QLabel>(&dialog, "aantalLabel")->text().toStdString();
                             auto* single = test::Child<QAbstractButton>(&dialog, "huidigeRadio");
                             seen.singleEnabled = single->isEnabled();
                             seen.singleChecked = single->isChecked();
                             seen.dropBusy = !window->GetDropWindow()->IsReady();
                         });
    EXPECT_EQ(seen.windows, 1);
    EXPECT_EQ(seen.count, "3 Werknemers");
    EXPECT_TRUE(seen.singleEnabled);
    EXPECT_TRUE(seen.singleChecked);
    EXPECT_TRUE(seen.dropBusy);
    EXPECT_TRUE(window->GetDropWindow()->IsReady());

    // Without a selected row only the selection mode is offered.
    window->GetEmployeeList().SelectRow(-1);
    seen = Seen{};
    seen.windows = WithExportWindow([&] { window->OnExport(); },
                                    [&](ExportDialog& dialog) {
                                        auto* single =
                                            test::Child<QAbstractButton>(&dialog, "huidigeRadio");
                                        seen.singleEnabled = single->isEnabled();
                                        seen.singleChecked = single->isChecked();
                                    });
    EXPECT_EQ(seen.windows, 1);
    EXPECT_FALSE(seen.singleEnabled);
    EXPECT_FALSE(seen.singleChecked);
    EXPECT_TRUE(MessageBoxHook::TakeShown().empty());
}

} // namespace
} // namespace velmora
