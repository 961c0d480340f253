// A fixture for tests of the programs' windows: a private folder that holds the program's
// files (the program path points there), a database made with the real velmora-db tool,
// employees stored through the real store, and message boxes answered in advance.
#pragma once

#include "Edition.h"
#include "MainWindow.h"
#include "MutationOverviewDialog.h"
#include "data/DatabaseMaintenance.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeStore.h"
#include "platform/qt/MessageBox.h"
#include "posix/FileIo.h"
#include "support/ProgramFiles.h"
#include "support/ResourceString.h"
#include "support/SettingsFile.h"
#include "support/gui/ModalWindows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace velmora::test {

// One employee as the tests store it; the other columns keep their new-employee values.
struct Employee {
    const char* naam;
    const char* geboortedatum;
    const char* parttime;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with arguments and gives its exit status (-1 when it did not exit).
inline int RunProgramFile(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The main window's sort state as the program starts with it, taken before any test runs, so
// that each test starts as a run does and not from a default of the tests' own.
inline const ListSortState kProgramSortState = MainWindow::SortState();

// The small register of the command tests: three employees, by name Bakker, Jansen, Visser.
inline const std::vector<Employee> kThreeEmployees = {{"Bakker", "31-12-1969", "90"},
                                                      {"Jansen", "01-02-1970", "100"},
                                                      {"Visser", "29-02-1988", "50"}};

class AppWindowTest : public ::testing::Test {
protected:
    static constexpr const char* kProgramName =
        edition::kClient ? "velmora-client" : "velmora-server";

    void SetUp() override {
        m_folder = CreateTempFolder("velmora-app-");
        ASSERT_FALSE(m_folder.empty());
        m_program = m_folder + "/" + kProgramName;
        SetProgramPath(m_program);
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        SetMaintenanceHook({});
        MainWindow::SortState() = kProgramSortState; // as at the start of a run
    }

    void TearDown() override {
        SetMaintenanceHook({});
        MessageBoxHook::Reset();
        SetProgramPath("");
        EXPECT_TRUE(RemoveTempPath(m_folder));
    }

    std::string DatabasePath() const { return m_program + ".dat"; }

    void CreateDatabase() { ASSERT_EQ(RunProgramFile(VELMORA_DB_TOOL, {"create", m_program}), 0); }

    void WriteSettings(const std::string& text) {
        std::ofstream out(m_program + ".ini", std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Stores the employees through the store, with the program's own connection string.
    void AddEmployees(const std::vector<Employee>& employees) {
        CUnicodeResourceString password;
        ASSERT_TRUE(password.Load(strings::DatabasePassword));
        CDbConnection connection;
        ASSERT_TRUE(connection.Open(
            MakeConnectionString(CUnicodeString::FromUtf8(DatabasePath()), password)))
            << connection.GetErrorText().ToUtf8();
        CDbRecordset main;
        main.SetConnection(connection.GetConnection());
        ASSERT_TRUE(main.Open(CurrentEmployeeQuery())) << main.GetErrorText().ToUtf8();
        CEmployeeStore store(connection, main);
        CSettingsFile settings;
        settings.UseProgramFile();
        for (const Employee& e : employees) {
            CUnicodeStringArray names;
            ASSERT_TRUE(main.GetFieldNames(&names));
            CRecordTable employee;
            employee.SetColumns(names);
            ASSERT_EQ(store.NewEmployeeRow(&employee, settings), StoreOutcome::Ok);
            employee.SetValue(0, "Naam", CUnicodeString(e.naam));
            employee.SetValue(0, "Geboortedatum", CUnicodeString(e.geboortedatum));
            employee.SetValue(0, "Parttime Percentage", CUnicodeString(e.parttime));
            CRecordTable children;
            ASSERT_TRUE(store.LoadChildren(0, &children));
            ASSERT_EQ(store.StoreNewEmployee(&employee, &children), StoreOutcome::Ok)
                << store.GetErrorText().ToUtf8();
        }
        main.Close();
        connection.Close();
    }

    // "&Mutatieoverzicht..." in the "&Werknemer" menu, with a mnemonic of its own there, opens
    // the overview modal over the main window (both editions have it).
    void ExpectMutationOverviewFromTheMenu() {
        CreateDatabase();
        AddEmployees({kThreeEmployees[0]});
        MainWindow window;
        ASSERT_TRUE(window.Open());
        auto* menu = window.findChild<QMenu*>("menuWerknemer");
        ASSERT_NE(menu, nullptr);
        QAction* overview = nullptr;
        std::vector<QChar> mnemonics;
        for (QAction* item : menu->actions()) {
            const QString text = item->text();
            const qsizetype amp = text.indexOf(u'&');
            if (amp >= 0 && amp + 1 < text.size())
                mnemonics.push_back(text.at(amp + 1).toLower());
            if (text == QStringLiteral("&Mutatieoverzicht..."))
                overview = item;
        }
        ASSERT_NE(overview, nullptr);
        std::vector<QChar> unique = mnemonics;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());

        bool modalOverMain = false;
        const int shown = test::WithModal<MutationOverviewDialog>(
            [&] { overview->trigger(); },
            [&](MutationOverviewDialog& dialog) {
                modalOverMain = dialog.isModal() && dialog.parentWidget() == &window &&
                                dialog.windowTitle() == QStringLiteral("Mutatieoverzicht");
            });
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(modalOverMain);
        window.CloseDatabase();
    }

    // The list's column headers, left to right.
    static std::vector<std::string> Headers(MainWindow& window) {
        const QAbstractItemModel* model = window.GetEmployeeList().GetControl()->model();
        std::vector<std::string> headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        return headers;
    }

    static int HeaderIndex(MainWindow& window, const std::string& header) {
        const std::vector<std::string> headers = Headers(window);
        for (std::size_t i = 0; i < headers.size(); ++i) {
            if (headers[i] == header)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The values of one column of the list, top to bottom.
    static std::vector<std::string> ColumnValues(MainWindow& window, const char* column) {
        CRecordTable rows;
        EXPECT_TRUE(window.GetEmployeeList().GetAllRows(&rows));
        std::vector<std::string> values;
        for (int i = 0; i < rows.GetRowCount(); ++i) {
            CUnicodeString value;
            rows.GetValue(i, column, &value);
            values.push_back(value.ToUtf8());
        }
        return values;
    }

    // Every row of the list, top to bottom, as its values each followed by "|".
    static std::vector<std::string> ListedRows(const CRecordListView& list) {
        CRecordTable rows;
        EXPECT_TRUE(list.GetAllRows(&rows));
        std::vector<std::string> lines;
        for (int r = 0; r < rows.GetRowCount(); ++r) {
            std::string line;
            for (int c = 0; c < rows.GetColumnCount(); ++c)
                line += rows.RowAt(r)->GetAt(c).ToUtf8() + "|";
            lines.push_back(line);
        }
        return lines;
    }

    static std::u16string U16(const char* text) { return CUnicodeString(text).GetString(); }

    std::string m_folder;
    std::string m_program;
};

} // namespace velmora::test
