// The employee-level operations on the database: children of a version, the number of a new
// employee, the row of a new employee, storing a new employee, storing a change as a new
// version while the previous one becomes history, and deleting an employee with every
// version and child. The store works on the program's one connection and its main
// recordset (the current-employee query); it shows no window: the caller refreshes the
// employee list (the refresh callback) and shows the message that the outcome calls for
// (StoreMessage in DatabaseMessages.h).
//
// StoreNewEmployee, StoreMutation, DeleteEmployee and DeleteVersion each run in one
// transaction: when any step fails, nothing of the operation remains in the database, the
// caller's tables are as they were, and the main recordset reflects the database again.
#pragma once

#include "DatabaseMessages.h"
#include "DbConnection.h"
#include "DbRecordset.h"
#include "RecordTable.h"
#include "support/SettingsFile.h"
#include "support/UnicodeString.h"

#include <functional>

namespace velmora {

// The current-employee query of the main recordset: the current versions, by name. Among equal
// names by employee number, so that a new version takes the place of the one it replaces.
CUnicodeString CurrentEmployeeQuery();
// The first records of the current-employee query, in its order, through the (Historie, Naam)
// index: what a window shows before the rest is read. One parameter, the number of records.
CUnicodeString FirstCurrentEmployeesQuery();
// Every version of one employee: "select * from Werknemer where ID_Aangever = ?", the number
// bound as its parameter.
CUnicodeString EmployeeVersionsQuery();

// A row id or employee number from its text: optional blanks, an optional sign and digits
// only; false for anything else (such a text never reaches a statement).
bool ParseRecordNumber(const CUnicodeString& text, long long* number);

// What storing a received employee came to (StoreImportedEmployee, StoreImportedMutation).
enum class ImportStoreOutcome {
    Ok,
    ValuesUnreadable,   // the imported table has no row 0
    NumberNotFound,     // the highest employee number cannot be found
    AppendFailed,       // the new version or its children could not be appended
    PreviousNotFound,   // the chosen stored version is not among the current ones
    PreviousUnreadable, // the chosen stored version cannot be read
    UpdateFailed,       // the chosen stored version could not be marked as history
};

class CEmployeeStore {
public:
    CEmployeeStore(CDbConnection& connection, CDbRecordset& mainRecordset);

    // Called where the employee list is to be refreshed from the main recordset (at the end
    // of a successful DeleteEmployee).
    void SetRefreshCallback(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    // The children rows of version `versionId`; their columns and no rows when it has none.
    // The shown columns are all but "ID" and "ID_Aangever".
    bool LoadChildren(long long versionId, CRecordTable* children);
    // Replaces the children of version `versionId` by the rows of `children` (whose
    // "ID_Aangever" is set to `versionId`). Reports a failed step; outside a transaction of
    // the caller's it runs in one of its own.
    bool SaveChildren(long long versionId, CRecordTable* children);

    // The highest "ID_Aangever" of the current versions plus one (the record count plus one
    // when that cannot be found).
    unsigned NextEmployeeNumber();

    // `table` has the employee columns and no rows; afterwards one row with the defaults of
    // a new employee ("Defaults" of `settings` for the days and hours per week).
    StoreOutcome NewEmployeeRow(CRecordTable* table, const CSettingsFile& settings);

    // Appends row 0 of `employee` (which then holds the stored record with its new ID) and
    // stores `children` under the new version; `newId` receives that ID.
    StoreOutcome StoreNewEmployee(CRecordTable* employee, CRecordTable* children,
                                  long long* newId = nullptr);
    // Appends the new version `next` (row 0), stores `nextChildren` under it and marks
    // `previous` (row 0, the current version as read, with its ID) as history.
    StoreOutcome StoreMutation(CRecordTable* previous, CRecordTable* next,
                               CRecordTable* nextChildren);
    // A received employee (row 0 of `imported`, with the employee columns) stored as a new
    // employee: its number becomes the highest stored "ID_Aangever" plus one, whatever the
    // file carried, its "Historie" "Nee"; `children` are stored under the new version, whose
    // ID `newId` receives. One transaction, as StoreNewEmployee.
    ImportStoreOutcome StoreImportedEmployee(CRecordTable* imported, CRecordTable* children,
                                             long long* newId = nullptr);
    // A received employee stored as the new current version of the stored employee whose
    // current version has ID `storedId` and number `storedNumber`: the import takes that
    // number and "Historie" "Nee", `children` are stored under it, and the stored version
    // becomes history. One transaction: on failure the database is as it was.
    ImportStoreOutcome StoreImportedMutation(long long storedId, long long storedNumber,
                                             CRecordTable* imported, CRecordTable* children,
                                             long long* newId = nullptr);

    // Deletes every version of employee number `employeeNumber` (its text as the list holds
    // it) with their children, then requeries the main recordset and refreshes the list.
    StoreOutcome DeleteEmployee(const CUnicodeString& employeeNumber);
    // Deletes version `versionId` from `versions` (a result on table Werknemer, such as the
    // history window's) together with its children, in one transaction, so that a failure
    // leaves neither children without their version nor a version without its children.
    // A version that `versions` does not hold is left alone: Ok, with `found` false.
    StoreOutcome DeleteVersion(CDbRecordset* versions, long long versionId, bool* found = nullptr);

    // The error text of the last failure (the failing recordset's or the connection's).
    const CUnicodeString& GetErrorText() const { return m_errorText; }

    // For tests: the k-th database step (counted from 1 within each operation) fails as if
    // the database had refused it; 0 switches this off. StepsTaken() tells how many steps
    // the last operation ran.
    void SetFailureStep(int step) { m_failureStep = step; }
    int StepsTaken() const { return m_steps; }

private:
    class Transaction;

    bool Step();       // counts a database step; false when the injected failure hits
    bool StepFailed(); // sets the error text of an injected failure; false
    bool SaveChildrenSteps(long long versionId, CRecordTable* children);
    void Begin();
    StoreOutcome Finish(StoreOutcome outcome);

    CDbConnection& m_connection;
    CDbRecordset& m_main;
    std::function<void()> m_refresh;
    CUnicodeString m_errorText;
    int m_failureStep = 0;
    int m_steps = 0;
};

} // namespace velmora
