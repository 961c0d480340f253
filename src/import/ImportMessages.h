// Every text that receiving a transfer file shows: the drop window's failures, the import
// command's progress and messages, and the import window's.
#pragma once

namespace velmora::importmsg {

inline constexpr char ErrorCaption[] = "Fout";
inline constexpr char DropWindowFailed[] = "Kan drag-and-drop window niet maken";
inline constexpr char DropRegistrationFailed[] = "Kan drag-and-drop verbinding niet maken";

inline constexpr char ProgressCaption[] = "Velmora Import";
inline constexpr char Reading[] = "Lezen import bestand...";
inline constexpr char StoringNew[] = "Bewaren nieuwe werknemer...";
inline constexpr char StoringMutation[] = "Bewaren mutatie werknemer...";

inline constexpr char MultiFileCaption[] = "Import";
inline constexpr char FileDialogCaption[] = "Selecteer versleuteld e-mail bestand";
inline constexpr char FileDialogFilter[] = "Alle bestanden (*)";
inline constexpr char ListColumnsFailed[] = "Fout in schermlijst!";
inline constexpr char BadFormat[] = "Formaat van bestand is niet juist.";
// Appended to BadFormat when a value does not fit its column: the field and its limit.
inline constexpr char TooLongField[] = "\n\nHet veld \"%1\" is langer dan %2 tekens.";
// Appended to BadFormat when the employee has no name or no Sofi-nummer: the sending program
// never writes such a file, so it was damaged on the way.
inline constexpr char MissingField[] = "\n\nHet bestand heeft geen %1.";
inline constexpr char MissingFieldJoin[] = " en geen ";
// Appended to BadFormat when the path is no file (%1: the path).
inline constexpr char PathIsFolder[] = "\n\n\"%1\" is een map, geen bestand.";
inline constexpr char PathDanglingLink[] =
    "\n\n\"%1\" is een koppeling naar een bestand dat niet (meer) bestaat.";
inline constexpr char PathLinkLoop[] = "\n\n\"%1\" is een koppeling die naar zichzelf verwijst.";
inline constexpr char PathMissing[] = "\n\n\"%1\" bestaat niet.";

// Several files at once: one import window each, then one summary.
inline constexpr char WindowPosition[] = " (%1 van %2)";
inline constexpr char StopRestQuestion[] = "De overige bestanden niet meer importeren?";
inline constexpr char SummaryHeader[] = "Resultaat van %1 bestanden:";
inline constexpr char SummaryNew[] = "Nieuw bewaard";
inline constexpr char SummaryMutation[] = "Als mutatie bewaard";
inline constexpr char SummarySkipped[] = "Overgeslagen";
inline constexpr char SummaryRefused[] = "Geweigerd";
inline constexpr char SummaryStoreFailed[] = "Niet bewaard door een fout";
inline constexpr char SummaryNone[] = "geen";
inline constexpr char SummaryUnnamedFile[] = "bijlage %1";

inline constexpr char ValuesUnreadable[] = "Kan werknemer gegevens niet lezen!";
inline constexpr char NumberNotFound[] = "Kan laatste werknemer niet vinden!";
inline constexpr char AppendCaption[] = "Fout met toevoegen werknemer";
inline constexpr char SaveCaption[] = "Fout met bewaren";
inline constexpr char SaveFailed[] = "Fout met bewaren";

inline constexpr char WindowCaption[] = "Import werknemer";
inline constexpr char SelectedRowMissing[] = "Kan geselecteerde regel niet ophalen";
inline constexpr char ImportCaption[] = "Import";
inline constexpr char StoredCaption[] = "Bestaande";

// "&Mutatie" with an import that would leave fields empty that the stored version has filled.
inline constexpr char EmptiesFieldsQuestion[] =
    "Het bestand laat deze velden leeg: %1.\nToch als mutatie bewaren?";
inline constexpr char ListJoin[] = ", ";
inline constexpr char ListLastJoin[] = " en ";
inline constexpr char ListOthers[] = "%1 andere"; // after the first ten
inline constexpr int ListedFieldsMax = 10;

// The line above the stored employees when the Sofi-nummers do not agree.
inline constexpr char SofiDiffers[] =
    "Het Sofi-nummer van het bestand (%1) is niet dat van de geselecteerde werknemer (%2)";
inline constexpr char SofiNone[] = "geen"; // the selected employee has none
inline constexpr char SofiHeldBy[] = "; het hoort bij %1 (nummer %2).";
inline constexpr char SofiHeldByNone[] = "; geen opgeslagen werknemer heeft het.";
inline constexpr char SofiOnlyHeldBy[] =
    "Het Sofi-nummer van het bestand (%1) hoort bij %2 (nummer %3).";

} // namespace velmora::importmsg
