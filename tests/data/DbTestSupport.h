// Real encrypted database files in a private temporary folder per test, and helpers that
// read a whole database back for comparisons.
#pragma once

#include "data/DatabaseMaintenance.h"
#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/EmployeeColumns.h"
#include "data/EmployeeStore.h"
#include "data/RecordTable.h"
#include "posix/FileIo.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::test {

// A 256-bit key as the provisioning tool writes it: 64 hexadecimal digits.
inline constexpr char kTestKey[] =
    "3f9a0c4e1b7d2a6f8e5c3b1d9f7a2c4e6b8d0f1a3c5e7b9d2f4a6c8e0b1d3f5a";

inline std::string Utf8(const CUnicodeString& text) {
    return text.ToUtf8();
}

inline bool FileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own with an empty database (the schema of the column table) in it.
class DatabaseFolder {
public:
    explicit DatabaseFolder(const char* password = kTestKey) : m_password(password) {
        m_folder = CreateTempFolder("velmora-db-test-");
        EXPECT_FALSE(m_folder.empty());
        m_path = m_folder + "/velmora.dat";
        CUnicodeString error;
        EXPECT_TRUE(CreateDatabase(CUnicodeString::FromUtf8(m_path), m_password, &error))
            << Utf8(error);
    }
    ~DatabaseFolder() { RemoveTempPath(m_folder); }
    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    const std::string& Folder() const { return m_folder; }
    const std::string& Path() const { return m_path; }
    CUnicodeString PathText() const { return CUnicodeString::FromUtf8(m_path); }
    const CUnicodeString& Password() const { return m_password; }
    CUnicodeString ConnectionString() const { return MakeConnectionString(PathText(), m_password); }

private:
    std::string m_folder;
    std::string m_path;
    CUnicodeString m_password;
};

// A record table's columns and rows as one text per row, "name=value|..." (for comparing).
inline std::vector<std::string> Rows(const CRecordTable& table) {
    std::vector<std::string> rows;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        std::string line;
        const CUnicodeStringArray* row = table.RowAt(r);
        for (int c = 0; c < table.GetColumnCount(); ++c)
            line += Utf8(*table.Columns().ElementAt(c)) + "=" + Utf8(*row->ElementAt(c)) + "|";
        rows.push_back(line);
    }
    return rows;
}

// Every row of a statement, read through a recordset of its own.
inline std::vector<std::string> Select(CDbConnection& connection, const char* sql) {
    CDbRecordset recordset;
    recordset.SetConnection(connection.GetConnection());
    EXPECT_TRUE(recordset.Open(CUnicodeString(sql))) << Utf8(recordset.GetErrorText());
    CRecordTable table;
    recordset.ReadAll(&table);
    return Rows(table);
}

// The whole content of the database: both tables and the auto-number counters.
inline std::vector<std::string> Snapshot(CDbConnection& connection) {
    std::vector<std::string> all = Select(connection, "select * from Werknemer order by ID");
    for (const std::string& row : Select(connection, "select * from Kinderen order by ID"))
        all.push_back(row);
    for (const std::string& row :
         Select(connection, "select name, seq from sqlite_sequence order by name"))
        all.push_back(row);
    return all;
}

// The store on an open database with the main recordset on the current-employee query.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { OpenAll(); }

    void OpenAll() {
        ASSERT_TRUE(connection.Open(db.ConnectionString())) << Utf8(connection.GetErrorText());
        main.SetConnection(connection.GetConnection());
        ASSERT_TRUE(main.Open(CurrentEmployeeQuery())) << Utf8(main.GetErrorText());
    }

    // A new employee row (the store's defaults) with a name and a few values.
    CRecordTable NewEmployee(const char* naam, const char* voornaam = "Jan") {
        CRecordTable table;
        CUnicodeStringArray names;
        main.GetFieldNames(&names);
        table.SetColumns(&names);
        CSettingsFile settings;
        EXPECT_EQ(store.NewEmployeeRow(&table, settings), StoreOutcome::Ok);
        table.SetValue(0, "Naam", CUnicodeString(naam));
        table.SetValue(0, "Voornaam", CUnicodeString(voornaam));
        table.SetValue(0, "Voorletters", CUnicodeString("J."));
        table.SetValue(0, "Geboortedatum", CUnicodeString("05-01-1970"));
        return table;
    }

    static CRecordTable Children(std::initializer_list<const char*> names) {
        CRecordTable table;
        CUnicodeStringArray columns;
        for (const ColumnDef& column : KinderenColumns())
            columns.Add(column.name);
        table.SetColumns(&columns);
        for (const char* name : names) {
            CUnicodeStringArray row;
            row.SetSize(columns.GetCount());
            row.SetAt(2, name);
            row.SetAt(3, "01-02-2003");
            row.SetAt(4, "V");
            table.AddRow(&row);
        }
        return table;
    }

    // Stores a new employee and gives its version ID.
    long long AddEmployee(const char* naam, std::initializer_list<const char*> kids = {}) {
        CRecordTable employee = NewEmployee(naam);
        CRecordTable children = Children(kids);
        long long id = 0;
        EXPECT_EQ(store.StoreNewEmployee(&employee, &children, &id), StoreOutcome::Ok)
            << Utf8(store.GetErrorText());
        return id;
    }

    // Stores a new employee under employee number `number` and gives its version ID.
    long long AddNumbered(const char* naam, const char* number,
                          std::initializer_list<const char*> kids = {}) {
        CRecordTable employee = NewEmployee(naam);
        employee.SetValue(0, "ID_Aangever", CUnicodeString(number));
        CRecordTable children = Children(kids);
        long long id = 0;
        EXPECT_EQ(store.StoreNewEmployee(&employee, &children, &id), StoreOutcome::Ok)
            << Utf8(store.GetErrorText());
        return id;
    }

    // The text of `column` in `row` of a table (empty when it has none).
    static std::string ValueOf(const CRecordTable& table, const char* column, int row = 0) {
        CUnicodeString value;
        table.GetValue(row, column, &value);
        return Utf8(value);
    }

    // The current version of the employee at list position `position`.
    CRecordTable Current(int position) {
        CRecordTable table;
        EXPECT_TRUE(main.ReadRecordAt(position, &table));
        return table;
    }

    DatabaseFolder db;
    CDbConnection connection;
    CDbRecordset main;
    CEmployeeStore store{connection, main};
};

} // namespace velmora::test
