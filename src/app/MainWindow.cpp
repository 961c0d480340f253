#include "MainWindow.h"

#include "AboutDialog.h"
#include "DatabaseMessageBox.h"
#include "Edition.h"
#include "FormsDialog.h"
#include "data/DatabaseMaintenance.h"
#include "data/DatabaseMessages.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "editing/EmployeeListColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"
#include "ui_MainWindow.h"
#include "widgets/ProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr char kFallbackDatabase[] = "Database.dat";
constexpr char kOpeningMessage[] = "Openen datebase...";
constexpr char kClosingMessage[] = "Sluiten database...";
constexpr char kClosingCaption[] = "Sluiten";

bool FileExists(const CUnicodeString& path) {
    struct stat info {};
    return ::lstat(path.ToUtf8().c_str(), &info) == 0;
}

// An installed program makes each user's empty database and key on that user's first start,
// as `velmora-db create` does, and says so once; a program in a folder of its own is set up
// with `velmora-db create` (or a copy of the files) instead.
void CreateDatabaseOnFirstStart(QWidget* owner) {
    const std::string program = ProgramPath();
    CUnicodeString database, key;
    if (program.empty() || !IsInstalledProgram(program) || !ProgramFileName(".dat", &database) ||
        !ProgramFileName(".key", &key) || FileExists(database) || FileExists(key))
        return;
    CUnicodeString error;
    if (CreateProgramDatabase(database.ToUtf8(), key.ToUtf8(), &error)) {
        CUnicodeString text(dbmsg::CreatedOnFirstStart);
        text.ConcatenateString(database);
        ShowMessageBox(owner, text, CUnicodeString(edition::kTitle), MsgIcon::Information,
                       MsgButtons::Ok);
    } else {
        CUnicodeString text(dbmsg::NotCreatedOnFirstStart);
        text.ConcatenateString(error);
        ShowMessageBox(owner, text, CUnicodeString(edition::kTitle), MsgIcon::Error,
                       MsgButtons::Ok);
    }
}

void ShowFileMessage(QWidget* owner, const char* start, const CUnicodeString& path, const char* end,
                     MsgIcon icon) {
    CUnicodeString text(start);
    text.ConcatenateString(path);
    text.ConcatenateString(CUnicodeString(end));
    ShowMessageBox(owner, text, CUnicodeString(edition::kTitle), icon, MsgButtons::Ok);
}

// A register the program cannot write (its folder write-protected) is not opened: the user
// is told why, and no other register takes its place.
bool DatabaseIsWritable(QWidget* owner, const CUnicodeString& database) {
    const std::string path = database.ToUtf8();
    if (!FileExists(database) || (IsWritableFolderOf(path) && ::access(path.c_str(), W_OK) == 0))
        return true;
    ShowFileMessage(owner, dbmsg::ReadOnlyFolderStart, database, dbmsg::ReadOnlyFolderEnd,
                    MsgIcon::Error);
    return false;
}

// A key file others can read is made private (the user is told, once, since it then is);
// another user's such file is refused.
bool KeyFileIsPrivate(QWidget* owner) {
    CUnicodeString path;
    switch (SecureKeyFile(&path)) {
    case KeyFileAccess::Tightened:
        ShowFileMessage(owner, dbmsg::KeyFileStart, path, dbmsg::KeyFileTightenedEnd,
                        MsgIcon::Information);
        return true;
    case KeyFileAccess::Refused:
        ShowFileMessage(owner, dbmsg::KeyFileStart, path, dbmsg::KeyFileRefusedEnd, MsgIcon::Error);
        return false;
    case KeyFileAccess::Private:
        break;
    }
    return true;
}

// Runs `then` once the widget has been painted for the first time, after that paint, and
// goes: the worker that reads the rest of a large register would otherwise compete with the
// first paint for the processor and the allocator, and the user waits for that paint.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> then)
        : QObject(widget), m_then(std::move(then)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_then();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

// After a failed open of a database that is there: a missing or empty key file is the
// reason, not a wrong password.
bool ShowKeyFileReason(QWidget* owner, const CUnicodeString& database) {
    if (!FileExists(database))
        return false;
    CUnicodeString path;
    switch (InspectKeyFile(&path)) {
    case KeyFileContent::Missing:
        if (path.IsEmpty())
            return false;
        ShowFileMessage(owner, dbmsg::KeyFileStart, path, dbmsg::KeyFileMissingEnd, MsgIcon::Error);
        return true;
    case KeyFileContent::Empty:
        ShowFileMessage(owner, dbmsg::KeyFileStart, path, dbmsg::KeyFileEmptyEnd, MsgIcon::Error);
        return true;
    case KeyFileContent::Present:
    case KeyFileContent::Unreadable:
        break;
    }
    return false;
}

} // namespace

void RemoveHiddenColumns(CUnicodeStringArray* names, const CSettingsFile& settings) {
    RemoveUnlistedColumns(names, settings);
}

void RemoveHiddenColumns(CUnicodeStringArray* names) {
    const CSettingsFile settings = CSettingsFile::ProgramFile();
    RemoveHiddenColumns(names, settings);
}

CUnicodeString DatabaseFileName() {
    CUnicodeString name;
    if (!ProgramFileName(".dat", &name))
        name.SetString(kFallbackDatabase);
    return name;
}

void ShowCloseOutcome(QWidget* owner, CloseOutcome outcome, const CUnicodeString& errorText) {
    if (outcome == CloseOutcome::Success)
        return;
    ShowDatabaseMessage(owner, CloseMessage(outcome), errorText);
}

MainWindow::MainWindow(QWidget* parent) : MainWindow(edition::kServerCommands, parent) {}

MainWindow::MainWindow(ServerCommandsFactory serverCommands, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_icon(ProgramIcon()) {
    m_ui->setupUi(this);
    if (serverCommands)
        m_serverCommands = serverCommands(*this);
    BindCommands();
}

MainWindow::~MainWindow() {
    CloseDatabase();
}

void MainWindow::BindCommands() {
    // Every command waits for the rest of a large register to be read first.
    const auto command = [this](void (MainWindow::*handler)()) {
        return [this, handler] {
            if (WaitForEmployees())
                (this->*handler)();
        };
    };
    const auto bindButton = [this, command](QPushButton* button, void (MainWindow::*handler)()) {
        connect(button, &QPushButton::clicked, this, command(handler));
    };
    bindButton(m_ui->nieuwButton, &MainWindow::OnNew);
    bindButton(m_ui->bekijkenButton, &MainWindow::OnView);
    bindButton(m_ui->historieButton, &MainWindow::OnHistory);
    bindButton(m_ui->wissenButton, &MainWindow::OnDelete);
    bindButton(m_ui->versturenButton, &MainWindow::OnSend);
    bindButton(m_ui->formulierenButton, &MainWindow::OnForms);
    bindButton(m_ui->sluitenButton, &MainWindow::OnCloseNow);

    const auto bindAction = [this, command](QAction* action, void (MainWindow::*handler)()) {
        connect(action, &QAction::triggered, this, command(handler));
    };
    bindAction(m_ui->actionNieuw, &MainWindow::OnNew);
    bindAction(m_ui->actionAanpassen, &MainWindow::OnView);
    bindAction(m_ui->actionWissen, &MainWindow::OnDelete);
    bindAction(m_ui->actionMutatieoverzicht, &MainWindow::OnMutationOverview);
    bindAction(m_ui->actionVersturen, &MainWindow::OnSend);
    bindAction(m_ui->actionAfsluiten, &MainWindow::OnCloseNow);
    bindAction(m_ui->actionInfo, &MainWindow::OnAbout);
    // Without the server's commands their menus are removed as the window opens.
    bindAction(m_ui->actionImportBestand, &MainWindow::OnImportFile);
    bindAction(m_ui->actionImportVenster, &MainWindow::OnImportWindow);
    bindAction(m_ui->actionExport, &MainWindow::OnExport);

    for (QMenu* menu : {m_ui->menuWerknemer, m_ui->menuImport, m_ui->menuExport})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });

    // As in a dialog: a focused button is the default one while it has the focus (Enter
    // presses it), else "&Bekijken..." is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) {
        const auto* button = qobject_cast<QPushButton*>(focused);
        const bool another = button && button != m_ui->bekijkenButton && button->window() == this;
        m_ui->bekijkenButton->setDefault(!another);
    });
}

void MainWindow::Run() {
    if (Open() && !m_ended) {
        show();
        // Not modal: the drop window takes drags, clicks and its menu while this one runs. The
        // windows it opens are modal to the whole program.
        QEventLoop loop;
        m_runLoop = &loop;
        loop.exec();
        m_runLoop = nullptr;
    }
    CloseDatabase();
}

bool MainWindow::Open() {
    m_busy = true;

    // Without the server's commands (the employer's edition) there is nothing to receive or
    // export: the menu has no such entries.
    if (!m_serverCommands) {
        for (QMenu* menu : {m_ui->menuImport, m_ui->menuExport})
            m_ui->menuBar->removeAction(menu->menuAction());
    }

    setWindowTitle(QString::fromLatin1(edition::kTitle));
    setWindowIcon(m_icon);

    m_employeeList.Attach(m_ui->employeeList);
    // A refill empties the list before it selects a row again; the buttons follow once it
    // is done, so that a focused "&Bekijken..." is not disabled on the way and loses the focus.
    m_employeeList.OnSelectionChange([this] {
        if (!m_showingList)
            UpdateButtons();
    });
    m_employeeList.OnHeaderClick([this](int column) {
        if (WaitForEmployees())
            OnHeaderClick(column);
    });
    m_employeeList.OnDoubleClick([this] {
        if (WaitForEmployees())
            OnView();
    });
    BindSearch();

    // The database beside the program (an installed one: in the user's data folder), with
    // the password from its key file. The password stays in memory only: it is never shown
    // or written anywhere.
    MakeProgramDataFolder();
    CreateDatabaseOnFirstStart(this);
    const CUnicodeString databaseName = DatabaseFileName();
    if (!DatabaseIsWritable(this, databaseName) || !KeyFileIsPrivate(this)) {
        EndRun();
        m_busy = false;
        return false;
    }
    // A backup that an earlier crash left as the database itself is made a copy of its own
    // before this run changes anything.
    RepairBackup(databaseName);
    {
        CUnicodeResourceString password;
        password.Load(strings::DatabasePassword);
        m_password.Keep(&password);
    }
    const bool connected = m_password.With([&](const CUnicodeString& password) {
        CUnicodeString connection = MakeConnectionString(databaseName, password);
        const bool ok = m_database.Open(nullptr, nullptr, &connection);
        WipeText(&connection);
        return ok;
    });
    if (!connected) {
        if (!ShowKeyFileReason(this, databaseName))
            ShowDatabaseMessage(this, OpenMessage(), m_database.GetErrorText());
        EndRun();
        m_busy = false;
        return false;
    }
    m_databaseHeld = true;
    m_mainRecordset.SetConnection(m_database.GetConnection());

    ProgressDialog progress(this, CUnicodeString(kOpeningMessage), CUnicodeString(edition::kTitle));
    progress.Show();
    // The query and the reading of its records run on a worker thread; only the filling of
    // the list needs the GUI thread. A register larger than a screen shows its first rows at
    // once, the rest follows from a worker while the window is open.
    bool opened = false, complete = true;
    EmployeeRecords records;
    progress.RunWork([&] { opened = ReadFirstEmployees(&records, &complete); });
    if (opened) {
        FillEmployeeList(std::move(records));
        if (!complete)
            StartReadingAfterFirstPaint();
    } else {
        progress.Hide();
        ShowDatabaseMessage(this, OpenMessage(), m_mainRecordset.GetErrorText());
        EndRun(); // the window ends as soon as opening is over
    }
    progress.Hide();
    // Once the database is open, also when its first query failed.
    if (m_serverCommands)
        m_serverCommands->CreateDropWindow();

    // Maximised; the screen's size as well, for a desktop without a window manager to do it.
    if (QScreen* display = screen())
        setGeometry(display->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    UpdateButtons();
    m_busy = false;
    return true;
}

MainWindow::EmployeeRecords MainWindow::ReadEmployeeRecords() {
    EmployeeRecords records;
    const int count = m_mainRecordset.GetRecordCount();
    if (count <= 0) {
        m_mainRecordset.GetFieldNames(&records.fieldNames);
        return records;
    }
    // The records are held now; the pages they were read from make room for their texts.
    m_database.ReleaseCachedPages();
    // Every record as ReadRecordAt gives it, without a table per record.
    m_mainRecordset.ReadRecords(&records.fieldNames, &records.rows);
    return records;
}

bool MainWindow::ReadFirstEmployees(EmployeeRecords* first, bool* complete) {
    *complete = true;
    {
        CDbRecordset firstRows;
        firstRows.SetConnection(m_database.GetConnection());
        if (firstRows.Open(FirstCurrentEmployeesQuery(),
                           {DbValue::Int(vt::I4, kFirstScreenRows + 1)}) &&
            firstRows.GetRecordCount() > kFirstScreenRows) {
            firstRows.ReadRecords(&first->fieldNames, &first->rows);
            first->rows.resize(kFirstScreenRows);
            *complete = false;
            return true;
        }
    }
    // One screen or less (or the short query failed): everything at once, as always.
    if (!m_mainRecordset.Open(CurrentEmployeeQuery()))
        return false;
    *first = ReadEmployeeRecords();
    return true;
}

void MainWindow::StartReadingAfterFirstPaint() {
    m_reading = true;
    new FirstPaintWatch(m_ui->employeeList->viewport(), [this] { StartReadingEmployees(); });
}

void MainWindow::StartReadingEmployees() {
    if (!m_reading || m_readerStarted)
        return;
    m_readerStarted = true;
    m_reader = std::thread([this] {
        m_readOpened = m_mainRecordset.Open(CurrentEmployeeQuery());
        if (m_readOpened)
            m_readRecords = ReadEmployeeRecords();
        // Put in the list as soon as the GUI thread is free, unless a command waits for it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reading && !m_waitingForReader)
                    TakeReadEmployees();
            },
            Qt::QueuedConnection);
    });
}

bool MainWindow::WaitForEmployees() {
    if (m_waitingForReader)
        return false;
    if (!m_reading)
        return true;
    StartReadingEmployees(); // not yet started when the list has not been painted
    {
        ProgressDialog progress(this, CUnicodeString(kOpeningMessage),
                                CUnicodeString(edition::kTitle));
        // Set before the progress window is shown: showing it runs the events that are due,
        // and the worker's own call to put its rows in the list must then leave them alone.
        m_waitingForReader = true;
        progress.Show();
        progress.RunWork([this] { m_reader.join(); });
        m_waitingForReader = false;
        progress.Hide();
    }
    TakeReadEmployees();
    return m_readOpened;
}

void MainWindow::TakeReadEmployees() {
    if (m_reader.joinable())
        m_reader.join();
    m_reading = m_readerStarted = false;
    if (!m_readOpened) {
        ShowDatabaseMessage(this, OpenMessage(), m_mainRecordset.GetErrorText());
        EndRun();
        return;
    }
    // The user may have scrolled the first rows already: the view stays where it was.
    QScrollBar* scroll = m_ui->employeeList->verticalScrollBar();
    const int scrolled = scroll->value();
    FillEmployeeList(std::move(m_readRecords));
    m_readRecords = EmployeeRecords();
    scroll->setValue(scrolled);
}

void MainWindow::RefreshEmployeeList() {
    FillEmployeeList(ReadEmployeeRecords());
}

void MainWindow::FillEmployeeList(const EmployeeRecords& records) {
    FillEmployeeList(EmployeeRecords(records));
}

void MainWindow::FillEmployeeList(EmployeeRecords&& records) {
    // The rows are handed over, never copied; the list shows those the search finds.
    m_employees.Set(records.fieldNames, std::move(records.rows));
    m_columnWidths.Clear();
    ShowEmployees(KeepInList::Position, true);
}

void MainWindow::ApplyColumnKinds() {
    MarkEmployeeColumns(m_employeeList);
}

void MainWindow::CloseDatabase() {
    if (m_closed)
        return;
    m_closed = true;
    m_busy = true;
    if (m_reader.joinable())
        m_reader.join(); // its rows are no longer wanted
    m_reading = false;
    if (m_serverCommands)
        m_serverCommands->DestroyDropWindow();

    m_mainRecordset.Close();
    m_database.Close();
    m_employeeList.Clear();

    ProgressDialog progress(this, CUnicodeString(kClosingMessage), CUnicodeString(kClosingCaption));
    progress.Show();
    CUnicodeString databaseName;
    if (ProgramFileName(".dat", &databaseName)) {
        CUnicodeString errorText;
        CloseOutcome outcome = CloseOutcome::Success;
        progress.RunWork([&] {
            outcome = m_password.With([&](const CUnicodeString& password) {
                return BackUpAndCompactDatabase(databaseName, password, m_databaseHeld, &errorText);
            });
        });
        progress.Hide();
        ShowCloseOutcome(this, outcome, errorText);
    }
    progress.Hide();
    m_password.Clear();
    m_databaseHeld = false;
}

void MainWindow::EndRun() {
    m_ended = true;
    close();
    if (m_runLoop)
        m_runLoop->quit();
}

void MainWindow::OnFileDropped() {
    if (m_waitingForReader) {
        // Waiting for the rest of the list: the drop is handled once the list is in.
        QTimer::singleShot(50, this, [this] { OnFileDropped(); });
        return;
    }
    if (WaitForEmployees() && m_serverCommands)
        m_serverCommands->ImportDroppedFile(); // handled in every case
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (!plain)
        return QMainWindow::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Escape:
        AskToClose();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button has taken the key itself; elsewhere it is the default button's.
        if (m_ui->bekijkenButton->isEnabled() && m_ui->bekijkenButton->isVisible())
            m_ui->bekijkenButton->click();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_ended)
        AskToClose(); // ends the window when the user says so
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

void MainWindow::AskToClose() {
    if (m_busy || m_ended)
        return;
    SetDropBusy();
    const MsgAnswer answer =
        ShowMessageBox(this, CUnicodeString(edition::kCloseQuestion),
                       CUnicodeString(edition::kTitle), MsgIcon::Question, MsgButtons::OkCancel);
    if (answer != MsgAnswer::Ok) {
        SetDropReady();
        return;
    }
    EndRun();
}

void MainWindow::OnCloseNow() {
    if (m_busy || m_ended)
        return;
    EndRun();
}

void MainWindow::OnAbout() {
    SetDropBusy();
    AboutDialog about(this);
    about.exec();
    SetDropReady();
}

// New, View, Delete and History are in EmployeeCommands.cpp, Send in SendCommand.cpp. The
// command below opens the forms window; it keeps the drop window busy while it runs.
void MainWindow::OnForms() {
    SetDropBusy();
    FormsDialog forms(this);
    forms.exec();
    SetDropReady();
}

bool MainWindow::GetStoredEmployees(CRecordTable* stored) {
    if (m_employeeList.GetRowCount() == m_employees.Count())
        return m_employeeList.GetAllRows(stored);
    CUnicodeStringArray names, shown;
    m_employeeList.GetColumnNames(&names, &shown);
    stored->Clear();
    stored->SetColumns(m_employees.FieldNames());
    stored->SetShownColumns(&shown);
    for (const CEmployeeRows::Row& row : m_employees.Rows()) {
        if (row && stored->AddRow(row.ToArray()) < 0)
            return false;
    }
    return true;
}

// Importing, the drop window and exporting are the server's commands, when the window has
// them (ServerEditionCommands in the administrator's edition).
void MainWindow::OnImportFile() {
    if (m_serverCommands)
        m_serverCommands->ImportFile();
}

void MainWindow::OnImportWindow() {
    if (m_serverCommands)
        m_serverCommands->ToggleDropWindow();
}

void MainWindow::OnExport() {
    if (m_serverCommands)
        m_serverCommands->Export();
}

void MainWindow::SetDropBusy() {
    if (m_serverCommands)
        m_serverCommands->SetDropBusy();
}

void MainWindow::SetDropReady() {
    if (m_serverCommands)
        m_serverCommands->SetDropReady();
}

DropWindow* MainWindow::GetDropWindow() const {
    return m_serverCommands ? m_serverCommands->GetDropWindow() : nullptr;
}

DropTarget* MainWindow::GetDropTarget() const {
    return m_serverCommands ? m_serverCommands->GetDropTarget() : nullptr;
}

void MainWindow::OnHeaderClick(int column) {
    m_employeeList.SortByHeaderClick(column, SortState(), &MainWindow::CompareRows);
}

ListSortState& MainWindow::SortState() {
    // Set at the start of the run, so that the first click sorts descending.
    static ListSortState state{true, false, false};
    return state;
}

int MainWindow::CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                            int dataIndex) {
    return CompareRowsBy(SortState(), a, b, dataIndex);
}

void MainWindow::UpdateButtons() {
    const bool selected = m_employeeList.GetSelectedCount() >= 1;
    for (QPushButton* button :
         {m_ui->bekijkenButton, m_ui->historieButton, m_ui->wissenButton, m_ui->versturenButton})
        button->setEnabled(selected);
}

void MainWindow::UpdateMenu(QMenu* menu) {
    if (!menu)
        return;
    const bool selected = m_employeeList.GetSelectedCount() >= 1;
    for (QAction* item : menu->actions()) {
        if (item == m_ui->actionAanpassen || item == m_ui->actionWissen ||
            item == m_ui->actionVersturen) {
            item->setEnabled(selected);
        } else if (item == m_ui->actionImportVenster) {
            // Checked while the drop window exists and is visible.
            item->setChecked(m_serverCommands && m_serverCommands->IsDropWindowVisible());
        } else if (!item->isSeparator()) {
            item->setEnabled(true);
        }
    }
}

} // namespace velmora
