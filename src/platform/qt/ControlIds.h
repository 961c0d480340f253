// Numbers of the program's windows and controls: dialog templates, control ids, menu command
// ids and resource numbers. Every control of a template carries its id as the dynamic property
// "controlId" (and its IDC_ name as objectName), so code and tests find a control by id.
#pragma once

namespace velmora {

// The dynamic property under which every control of a template carries its id.
inline constexpr char kControlIdProperty[] = "controlId";
// The dynamic property under which a dialog records the number of its template.
inline constexpr char kTemplateProperty[] = "templateId";

namespace tmpl {
inline constexpr int About = 100;             // AboutDialog
inline constexpr int MainWindow = 102;        // MainWindow
inline constexpr int Edit = 129;              // EmployeeEditorDialog
inline constexpr int Kind = 130;              // ChildrenDialog
inline constexpr int WerknemerAlgemeen = 132; // GeneralPage
inline constexpr int KindEdit = 134;          // ChildDialog
inline constexpr int WerknemerLoonadm = 135;  // PayrollPage
inline constexpr int Opmerking = 136;         // RemarkDialog
inline constexpr int Historie = 137;          // HistoryDialog
inline constexpr int Forms = 138;             // FormsDialog
inline constexpr int Drop = 140;              // DropWindow
inline constexpr int DagenUren = 142;         // DaysHoursDialog
inline constexpr int Import = 143;            // ImportDialog
inline constexpr int Verschil = 144;          // VersionDifferencesDialog
inline constexpr int Export = 145;            // ExportDialog
inline constexpr int Selection = 146;         // SelectionDialog
inline constexpr int MainMenu = 135;
} // namespace tmpl

// Resources other than templates.
namespace res {
inline constexpr int ProgramIcon = 128; // group icon
inline constexpr int AboutSound = 131;  // wave
inline constexpr int DropBitmap1 = 141; // the drop window busy (grey)
inline constexpr int DropBitmap2 = 142; // the drop window ready (colour)
} // namespace res

// Control ids.
namespace idc {
inline constexpr int Static = -1; // labels and pictures that code never addresses
inline constexpr int Ok = 1;      // the standard OK / close button
inline constexpr int Cancel = 2;

// Main window (template 102).
inline constexpr int EmployeeList = 1000;
inline constexpr int Nieuw = 1001;
inline constexpr int Wissen = 1003;
inline constexpr int Sluiten = 1004;
inline constexpr int Bekijken = 1015;
inline constexpr int Versturen = 1017;
inline constexpr int Historie = 1049;
inline constexpr int Formulieren = 1092;
inline constexpr int Zoeken = 1110; // the search field above the list

// Forms window (template 138).
inline constexpr int DocPrint = 1088;  // "&Print" / "&Openen"
inline constexpr int DocDirect = 1089; // "&Direct printen naar standaard printer"
inline constexpr int DocList = 1091;

// About window (template 100).
inline constexpr int AboutIcon = 1043;

// History window (template 137); its list is control 1000 and "&Sluiten" 1004 as in the main
// window.
inline constexpr int HistorieWissen = 1051;
inline constexpr int HistorieBekijken = 1052;
inline constexpr int HistorieVerschillen = 1103;

// Differences window (template 144).
inline constexpr int VerschilList = 1102;
inline constexpr int VerschilCount = 1104;

// The employee editor and its windows. The ids repeat between templates (1095 is the editor's
// "&Nieuwe medewerker" and the Payroll tab's "Uren per week"), so look a control up in its own
// page or window.

// Employee editor (template 129).
namespace edit {
inline constexpr int Tabs = 1044;
inline constexpr int Mutatie = 1050;
inline constexpr int IngangsdatumLabel = 1054;
inline constexpr int Ingangsdatum = 1055;
inline constexpr int NieuweMedewerker = 1095;
inline constexpr int EerstePeriode = 1048; // "!": worked days/hours of the first period
} // namespace edit

// General tab (template 132).
namespace algemeen {
inline constexpr int Naam = 1001;
inline constexpr int Tussenvoegsel = 1015;
inline constexpr int Voorletters = 1012;
inline constexpr int Voornaam = 1019;
inline constexpr int Adres = 1002;
inline constexpr int Postcode = 1003;
inline constexpr int Woonplaats = 1004;
inline constexpr int SofiNummer = 1010;
inline constexpr int Telefoon = 1006;
inline constexpr int Geboortedatum = 1014;
inline constexpr int Man = 1007;
inline constexpr int Vrouw = 1008;
inline constexpr int Salaris = 1009;
inline constexpr int SalarisHelp = 1046;
inline constexpr int AantalKinderen = 1023;
inline constexpr int WijzigKind = 1024;
inline constexpr int Opmerkingen = 1029;
inline constexpr int OpmerkingenKnop = 1047;
inline constexpr int UitDienst = 1056;
inline constexpr int DatumUitDienst = 1026;
inline constexpr int LaatstePeriode = 1096; // "!": worked days/hours of the last period
inline constexpr int Nationaliteit = 1025;
inline constexpr int Functie = 1005;
inline constexpr int DatumInDienst = 1017;
inline constexpr int Contract = 1030;
inline constexpr int Parttime = 1013;
inline constexpr int Afdeling = 1027;
inline constexpr int Personeelsnummer = 1028;
inline constexpr int BurgelijkeStaat = 1016;
inline constexpr int SindsLabel = 1053;
inline constexpr int SamenwonendSinds = 1018;
inline constexpr int NaamPartner = 1011;
inline constexpr int TussenvoegselPartner = 1040;
inline constexpr int VoorlettersPartner = 1041;
inline constexpr int VoornaamPartner = 1042;
inline constexpr int GeboortedatumPartner = 1020;
inline constexpr int ManPartner = 1021;
inline constexpr int VrouwPartner = 1022;
inline constexpr int Pensioen = 1031;
inline constexpr int AnwHiaat = 1037;
inline constexpr int WaoGat = 1032;
inline constexpr int WaoExcedent = 1038;
inline constexpr int Spaarloon = 1033;
inline constexpr int Premiespaarregeling = 1034;
inline constexpr int Levensloop = 1035;
inline constexpr int Ziektekosten = 1036;
inline constexpr int Ongevallen = 1039;
} // namespace algemeen

// Payroll tab (template 135).
namespace loonadm {
inline constexpr int Banknummer = 1026;
inline constexpr int Zw = 1057;
inline constexpr int Ww = 1058;
inline constexpr int Wao = 1059;
inline constexpr int Zfw = 1060;
inline constexpr int SalarisFrequentie = 1061;
inline constexpr int ReiskostenJN = 1062;
inline constexpr int ReiskostenSoort = 1063;
inline constexpr int ReiskostenBedrag = 1064;
inline constexpr int Auto = 1082;
inline constexpr int AutoSoort = 1083;
inline constexpr int AutoBedrag = 1084;
inline constexpr int SoortWerknemer = 1081;
inline constexpr int DagenPerWeek = 1085;
inline constexpr int UrenPerWeek = 1095;
inline constexpr int Vergoeding1 = 1065; // amount; its remark is the next id (1066)
inline constexpr int Vergoeding2 = 1067;
inline constexpr int Vergoeding3 = 1069;
inline constexpr int Vergoeding4 = 1071;
inline constexpr int Inhoudingen1 = 1073; // amount; its remark is the next id (1074)
inline constexpr int Inhoudingen2 = 1075;
inline constexpr int Inhoudingen3 = 1077;
inline constexpr int Inhoudingen4 = 1079;
inline constexpr int Familie = 1086;
inline constexpr int ExEigenaar = 1088;
inline constexpr int Dga = 1089;
inline constexpr int Oproepkracht = 1090;
inline constexpr int GeenSituatie = 1091;
inline constexpr int TweeWerkgevers = 1092;
inline constexpr int DeelUitkering = 1093;
inline constexpr int GeenCorrectie = 1094;
inline constexpr int Opmerkingen = 1029;
inline constexpr int OpmerkingenKnop = 1047;
} // namespace loonadm

// Children list (template 130).
namespace kind {
inline constexpr int List = 1034;
inline constexpr int Toevoegen = 1042;
inline constexpr int Aanpassen = 1048;
inline constexpr int Wissen = 1036;
} // namespace kind

// One child (template 134).
namespace kindedit {
inline constexpr int Naam = 1037;
inline constexpr int Geboortedatum = 1038;
inline constexpr int Man = 1039;
inline constexpr int Vrouw = 1040;
} // namespace kindedit

// Worked days/hours of an incomplete period (template 142).
namespace dagenuren {
inline constexpr int Label = 1097;
inline constexpr int Dagen = 1085;
inline constexpr int Uren = 1095;
inline constexpr int Help = 1098;
} // namespace dagenuren

// Remark window (template 136).
namespace opmerking {
inline constexpr int Text = 1051;
} // namespace opmerking

// Export window (template 145).
namespace exportdlg {
inline constexpr int Exporteer = 1105;
inline constexpr int Huidige = 1106;
inline constexpr int Selectie = 1107;
inline constexpr int Template1 = 1108;
inline constexpr int Template2 = 1109;
inline constexpr int Kies1 = 1110;
inline constexpr int Kies2 = 1111;
inline constexpr int Selecteer = 1112;
inline constexpr int Cellen2 = 1113;
inline constexpr int Cellen1 = 1114;
inline constexpr int Aantal = 1117;
inline constexpr int Converteer = 1118;
inline constexpr int OnderElkaar = 1119;
inline constexpr int NieuwTabblad = 1120;
} // namespace exportdlg

// Selection window (template 146); its list is control 1000, "&Selecteren" 1 and "&Annuleren"
// 1004.
namespace selectie {
inline constexpr int Alles = 1114;
inline constexpr int Niets = 1115;
} // namespace selectie

// Drop window (template 140).
inline constexpr int DropPicture = 1094;

// Import window (template 143); "&Annuleren" is 1004 as the main window's "&Sluiten".
inline constexpr int ImportStoredList = 1000;
inline constexpr int ImportList = 1001;
inline constexpr int ImportMutatie = 1050;
inline constexpr int ImportStoredBekijken = 1052;
inline constexpr int ImportBekijken = 1053;
inline constexpr int ImportNieuw = 1099;
inline constexpr int ImportVerschillen = 1101;
inline constexpr int ImportSofiWarning = 1087;
} // namespace idc

// Menu and system-menu command ids.
namespace cmd {
inline constexpr int About = 16; // system menu item (IDM_ABOUTBOX)
inline constexpr int Nieuw = 32771;
inline constexpr int Aanpassen = 32772;
inline constexpr int Wissen = 32773;
inline constexpr int Versturen = 32774;
inline constexpr int Afsluiten = 32775;
inline constexpr int Info = 32776;
inline constexpr int ImportVenster = 32778;
inline constexpr int ImportBestand = 32779;
inline constexpr int Export = 32780;
// The drop window's own menu.
inline constexpr int DropStandaardGrootte = 1;
inline constexpr int DropSluiten = 2;
} // namespace cmd

// Messages posted between windows (numbered from the first user message, 1025).
namespace msg {
inline constexpr int Drop = 1025; // a completed drop: the main window runs the import
} // namespace msg

} // namespace velmora
