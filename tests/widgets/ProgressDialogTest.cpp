/*
 * Checks ProgressDialog, a small window with a moving marker for the time that work runs on
 * another thread. The constructor makes the window hidden and centred; Show and Hide control it,
 * and a close request is refused. RunWork hands the work to a second thread and returns when it is
 * done, while the GUI thread goes on moving the marker; AdvanceMarker computes one step of such a
 * movement. RunWithProgress puts making the window, running the work and removing the window into
 * one call.
 */
#include "widgets/ProgressDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace velmora {
namespace {

class ProgressDialogTest : public ::testing::Test {};

QString MessageOf(const ProgressDialog& progress) {
    const QLabel* label = progress.GetWindow()->findChild<QLabel*>();
    return label ? label->text() : QString();
}

TEST_F(ProgressDialogTest, IsA300By100WindowCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    owner.show();
    // The frame around a window is known only once the window system has shown it, and the
    // expected position is worked out from that frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    ProgressDialog progress(&owner, CUnicodeString("Openen datebase..."),
                            CUnicodeString("Velmora Server"));
    ASSERT_TRUE(progress.IsUsable());
    QWidget* window = progress.GetWindow();
    EXPECT_FALSE(window->isVisible()); // created hidden
    EXPECT_EQ(window->size(), QSize(300, 100));
    // For a frame of 800 by 600 at (100, 80), without borders, the position is 100 + 250 = 350 and
    // 80 + 250 = 330.
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(window->pos(), QPoint(frame.left() + (frame.width() - 300) / 2,
                                    frame.top() + (frame.height() - 100) / 2));
    EXPECT_EQ(window->windowTitle().toStdString(), "Velmora Server");
    EXPECT_EQ(MessageOf(progress).toStdString(), "Openen datebase...");

    ASSERT_TRUE(progress.SetMessage(CUnicodeString("Bewaren gegevens...")));
    ASSERT_TRUE(progress.SetCaption(CUnicodeString("Sluiten")));
    EXPECT_EQ(MessageOf(progress).toStdString(), "Bewaren gegevens...");
    EXPECT_EQ(window->windowTitle().toStdString(), "Sluiten");
}

TEST_F(ProgressDialogTest, WithoutAnOwnerItIsCentredOnTheScreen) {
    ProgressDialog progress(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
    // geometry() is the whole screen, taskbar included. On 1920 by 1080 from (0, 0) the window
    // comes at (810, 490).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(progress.GetWindow()->pos(), QPoint(screen.left() + (screen.width() - 300) / 2,
                                                  screen.top() + (screen.height() - 100) / 2));
}

TEST_F(ProgressDialogTest, TheUserCannotCloseIt) {
    ProgressDialog progress(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
    ASSERT_TRUE(progress.Show());
    EXPECT_TRUE(progress.GetWindow()->isVisible());
    EXPECT_FALSE(progress.GetWindow()->close()); // a close request is refused
    EXPECT_TRUE(progress.GetWindow()->isVisible());
    ASSERT_TRUE(progress.Hide());
    EXPECT_FALSE(progress.GetWindow()->isVisible());
}

TEST_F(ProgressDialogTest, ANeverShownWindowGoesCleanly) {
    QPointer<QWidget> window;
    {
        ProgressDialog progress(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
        // A QPointer turns null when its object is deleted, so the window must be gone by the time
        // the destructor returns.
        window = progress.GetWindow();
        ASSERT_FALSE(window.isNull());
    }
    EXPECT_TRUE(window.isNull());
}

TEST_F(ProgressDialogTest, AnUnusableWindowDoesNothingButTheWorkStillRuns) {
    // Set before the constructor runs, which is where the window is made.
    ProgressDialog::SimulateCreationFailure(true);
    ProgressDialog progress(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
    EXPECT_FALSE(progress.IsUsable());
    EXPECT_FALSE(progress.Show());
    EXPECT_FALSE(progress.Hide());
    EXPECT_FALSE(progress.SetMessage(CUnicodeString("x")));
    EXPECT_FALSE(progress.SetCaption(CUnicodeString("x")));
    bool ran = false;
    progress.RunWork([&] { ran = true; });
    EXPECT_TRUE(ran);

    // The failure was for one window only.
    ProgressDialog next(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
    EXPECT_TRUE(next.IsUsable());
}

TEST_F(ProgressDialogTest, TheMarkerMovesWhileTheWorkRunsOnAnotherThread) {
    ProgressDialog progress(nullptr, CUnicodeString("Wachten"), CUnicodeString("Test"));
    progress.Show();
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id worker;
    std::vector<int> seen;
    // The work waits until the GUI thread has moved the marker several times: it can only get
    // there while the GUI thread keeps turning. The long deadline is a safety net only.
    progress.RunWork([&] {
        worker = std::this_thread::get_id();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (seen.size() < 5 && std::chrono::steady_clock::now() < deadline) {
            // Runs on the worker while the GUI thread moves the marker, so GetMarkerPosition must
            // be callable from another thread.
            const int x = progress.GetMarkerPosition();
            if (seen.empty() || seen.back() != x)
                seen.push_back(x);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_NE(worker, gui);
    ASSERT_EQ(seen.size(), 5u);
    // The first difference is left out: the marker may first be read at its start left of the box,
    // and from there it jumps in, as from 3 to 153 in the test below.
    for (std::size_t i = 2; i < seen.size(); ++i)
        EXPECT_EQ(seen[i] - seen[i - 1], 2); // to the right, 2 pixels a tick
}

TEST(ProgressMarker, BouncesInsideItsBox) {
    // The box of a 300 x 100 window: left 148, right 292; the marker runs from 151 to 285.
    struct Case {
        MarkerStep from;
        MarkerStep to;
    };
    // The cases fit one rule: x is put between 151 and 285, the direction turns at an end, then
    // comes a step of 2. So 290 becomes 285 and then 283, and 3 becomes 151 and then 153.
    const Case cases[] = {
        {{3, 1}, {153, 1}},   // the start position lies left of the box: it enters at once
        {{200, 1}, {202, 1}}, // on its way right
        {{200, -1}, {198, -1}}, {{285, 1}, {283, -1}}, // reaches the right end and turns
        {{290, 1}, {283, -1}},                         // past it: put back and turned
        {{151, -1}, {153, 1}},                         // reaches the left end and turns
    };
    for (const Case& c : cases) {
        const MarkerStep next = AdvanceMarker(c.from, 148, 292);
        EXPECT_EQ(next.x, c.to.x) << c.from.x;
        EXPECT_EQ(next.direction, c.to.direction) << c.from.x;
    }
}

TEST_F(ProgressDialogTest, RunWithProgressReturnsTheWorksResultAndRemovesTheWindow) {
    QWidget owner;
    const int result = RunWithProgress<int>(&owner, CUnicodeString("Rekenen..."),
                                            CUnicodeString("Test"), [] { return 42; });
    EXPECT_EQ(result, 42);
    // The owner had no children of its own, so a widget found here could only be a progress window
    // left behind.
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace velmora
