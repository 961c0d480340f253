// What the export's window tests share: a private folder with a settings file, the hooks of
// message boxes, file dialogs and started programs switched on, and a small employee table.
#pragma once

#include "ExportDialog.h"
#include "ExportRun.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "support/SettingsFile.h"
#include "support/TestFolder.h"
#include "support/gui/Widgets.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

// Three employees in name order, so index 0 is Bakker, 1 Jansen and 2 Visser. It needs no
// database.
inline CRecordTable SmallEmployeeTable() {
    CRecordTable table;
    // The rows below give their values by position, so a column added here needs a value in the
    // same place in each row.
    table.SetColumns(CUnicodeStringArray{"ID", "ID_Aangever", "Naam", "Sofi-nummer",
                                         "Geboortedatum", "Salaris", "Aantal kinderen"});
    table.AddRow(
        CUnicodeStringArray{"1", "1", "Bakker", "111222333", "05-01-2007", "2500,00", "0"});
    table.AddRow(
        CUnicodeStringArray{"2", "2", "Jansen", "222333444", "17-03-1980", "3100,50", "0"});
    // Visser has neither birth date nor salary, which gives tests a row with blank fields.
    table.AddRow(CUnicodeStringArray{"3", "3", "Visser", "333444555", "", "", "0"});
    return table;
}

// Base for tests that drive the export window on a table in memory. A test writes its settings,
// opens a window with Open and reads back through Setting and Control.
class ExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxHook::Enable(true);
        MessageBoxHook::Reset();
        FileDialogHook::Enable(true);
        FileDialogHook::Reset();
        // Programs the window would start are recorded here in place of being run, next to the two
        // dialog hooks.
        ProcessRecorder::Enable(true);
        ProcessRecorder::Reset();
        folder = CreateTempFolder("velmora-export-test-");
        ASSERT_FALSE(folder.empty());
        settingsPath = folder + "/velmora-server.ini";
        WriteFile(settingsPath, "[Defaults]\r\n");
        settings.SetFile(settingsPath.c_str());
    }
    void TearDown() override {
        ProcessRecorder::Enable(false);
        FileDialogHook::Enable(false);
        MessageBoxHook::Enable(false);
        RemoveTempPath(folder);
    }

    // Replaces the whole file, section header included, and has to come before Open, which reads
    // the settings.
    void WriteSettings(const std::string& text) { WriteFile(settingsPath, text); }
    std::string Setting(const char* key) const {
        CUnicodeString value;
        settings.ReadString("Defaults", key, &value);
        return value.ToUtf8();
    }

    // A window ready as the export command leaves it before it runs.
    std::unique_ptr<ExportDialog> Open(const CRecordTable& employees, int current) {
        // The window keeps a pointer to the fixture's settings object, so it must not outlive the
        // test.
        auto dialog = std::make_unique<ExportDialog>();
        dialog->SetSettingsFile(&settings);
        dialog->SetAllEmployees(employees);
        dialog->SetCurrentIndex(current);
        // Comes last, once the settings file, the employees and the current index have been given.
        dialog->ReadExportSettings();
        return dialog;
    }

    // Finds a control by its object name and returns it for changing, even though the dialog comes
    // in as const.
    template <class T> static T* Control(const ExportDialog& dialog, const char* name) {
        return Child<T>(&dialog, name);
    }

    std::string folder;
    std::string settingsPath;
    CSettingsFile settings;
};

} // namespace velmora::test
