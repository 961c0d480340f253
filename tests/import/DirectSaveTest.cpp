// The direct-save exchange with a real X server (run under Xvfb): a separate drag source
// program offers a promised file, the drop window asks it to save into a private "qz_" file
// and takes that file; a source that refuses leaves nothing behind.
#include "platform/qt/DirectSave.h"
#include "import/DropTarget.h"
#include "import/DropWindow.h"
#include "posix/FileIo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace velmora {
namespace {

class Drops : public QObject {
public:
    int count = 0;
    bool event(QEvent* event) override {
        if (event->type() != DropTarget::kCompletedDrop)
            return QObject::event(event);
        ++count;
        return true;
    }
};

class DirectSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        folder = CreateTempFolder("velmora-xds-");
        content = folder + "/attachment.txt";
        // Our copies go into the test's own temporary folder, to be counted there.
        tmp = folder + "/tmp";
        ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::ofstream(content, std::ios::binary) << "Q29kZWQgdHJhbnNmZXIgZmlsZQ";
        window = std::make_unique<DropWindow>();
        ASSERT_TRUE(window->Create());
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(target.Register(window.get(), &drops));
    }
    void TearDown() override {
        target.EmptyPendingList();
        window.reset();
        ::unsetenv("TMPDIR");
        if (!folder.empty())
            RemoveTempPath(folder);
    }

    // Runs the source against the drop window while the event loop turns; its exit status.
    int RunSource(const QStringList& extra = {}) {
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source.start(
            QString::fromUtf8(DIRECT_SAVE_SOURCE),
            QStringList{QString::number(window->winId()), QString::fromStdString(content)} + extra);
        if (!source.waitForStarted(5000))
            return -1;
        QElapsedTimer clock;
        clock.start();
        while (source.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            source.waitForFinished(10);
        }
        QCoreApplication::processEvents();
        return source.exitStatus() == QProcess::NormalExit ? source.exitCode() : -1;
    }

    std::string folder, content, tmp;
    std::unique_ptr<DropWindow> window;
    Drops drops;
    DropTarget target;
};

// Saved under the name asked for, or under one of the source's own beside it: either way the
// file is taken, and emptying the list removes it with its private folder.
TEST_F(DirectSaveTest, APromisedAttachmentIsSavedIntoAPrivateCopyAndTaken) {
    for (const QStringList& mode : {QStringList{}, QStringList{"rename"}}) {
        drops.count = 0;
        EXPECT_EQ(RunSource(mode), 0) << mode.join("").toStdString();
        ASSERT_EQ(target.GetPendingCount(), 1);
        CUnicodeString path;
        bool temporary = false;
        ASSERT_TRUE(target.GetPending(0, &path, &temporary));
        EXPECT_TRUE(temporary);
        const std::string file = path.ToUtf8();
        EXPECT_EQ(file.rfind(TempFolder() + "/" + kDropCopyPrefix, 0), 0u) << file;
        std::string saved;
        ASSERT_TRUE(ReadWholeFile(file, 4096, &saved, nullptr));
        EXPECT_EQ(saved, "Q29kZWQgdHJhbnNmZXIgZmlsZQ");
        EXPECT_EQ(drops.count, 1);
        target.EmptyPendingList();
        struct stat info {};
        EXPECT_NE(::stat(file.c_str(), &info), 0);
        EXPECT_NE(::stat(FolderOfPath(file).c_str(), &info), 0) << "the private folder stays";
    }
}

TEST_F(DirectSaveTest, ARefusingSourceLeavesNothing) {
    EXPECT_EQ(RunSource({"refuse"}), 0);
    EXPECT_EQ(target.GetPendingCount(), 0);
    EXPECT_EQ(drops.count, 0);
    EXPECT_TRUE(QDir(QString::fromStdString(tmp))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A source that puts a link where the file was asked for could point the import at any file
// of the user's: it is refused, and the user's file stays.
TEST_F(DirectSaveTest, APromisedFileThatIsALinkIsRefused) {
    EXPECT_EQ(RunSource({"symlink"}), 0);
    EXPECT_EQ(target.GetPendingCount(), 0);
    EXPECT_EQ(drops.count, 0);
    EXPECT_TRUE(QDir(QString::fromStdString(tmp))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    struct stat info {};
    EXPECT_EQ(::stat(content.c_str(), &info), 0);
}

TEST(DirectSaveUriTest, EncodesEveryByteButTheUnreservedOnes) {
    const std::string uri = DirectSaveUri("/tmp/qz_a b%é");
    EXPECT_EQ(uri.rfind("file://", 0), 0u);
    EXPECT_NE(uri.find("/tmp/qz_a%20b%25%C3%A9"), std::string::npos) << uri;
}

} // namespace
} // namespace velmora
