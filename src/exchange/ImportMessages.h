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

inline constexpr char OneFileCaption[] = "Import";
inline constexpr char OneFileAtATime[] = "Een bestand tegelijk A.U.B.";
inline constexpr char FileDialogCaption[] = "Selecteer versleuteld e-mail bestand";
inline constexpr char FileDialogFilter[] = "Alle bestanden (*)";
inline constexpr char ListColumnsFailed[] = "Fout in schermlijst!";
inline constexpr char BadFormat[] = "Formaat van bestand is niet juist.";
// Appended to BadFormat when a value does not fit its column: the field and its limit.
inline constexpr char TooLongField[] = "\n\nHet veld \"%1\" is langer dan %2 tekens.";

inline constexpr char ValuesUnreadable[] = "Kan werknemer gegevens niet lezen!";
inline constexpr char NumberNotFound[] = "Kan laatste werknemer niet vinden!";
inline constexpr char AppendCaption[] = "Fout met toevoegen werknemer";
inline constexpr char SaveCaption[] = "Fout met bewaren";
inline constexpr char SaveFailed[] = "Fout met bewaren";

inline constexpr char WindowCaption[] = "Import werknemer";
inline constexpr char SelectedRowMissing[] = "Kan geselecteerde regel niet ophalen";
inline constexpr char ImportCaption[] = "Import";
inline constexpr char StoredCaption[] = "Bestaande";

} // namespace velmora::importmsg
