// The drop window and its drop target on Qt's offscreen platform, driven by Qt's own drag
// and drop events: what a drop takes into the pending list, the private copies of named
// content, the busy state, and the window's size, pictures and menu.
#include "import/DropWindow.h"
#include "import/DropTarget.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"
#include "support/gui/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// The private copies in the temporary folder, which each test makes a folder of its own.
int CopiesInTempFolder() {
    int count = 0;
    // A folder that cannot be opened counts as holding no copies. rfind with position 0 can match
    // only at the start of the name, which makes it a prefix test.
    if (DIR* dir = ::opendir(TempFolder().c_str())) {
        while (const dirent* entry = ::readdir(dir))
            count += std::string(entry->d_name).rfind(kDropCopyPrefix, 0) == 0 ? 1 : 0;
        ::closedir(dir);
    }
    return count;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link whose target is missing is reported as absent, even though the
    // link itself is there.
    return ::stat(path.c_str(), &info) == 0;
}

std::string ReadFile(const std::string& path) {
    std::string data;
    ReadWholeFile(path, 1 << 20, &data, nullptr);
    return data;
}

// Counts the completed-drop messages that reach the main window's place.
class DropCounter : public QObject {
public:
    // DragAndDrop expects this to be 0, so a test that goes on dragging after a message was
    // delivered must reset it first.
    int drops = 0;
    bool event(QEvent* event) override {
        if (event->type() == DropTarget::kCompletedDrop) {
            ++drops;
            return true;
        }
        return QObject::event(event);
    }
};

class DropWindowTest : public ::testing::Test {
protected:
    // The order matters: m_folder is made while TMPDIR still has its old value, then TMPDIR is
    // pointed at a subfolder of it. The window has to exist before the target can be registered on
    // it.
    void SetUp() override {
        m_folder = CreateTempFolder("velmora-drop-");
        ASSERT_FALSE(m_folder.empty());
        // Copies go into the test's own temporary folder, where no other test makes any.
        const char* previous = std::getenv("TMPDIR");
        // An unset TMPDIR and an empty one are both remembered as an empty string, and TearDown
        // answers both by unsetting the variable.
        m_previousTmp = previous ? previous : "";
        m_tmp = m_folder + "/tmp";
        ASSERT_EQ(::mkdir(m_tmp.c_str(), 0700), 0);
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
        ASSERT_TRUE(m_window.Create());
        m_window.show();
        ASSERT_TRUE(m_target.Register(&m_window, &m_counter));
        m_copiesBefore = CopiesInTempFolder();
    }
    void TearDown() override {
        // The list is emptied while its folder still exists. The environment is shared by the
        // whole process, so TMPDIR has to be put back before the next test runs.
        m_target.EmptyPendingList();
        if (m_previousTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_previousTmp.c_str(), 1);
        RemoveTempPath(m_folder);
    }

    std::string MakeFile(const std::string& name, const std::string& content) {
        const std::string path = m_folder + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is handed to a drag.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // One drag over the window and, when it was accepted, the drop; true when the drop was
    // taken. The posted message is not delivered before the drop has returned.
    bool DragAndDrop(const QMimeData& data, bool* enterAccepted = nullptr) {
        const QPoint centre = m_window.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once and returns when the window has handled the event, which is
        // why the acceptance can be read on the next line.
        QApplication::sendEvent(&m_window, &enter);
        if (enterAccepted)
            *enterAccepted = enter.isAccepted();
        // A refused enter ends the exchange, as a real drag would: no move or drop is sent after
        // it. Callers that need to know where the refusal came from read enterAccepted.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&m_window, &move);
        EXPECT_TRUE(move.isAccepted());
        // The source offers both copy and move. The target must settle on copy, because a source
        // that sees a move may delete its own file.
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&m_window, &drop);
        EXPECT_EQ(m_counter.drops, 0) << "the import must not run inside the drop";
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    // Lists the pending entries in order as path and temporary flag. The flag is true for a
    // private copy that the list deletes and false for a file of the user's own.
    std::vector<std::pair<std::string, bool>> Pending() const {
        std::vector<std::pair<std::string, bool>> entries;
        for (int i = 0; i < m_target.GetPendingCount(); ++i) {
            CUnicodeString path;
            bool temporary = false;
            m_target.GetPending(i, &path, &temporary);
            entries.emplace_back(path.ToUtf8(), temporary);
        }
        return entries;
    }

    std::string m_folder, m_tmp, m_previousTmp;
    int m_copiesBefore = 0;
    // Members are destroyed in reverse order, so the target goes first, while the window and the
    // counter it was registered with still exist. Keep m_target last.
    DropWindow m_window;
    DropCounter m_counter;
    DropTarget m_target;
};

// Folders and links that lead nowhere are taken too, so that the import can say why it
// cannot read them; a path where nothing is at all is not.
TEST_F(DropWindowTest, FilesByPathAreTakenAsTheUsersOwnWithFoldersAndBrokenLinks) {
    const std::string a = MakeFile("a.txt", "AAAA");
    const std::string b = MakeFile("b.txt", "BBBB");
    const std::string dangling = m_folder + "/weg.txt";
    // The link is made to a name that does not exist, so following it fails while the link itself
    // is present in the folder.
    ASSERT_EQ(::symlink((m_folder + "/bestaat-niet").c_str(), dangling.c_str()), 0);
    const auto url = [](const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    };
    // The expected paths are in the order of the URLs. An empty list means that the whole drop
    // must be refused.
    struct Case {
        const char* name;
        std::vector<QUrl> urls;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one file", {url(a)}, {a}},
        {"two files", {url(a), url(b)}, {a, b}},
        {"a folder only", {url(m_folder)}, {m_folder}},
        {"a folder and a file", {url(m_folder), url(b)}, {m_folder, b}},
        {"a link to nothing", {url(dangling)}, {dangling}},
        {"nothing at that path", {url(m_folder + "/nooit.txt")}, {}},
        {"a mail program's message address", {QUrl("imap://mail.example/INBOX;UID=7")}, {}},
    };
    for (const Case& c : cases) {
        // The previous case may have delivered a message, and DragAndDrop checks that the count is
        // 0 before it returns.
        m_counter.drops = 0;
        QMimeData data;
        data.setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));
        const bool taken = DragAndDrop(data);
        EXPECT_EQ(taken, !c.expected.empty()) << c.name;
        std::vector<std::pair<std::string, bool>> expected;
        // Files dropped by path carry the flag false. For "two files" the list must be a and b in
        // that order, both false.
        for (const std::string& path : c.expected)
            expected.emplace_back(path, false);
        EXPECT_EQ(Pending(), expected) << c.name;
        // The message was posted, not sent, so it arrives only when the event loop turns. A drop
        // of two files still gives one message, not one for each file.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_counter.drops, c.expected.empty() ? 0 : 1) << c.name;
        m_target.EmptyPendingList();
        EXPECT_TRUE(Exists(a) && Exists(b)) << c.name << ": the user's files stay";
    }
}

TEST_F(DropWindowTest, NamedContentIsCopiedIntoAPrivateFileThatTheListDeletes) {
    QMimeData data;
    data.setData(QLatin1String(dropfmt::ContentName), "Jansen_123456782.txt");
    // The length is given because the content holds a zero byte: 7 characters, the zero and 4 more
    // make 12. Taken as a plain C string it would stop after 7, and the comparison below shows
    // that the copy keeps all 12.
    data.setData(QLatin1String(dropfmt::Content), QByteArray("Q29kZWQ\0tail", 12));
    ASSERT_TRUE(DragAndDrop(data));
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    const std::string copy = pending[0].first;
    EXPECT_TRUE(pending[0].second);
    EXPECT_EQ(copy.rfind(TempFolder() + "/" + kDropCopyPrefix, 0), 0u) << copy;
    EXPECT_EQ(ReadFile(copy), std::string("Q29kZWQ\0tail", 12));
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The mask leaves the permission bits: the owner may read and write, and nobody else has
    // access to the dropped content.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    m_target.EmptyPendingList();
    EXPECT_FALSE(Exists(copy));
}

// A file manager offers a name in another encoding than UTF-8 (a Latin-1 "caf\xE9.txt") with
// its own bytes percent-encoded: the file itself is imported, through a private copy, and
// stays as it is.
TEST_F(DropWindowTest, AFileWhoseNameIsNotUtf8IsImportedThroughAPrivateCopy) {
    // The byte E9 followed by a dot is not valid UTF-8, so this path cannot pass through a UTF-8
    // string and come back unchanged.
    const std::string latin1 = m_folder + "/caf\xE9.txt";
    {
        // The inner block closes the stream, so the four bytes are written before the file is
        // dragged.
        std::ofstream out(latin1, std::ios::binary);
        out << "CCCC";
    }
    // The slash is exempt from the encoding, so the path keeps its separators while the odd byte
    // becomes %E9 and the name ends in "caf%E9.txt". fromEncoded takes those bytes as already
    // encoded.
    const QByteArray encoded = "file://" + QByteArray::fromStdString(latin1).toPercentEncoding("/");
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(encoded)});
    ASSERT_TRUE(DragAndDrop(data));
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending[0].second);
    EXPECT_EQ(pending[0].first.rfind(TempFolder() + "/" + kDropCopyPrefix, 0), 0u);
    EXPECT_EQ(ReadFile(pending[0].first), "CCCC");
    m_target.EmptyPendingList();
    EXPECT_FALSE(Exists(pending[0].first));
    EXPECT_EQ(ReadFile(latin1), "CCCC") << "the user's file stays";
}

TEST_F(DropWindowTest, DragsThatOfferNothingUsableTakeNothing) {
    // enterAccepted tells the two kinds of refusal apart. Plain text is turned away as soon as it
    // enters, while the other cases offer a known format and fail only when the drop asks for the
    // content.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> formats;
        bool enterAccepted;
    };
    const std::vector<Case> cases = {
        {"plain text", {{"text/plain", "hello"}}, false},
        {"content without a name", {{dropfmt::Content, "abc"}}, true},
        {"a name with empty content",
         {{dropfmt::ContentName, "x.txt"}, {dropfmt::Content, ""}},
         true},
        // Offscreen there is no X drag source to ask, so the promise cannot be kept.
        {"a promise without a source", {{dropfmt::DirectSave, ""}}, true},
    };
    for (const Case& c : cases) {
        QMimeData data;
        for (const auto& [format, bytes] : c.formats)
            data.setData(QLatin1String(format), bytes);
        bool entered = false;
        EXPECT_FALSE(DragAndDrop(data, &entered)) << c.name;
        EXPECT_EQ(entered, c.enterAccepted) << c.name;
        EXPECT_EQ(m_target.GetPendingCount(), 0) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(m_counter.drops, 0) << c.name;
    }
    // Checked once after all the cases, against the count taken in SetUp, so a copy left by one of
    // them would show here.
    EXPECT_EQ(CopiesInTempFolder(), m_copiesBefore) << "a refused item leaves no copy";
}

TEST_F(DropWindowTest, WhileBusyEveryDragIsRefused) {
    const std::string a = MakeFile("a.txt", "AAAA");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
    m_target.SetEnabled(false);
    // Starts as true, so the false expected below must have been written by DragAndDrop.
    bool entered = true;
    EXPECT_FALSE(DragAndDrop(data, &entered));
    EXPECT_FALSE(entered); // the no-drop cursor
    EXPECT_EQ(m_target.GetPendingCount(), 0);
    m_target.SetEnabled(true);
    // The same data is accepted once the target is enabled again, which shows that the busy state
    // alone caused the refusal.
    EXPECT_TRUE(DragAndDrop(data, &entered));
    EXPECT_TRUE(entered);
}

TEST_F(DropWindowTest, RegisteringTwiceIsRefusedUntilTheWindowIsGone) {
    // SetUp has already registered this target, so a second registration must fail even with the
    // same window and receiver.
    EXPECT_FALSE(m_target.Register(&m_window, &m_counter));
    auto other = std::make_unique<DropWindow>();
    ASSERT_TRUE(other->Create());
    DropTarget second;
    ASSERT_TRUE(second.Register(other.get(), &m_counter));
    // Destroying the window must release the target without an explicit call. Only then can the
    // same target be registered on another window.
    other.reset();
    EXPECT_FALSE(second.IsRegistered());
    DropWindow again;
    ASSERT_TRUE(again.Create());
    EXPECT_TRUE(second.Register(&again, &m_counter));
}

TEST_F(DropWindowTest, TheWindowKeepsItsSizePictureAndMenu) {
    EXPECT_TRUE(m_window.windowFlags() & Qt::Tool);
    EXPECT_TRUE(m_window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m_window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(m_window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(m_window.ClientArea().size(), QSize(31, 31));
    QLabel* picture = m_window.GetPicture();
    EXPECT_EQ(picture, test::Child<QLabel>(&m_window, "afbeeldingLabel"));
    EXPECT_EQ(picture->geometry(), m_window.ClientArea());

    // Resized down to its minimum, the picture follows; the standard size comes back.
    m_window.resize(5, 5);
    // The request for 5 by 5 is raised to the minimum size on both sides, and the picture must
    // fill the client area at that size too.
    EXPECT_EQ(m_window.size(), QSize(DropWindow::kMinimumSize, DropWindow::kMinimumSize));
    EXPECT_EQ(picture->geometry(), m_window.ClientArea());
    QMenu* menu = m_window.GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "S&tandaard grootte");
    EXPECT_EQ(menu->actions()[1]->text().toStdString(), "&Sluiten");
    menu->actions()[0]->trigger();
    EXPECT_EQ(m_window.ClientArea().size(), QSize(31, 31));

    // Busy and ready pictures differ; the picture changes only with the state.
    const qint64 ready = picture->pixmap().cacheKey();
    m_window.SetReady(false);
    const qint64 busy = picture->pixmap().cacheKey();
    EXPECT_NE(busy, ready);
    // Setting the state it already has must not load the picture again, so the key stays the same.
    m_window.SetReady(false);
    EXPECT_EQ(picture->pixmap().cacheKey(), busy);
    // Compares one pixel with the busy bitmap itself, since differing keys alone would not show
    // which picture is displayed.
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(21, 21),
              BitmapResource(DropWindow::kBusyBitmap, 1).toImage().pixelColor(21, 21));
    m_window.SetReady(true);
    EXPECT_TRUE(m_window.IsReady());

    // Enter and Escape leave it open; "&Sluiten" hides it.
    static_cast<QDialog&>(m_window).accept();
    static_cast<QDialog&>(m_window).reject();
    EXPECT_TRUE(m_window.isVisible());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(m_window.isVisible());
}

TEST_F(DropWindowTest, BothPicturesExistAtBothScales) {
    for (int id : {DropWindow::kBusyBitmap, DropWindow::kReadyBitmap}) {
        for (double ratio : {1.0, 2.0}) {
            const QPixmap picture = BitmapResource(id, ratio);
            ASSERT_FALSE(picture.isNull()) << id << " at " << ratio;
            // The size is in real pixels: 31 by 31 at ratio 1 and 62 by 62 at ratio 2.
            EXPECT_EQ(picture.size(), QSize(31, 31) * ratio) << id << " at " << ratio;
        }
    }
    // A number without a picture gives a null pixmap, which callers can test for.
    EXPECT_TRUE(BitmapResource(143, 1).isNull());
}

} // namespace
} // namespace velmora::test
