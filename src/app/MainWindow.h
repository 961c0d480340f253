// The main window: the list of current employees with the buttons and menus of their
// commands. It owns, for the whole run, the one database connection, the main recordset on the
// current-employee query and the employee list. Opening it opens the database exclusively;
// closing the database (at the latest when the window is destroyed) backs it up and compacts it.
#pragma once

#include "EmployeeSearch.h"
#include "ServerCommands.h"
#include "data/DatabaseMessages.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/RecordTable.h"
#include "support/ResourceString.h"
#include "support/SettingsFile.h"
#include "support/UnicodeStringArray.h"
#include "widgets/RecordListView.h"

#include <QIcon>
#include <QMainWindow>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QEventLoop;
class QMenu;

namespace Ui {
class MainWindow;
}

namespace velmora {

// Removes from `names` the columns the employee list does not show: every column but a few
// that say who someone is and where they stand, and each insurance column that is not switched
// on in section "Verzekeringen" of `settings`.
void RemoveHiddenColumns(CUnicodeStringArray* names, const CSettingsFile& settings);
// The same with the program's own settings file.
void RemoveHiddenColumns(CUnicodeStringArray* names);

// The database file of the program: ProgramFileName(".dat"), else "Database.dat".
CUnicodeString DatabaseFileName();

// Tells the user what went wrong with the close-time backup and compaction (nothing on
// success): the outcome's text, or the error text with the restore warning after it when the
// database is left only as its backup.
void ShowCloseOutcome(QWidget* owner, CloseOutcome outcome, const CUnicodeString& errorText);

class MainWindow : public QMainWindow, public ServerCommandsHost {
public:
    // A main window with its edition's server commands (none in the employer's edition).
    explicit MainWindow(QWidget* parent = nullptr);
    // A main window with the server commands `serverCommands` makes for it; without them (null)
    // it has no import and export menus and no drop window.
    explicit MainWindow(ServerCommandsFactory serverCommands, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's run: opens the database, shows the window and returns once it has ended,
    // with the database closed. Its own event loop is not modal: the drop window stays usable.
    void Run();
    // Opens the database and fills the list: true when the window is ready; false when the
    // database cannot be opened (the window has then ended).
    bool Open();
    // Closes the recordset and the database, empties the list, then backs up and compacts the
    // database under the progress window and says what went wrong. Runs once.
    void CloseDatabase();
    // Refills the list from the main recordset's current result, keeping the list position.
    void RefreshEmployeeList() override;
    // A register larger than one screen opens with its first rows in the list; the rest is
    // read on a worker thread while the window is already shown. This waits for it under the
    // progress window (at once when there is nothing to wait for) and puts it in the list;
    // every command, a search and a header click do so first. False when the rest could not
    // be read (the window has then ended) or a wait is already under way.
    bool WaitForEmployees();
    // How many rows the list shows before the rest of a large register is read.
    static constexpr int kFirstScreenRows = 100;
    // The records of the main recordset as read for the list: the field names and one row of
    // values per record.
    struct EmployeeRecords {
        CUnicodeStringArray fieldNames;
        std::vector<CRecordRow> rows; // shared with the main recordset
    };
    // The two halves of it: reading every record of the main recordset (touches no window, so
    // it may run on a worker thread) and filling the list from what was read.
    EmployeeRecords ReadEmployeeRecords();
    void FillEmployeeList(const EmployeeRecords& records);
    // As above, the list taking the rows over instead of copying them.
    void FillEmployeeList(EmployeeRecords&& records);

    // The list shows the current employees that contain the text of the search field
    // ("Zoeken:"); after a filling it keeps the row position, after a new search text the
    // selected employee when it is still shown (else the first row).
    enum class KeepInList { Position, Employee };
    void ShowEmployees(KeepInList keep, bool fitColumns);
    void OnSearchTextChanged();
    // After a store: the rows whose `column` equals `value` leave the list's employees and
    // `stored` (when given: the record at `position` of the main recordset) comes in, so the
    // list shows what a refresh would, without reading every employee again.
    void ReplaceEmployeeRows(const char* column, const CUnicodeString& value, int position,
                             CUnicodeStringArray* stored);
    // Reads the record with version ID `id` of the main recordset and its position (touches
    // no window, so it may run on a worker thread); false when it is not there.
    bool ReadStoredVersion(long long id, CUnicodeStringArray* stored, int* position);

    // Whether the window has ended (closed), also when it never ran.
    bool HasEnded() const { return m_ended; }

    QWidget* GetWindow() override { return this; }
    CRecordListView& GetEmployeeList() override { return m_employeeList; }
    CDbRecordset& GetMainRecordset() override { return m_mainRecordset; }
    CDbConnection& GetDatabase() override { return m_database; }
    bool GetStoredEmployees(CRecordTable* stored) override;

    // Commands of the buttons and menus.
    void OnNew();
    void OnView();
    void OnDelete();
    void OnHistory();
    void OnSend();
    void OnForms();
    void OnAbout();
    // "&Mutatieoverzicht...": every version of a period with what it changed. It only reads,
    // so the list needs no refresh afterwards.
    void OnMutationOverview();
    void OnImportFile();
    void OnImportWindow();
    void OnExport();
    void OnCloseNow(); // "&Sluiten" and "Af&sluiten": close without question
    void AskToClose(); // Escape and the close box: the close question
    // A completed drop on the drop window: the import, once the list is complete.
    void OnFileDropped() override;
    void OnHeaderClick(int column);

    // The receiving and exporting commands; null without them.
    ServerCommands* GetServerCommands() const { return m_serverCommands.get(); }
    // While a command runs the drop window takes no drops.
    void SetDropBusy();
    void SetDropReady();
    // The drop window and its drop target (null when there is none).
    DropWindow* GetDropWindow() const;
    DropTarget* GetDropTarget() const;

    // The menu's item states, as applied when it opens.
    void UpdateMenu(QMenu* menu);
    // The compare function of the employee list and its sort state, kept for the run.
    static int CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                           int dataIndex);
    static ListSortState& SortState();

protected:
    // Escape asks whether to close; Enter runs the default button, "&Bekijken...".
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // the close box: the close question

private:
    void UpdateButtons();
    void ApplyColumnKinds();
    // Closes the window and ends Run's event loop.
    void EndRun();
    void BindCommands();
    void BindSearch();
    // The start of the list: the first screen of rows, and every row when that is all; false
    // when the query failed. Touches no window: runs on a worker thread.
    bool ReadFirstEmployees(EmployeeRecords* first, bool* complete);
    // The worker starts once the list has been painted with its first rows, or when a
    // command waits for it before that.
    void StartReadingAfterFirstPaint();
    void StartReadingEmployees();
    void TakeReadEmployees();

    std::unique_ptr<Ui::MainWindow> m_ui;
    QIcon m_icon;
    CRecordListView m_employeeList;
    CDbRecordset m_mainRecordset;
    CDbConnection m_database;
    // The database's password from the key file, loaded once for opening and kept for the
    // close-time compaction; never shown or written anywhere.
    CSecretText m_password;       // from the open until the close-time compaction
    CEmployeeRows m_employees;    // every current employee; the list shows those found
    CColumnWidths m_columnWidths; // the list's columns fit every current employee

    QEventLoop* m_runLoop = nullptr; // Run's event loop while it runs
    bool m_databaseHeld = false;     // this program's Open of the database succeeded
    bool m_closed = false;           // CloseDatabase has run
    bool m_ended = false;            // the window has ended
    bool m_busy = false;             // opening or closing: no close question now
    bool m_showingList = false;      // ShowEmployees is refilling the list
    // The worker that reads every employee after the first screen; while it runs, only it
    // uses the main recordset and the connection.
    std::thread m_reader;
    bool m_reading = false;          // its rows have not yet been put in the list
    bool m_readerStarted = false;    // the worker has been started for them
    bool m_waitingForReader = false; // WaitForEmployees is joining it
    bool m_readOpened = false;
    EmployeeRecords m_readRecords;
    // Last, so that it goes first, while the members it works on are still there.
    std::unique_ptr<ServerCommands> m_serverCommands;
};

} // namespace velmora
