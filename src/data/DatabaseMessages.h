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

// The database did not open and the key file says why: it is missing, or holds no key.
inline constexpr char KeyFileMissingEnd[] =
    " ontbreekt. Zonder dit bestand kan de database niet geopend worden.\n\n"
    "Zet het sleutelbestand dat bij deze database hoort terug naast de database; elke kopie "
    "van de database heeft haar eigen sleutelbestand nodig.";
inline constexpr char KeyFileEmptyEnd[] =
    " is leeg, zodat de database niet geopend kan worden.\n\n"
    "Zet het sleutelbestand dat bij deze database hoort terug uit een reservekopie.";

// Error descriptions of the database layer (each ends up as one line of an error text). The
// database component's own text, where there is one, follows as a second line for support.
inline constexpr char DatabaseError[] = "Er is een fout opgetreden in de database.";
inline constexpr char NoDataSource[] = "Er is geen databasebestand opgegeven.";
inline constexpr char FileMissing[] = "Het databasebestand bestaat niet: ";
inline constexpr char FileNotRegular[] = "Het databasepad is geen bestand: ";
inline constexpr char FileEmpty[] = "Het databasebestand is leeg en bevat dus geen werknemers: ";
inline constexpr char NotOurDatabase[] =
    "Het bestand is geen werknemersdatabase (het heeft geen tabel Werknemer of Kinderen): ";
inline constexpr char FileInUse[] =
    "Het databasebestand is in gebruik door een ander programma (of nog een keer dit "
    "programma): ";
inline constexpr char WrongKey[] =
    "Het databasebestand kan niet gelezen worden: de sleutel past niet, of het bestand is geen "
    "Velmora-database: ";
inline constexpr char CannotOpen[] = "Het databasebestand kan niet geopend worden: ";
inline constexpr char ReadOnly[] =
    "Het databasebestand kan alleen gelezen worden; wijzigingen kunnen niet bewaard worden: ";
inline constexpr char NotConnected[] = "De verbinding met de database is niet open.";
// The caption of the box that says a window's rows cannot be read.
inline constexpr char ReadFailedCaption[] = "Fout met lezen database";
inline constexpr char NotOpen[] = "De gegevens zijn niet geopend.";
inline constexpr char NoCurrentRecord[] = "Er is geen regel gekozen.";
inline constexpr char NoRowToWrite[] = "Er is geen regel om te bewaren.";
inline constexpr char NotUpdatable[] = "Deze gegevens kunnen niet gewijzigd worden.";
inline constexpr char NotSelect[] = "Alleen een SELECT-opdracht kan als gegevens geopend worden.";
inline constexpr char UnknownTable[] = "De opdracht noemt geen tabel van de database: ";
inline constexpr char UnsupportedType[] = "Een waarde past niet in een veld van deze soort: ";
inline constexpr char BadCriteria[] =
    "De zoekvoorwaarde moet één vergelijking zijn, zoals \"ID = 17\": ";
inline constexpr char UnknownField[] = "De gegevens hebben geen veld met de naam ";
inline constexpr char BadNumber[] = "Geen getal: ";
inline constexpr char NoAutoIncrement[] = "Geen nummer voor de nieuwe regel gevonden\n";
inline constexpr char TransactionMissing[] = "Er is geen transactie open.";
inline constexpr char InjectedFailure[] = "Opgewekte fout bij stap ";
inline constexpr char IdMissing[] = "De bewaarde regel heeft geen ID.";
inline constexpr char HistorieMissing[] = "De vorige versie heeft geen kolom Historie.";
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
