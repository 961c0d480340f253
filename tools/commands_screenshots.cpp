// velmora-commands-screenshots FOLDER: the main window of a demo register with a search typed
// into "Zoeken:" and at its smallest, the history window of one employee with three versions, and
// the differences window of two of them, saved as PNG files in FOLDER the way the user sees the
// screen (run it under xvfb-run).
#include "HistoryDialog.h"
#include "MainWindow.h"
#include "ScreenCapture.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "posix/Process.h"
#include "support/ProgramFiles.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

using namespace velmora;

namespace {

// Drives the main window by code through a search, a history and a comparison, and saves the
// screen after each step into g_folder, which main sets before the first shot. ChangeTwice stores
// the extra versions through the window's own database before the history is opened. The history
// and differences windows are modal, so their shots come from timers that fire inside the modal
// loops: the first selects two versions and queues the comparison, the second shoots and closes.
// The main window lives in an inner block, so it is gone before the program folder is removed.
QString g_folder;

void SaveScreen(const char* name) {
    // The qualified name is needed: a plain SaveScreen finds the one-argument function here first
    // and hides the one in velmora.
    velmora::SaveScreen(g_folder, name);
}

// Two changes of the selected employee, so that its history has three versions.
void ChangeTwice(MainWindow& window) {
    CEmployeeStore store(window.GetDatabase(), window.GetMainRecordset());
    const char* changes[][2] = {{"01-03-2024", "Magazijnmedewerker"},
                                {"01-09-2025", "Teamleider magazijn"}};
    // Each pass builds on the version stored by the pass before, so the list must be refreshed
    // with the employee still selected. Without a selected row the loop stops and fewer versions
    // exist.
    for (const auto& [date, functie] : changes) {
        CRecordTable previous;
        if (!window.GetEmployeeList().GetSelectedRows(&previous) || previous.GetRowCount() < 1)
            return;
        CUnicodeString id;
        previous.GetValue(0, col::ID, &id);
        CRecordTable children;
        long long versionId = 0;
        ParseRecordNumber(id, &versionId);
        // The children belong to one version, so those of the old version are loaded and stored
        // again with the new one.
        store.LoadChildren(versionId, &children);
        CRecordTable next(previous);
        next.SetValue(0, col::DatumMutatie, CUnicodeString(date));
        next.SetValue(0, "Functie", CUnicodeString(functie));
        store.StoreMutation(&previous, &next, &children);
        window.RefreshEmployeeList();
    }
}

// With `later` the click waits in the event queue until the running callback has returned;
// otherwise it happens at once. A missing button is ignored.
void Click(QWidget* window, const char* name, bool later = false) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        return;
    if (later)
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    else
        button->click();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-commands-screenshots FOLDER\n");
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    InitResources();
    MessageBoxHook::Enable(true);

    const std::string programFolder = MakeDemoProgramFolder(VELMORA_DB_TOOL, "400");
    if (programFolder.empty())
        return 1;
    const std::string program = programFolder + "/velmora-server";
    {
        // The block closes the file, so its text is on disk before the main window opens.
        QFile ini(QString::fromStdString(program + ".ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Verzekeringen]\r\nPensioen=1\r\nWAO-Gat=1\r\n");
    }

    {
        MainWindow window;
        if (!window.Open())
            return 1;
        window.show();
        Settle();
        auto* search = window.findChild<QLineEdit*>("zoekenEdit");
        search->setFocus();
        search->setText("de vries");
        ChangeTwice(window);
        SaveScreen("hoofdvenster-zoeken");
        // As small as the window can be made.
        const QSize before = window.size();
        window.resize(window.minimumSize());
        SaveScreen("hoofdvenster-minimaal");
        window.resize(before);

        // The history: its three versions, then the two changes compared.
        QTimer::singleShot(300, [] {
            auto* history = dynamic_cast<HistoryDialog*>(QApplication::activeModalWidget());
            if (!history)
                return;
            SaveScreen("historie");
            QTreeView* view = history->GetList().GetControl();
            // Select adds to what is selected, so the old selection goes first and rows 1 and 2
            // are the only ones compared.
            view->selectionModel()->clearSelection();
            for (int row : {1, 2})
                view->selectionModel()->select(view->model()->index(row, 0),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
            // Set before the click is queued, so that it fires while the differences window is
            // open. If that window did not open, the active modal window is the history itself and
            // no shot is made.
            QTimer::singleShot(300, [history] {
                if (QWidget* differences = QApplication::activeModalWidget();
                    differences && differences != history) {
                    SaveScreen("verschillen");
                    differences->close();
                }
                Click(history, "sluitenButton", true);
            });
            Click(history, "verschillenButton", true);
        });
        // This click returns only when the history window has closed, which is why the timer above
        // is started first.
        window.findChild<QPushButton*>("historieButton")->click();
        window.hide();
    }
    RemoveTempPath(programFolder);
    return 0;
}
