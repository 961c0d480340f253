// Every text the database layer, the employee store and the close-time compaction give to
// the user, and which message box each outcome calls for. The windows show these; nothing
// else spells them out.
#pragma once

#include "support/MessageIcon.h"

namespace velmora {

namespace dbmsg {
// Captions and texts of the message boxes.
inline constexpr char ErrorCaption[] = "Fout";
inline constexpr char OpenCaption[] = "Fout met openen database";
inline constexpr char AppendCaption[] = "Fout met toevoegen regel";
inline constexpr char SaveCaption[] = "Fout met bewaren";
inline constexpr char RowNotRead[] = "Fout met ophalen regel informatie";
inline constexpr char RowNotWritten[] = "Fout met vullen dialoog";
inline constexpr char DeleteFailed[] = "Fout met wissen regel";
inline constexpr char SelectedRowNotFound[] = "Fout met vinden van geselecteerde regel";
inline constexpr char BackupFailed[] = "Error making backup of database";
inline constexpr char CompactCaption[] = "Fout met comprimeren database";
inline constexpr char CloseCaption[] = "Fout met sluiten database";
inline constexpr char RestoreWarning[] =
    "\n\nFout met het terug plaatsen van de backup!\nNeem contakt op met de helpdesk.\n\n"
    "START DEZE APPLICATIE NIET VOORDAT DE DATABASE GEREPAREERD IS!!";

// An installed program's first start for a user, which makes that user's empty database.
inline constexpr char CreatedOnFirstStart[] =
    "Er is een nieuwe, lege database voor u aangemaakt:\n\n";
inline constexpr char NotCreatedOnFirstStart[] =
    "De nieuwe database kan niet worden aangemaakt:\n\n";

// The register beside the program in a folder the user cannot write (a write-protected
// stick, a folder mounted read-only): the program says so and makes no second register.
inline constexpr char ReadOnlyFolderStart[] = "De database ";
inline constexpr char ReadOnlyFolderEnd[] =
    " staat in een map zonder schrijfrechten. Het programma kan er geen wijzigingen in "
    "bewaren en maakt geen tweede, lege database aan.\n\n"
    "Maak de map (of de USB-stick) beschrijfbaar, of kopieer de map met het programma, de "
    "database en het sleutelbestand naar een map waarin u mag schrijven, en start het "
    "programma opnieuw.";

// The key file readable by group or others: made private, or (another user's) refused.
inline constexpr char KeyFileStart[] = "Het sleutelbestand ";
inline constexpr char KeyFileTightenedEnd[] =
    " was ook leesbaar voor andere gebruikers. De rechten zijn nu zo ingesteld dat alleen u "
    "het kunt lezen.";
inline constexpr char KeyFileRefusedEnd[] =
    " is leesbaar voor andere gebruikers en is niet van u, zodat het programma de rechten "
    "niet kan beperken. Het programma gebruikt dit sleutelbestand niet.\n\n"
    "Laat de eigenaar van het bestand de rechten beperken (alleen lezen en schrijven voor de "
    "eigenaar), of maak een kopie die van u is.";

// Error descriptions of the database layer (each ends up as one line of an error text).
inline constexpr char DatabaseError[] = "Database error";
inline constexpr char NoDataSource[] = "The connection string names no database file.";
inline constexpr char FileMissing[] = "The database file does not exist: ";
inline constexpr char FileNotRegular[] = "The database path is not a file: ";
inline constexpr char FileEmpty[] = "The database file is empty, so it holds no employees: ";
inline constexpr char NotOurDatabase[] =
    "The file is no employee database (it has neither a Werknemer nor a Kinderen table): ";
inline constexpr char FileInUse[] =
    "The database file is in use by another program (or another copy of this one): ";
inline constexpr char WrongKey[] =
    "The database file cannot be read: the password does not fit, or the file is not a "
    "Velmora database: ";
inline constexpr char CannotOpen[] = "The database file cannot be opened: ";
inline constexpr char NotConnected[] = "The database connection is not open.";
inline constexpr char NotOpen[] = "The recordset is not open.";
inline constexpr char NoCurrentRecord[] = "There is no current record.";
inline constexpr char NoRowToWrite[] = "The record table has no row to write.";
inline constexpr char NotUpdatable[] = "The records of this statement cannot be changed.";
inline constexpr char NotSelect[] = "Only SELECT statements can be opened as a recordset.";
inline constexpr char UnknownTable[] = "The statement names no table of the database: ";
inline constexpr char UnsupportedType[] = "A value cannot be written to a field of this type: ";
inline constexpr char BadCriteria[] =
    "The search criteria must be one comparison such as \"ID = 17\": ";
inline constexpr char UnknownField[] = "The recordset has no field named ";
inline constexpr char BadNumber[] = "Not a number: ";
inline constexpr char NoAutoIncrement[] = "No ISAUTOINCREMENT value found\n";
inline constexpr char TransactionMissing[] = "No transaction is open.";
inline constexpr char InjectedFailure[] = "Injected failure at step ";
inline constexpr char IdMissing[] = "The stored record gives no ID.";
inline constexpr char HistorieMissing[] = "The previous version has no column Historie.";
} // namespace dbmsg

// One message box: `text` null means "show the operation's error text"; `caption` null
// means "the program file's name without its extension".
struct DbMessage {
    const char* text;
    const char* caption;
    MsgIcon icon;
    bool systemModal;
    // For CloseFailed: the error text is followed by dbmsg::RestoreWarning.
    bool appendRestoreWarning;
};

// What a store operation came to (EmployeeStore.h).
enum class StoreOutcome {
    Ok,
    RowNotRead,       // NewEmployeeRow: the new row cannot be read back
    RowNotWritten,    // NewEmployeeRow: the row cannot be written back
    AppendFailed,     // a version or its children could not be appended
    PreviousNotFound, // StoreMutation: the previous version is not in the main recordset
    UpdateFailed,     // StoreMutation: the previous version could not be marked as history
    DeleteFailed,     // DeleteEmployee: a version or its children could not be deleted
};

// What the close-time backup and compaction came to (DatabaseMaintenance.h).
enum class CloseOutcome {
    Success,           // compacted; the backup holds the database as it was before
    BackupNotPossible, // nothing touched: the database is not ours, missing, or not linkable
    CompactionFailed,  // the database is exactly as before closing; the backup as before
    CloseFailed,       // the database name holds no file any more (should not happen)
};

inline constexpr DbMessage StoreMessage(StoreOutcome outcome) {
    switch (outcome) {
    case StoreOutcome::RowNotRead:
        return {dbmsg::RowNotRead, dbmsg::ErrorCaption, MsgIcon::Error, true, false};
    case StoreOutcome::RowNotWritten:
        return {dbmsg::RowNotWritten, dbmsg::ErrorCaption, MsgIcon::Error, true, false};
    case StoreOutcome::AppendFailed:
        return {nullptr, dbmsg::AppendCaption, MsgIcon::Error, true, false};
    case StoreOutcome::PreviousNotFound:
        return {dbmsg::SaveCaption, dbmsg::ErrorCaption, MsgIcon::Error, true, false};
    case StoreOutcome::UpdateFailed:
        return {nullptr, dbmsg::SaveCaption, MsgIcon::Error, true, false};
    case StoreOutcome::DeleteFailed:
        return {dbmsg::DeleteFailed, dbmsg::ErrorCaption, MsgIcon::Error, true, false};
    case StoreOutcome::Ok:
        break;
    }
    return {nullptr, nullptr, MsgIcon::None, false, false};
}

inline constexpr DbMessage CloseMessage(CloseOutcome outcome) {
    switch (outcome) {
    case CloseOutcome::BackupNotPossible:
        return {dbmsg::BackupFailed, nullptr, MsgIcon::None, false, false};
    case CloseOutcome::CompactionFailed:
        return {nullptr, dbmsg::CompactCaption, MsgIcon::None, false, false};
    case CloseOutcome::CloseFailed:
        return {nullptr, dbmsg::CloseCaption, MsgIcon::Error, true, true};
    case CloseOutcome::Success:
        break;
    }
    return {nullptr, nullptr, MsgIcon::None, false, false};
}

// The message for a failed Open of the database or of the current-employee query: the
// error text under OpenCaption.
inline constexpr DbMessage OpenMessage() {
    return {nullptr, dbmsg::OpenCaption, MsgIcon::Error, true, false};
}

} // namespace velmora
