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
inline constexpr int About = 100;      // CAboutDlg
inline constexpr int MainWindow = 102; // CZPH_ClientDlg
inline constexpr int Edit = 129;       // CEditDlg
inline constexpr int Kind = 130;       // CKindDlg
inline constexpr int KindEdit = 134;   // CKindEditDlg
inline constexpr int Loonadm = 135;    // CWerknemerLoonadmDlg (a page of the editor)
inline constexpr int Opmerking = 136;  // COpmerkingDlg
inline constexpr int DagenUren = 142;  // CDagenUrenDlg
inline constexpr int Historie = 137;   // CHistorieDlg
inline constexpr int Forms = 138;
inline constexpr int Drop = 140;      // CDropDlg
inline constexpr int Import = 143;    // CImportDlg
inline constexpr int Verschil = 144;  // CVerschilDlg
inline constexpr int Export = 145;    // CExportDlg
inline constexpr int Selection = 146; // CSelectionDlg
inline constexpr int MainMenu = 135;
} // namespace tmpl

// Resources other than templates.
namespace res {
inline constexpr int ProgramIcon = 128; // group icon
inline constexpr int AboutSound = 131;  // wave
inline constexpr int DropBitmap1 = 141;
inline constexpr int DropBitmap2 = 142;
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

// About window (template 100).
inline constexpr int AboutIcon = 1043;

// History window (template 137); its list is control 1000 and "&Sluiten" 1004 as in the main
// window.
inline constexpr int HistorieWissen = 1051;
inline constexpr int HistorieBekijken = 1052;
inline constexpr int HistorieVerschillen = 1103;

// Children window (template 130).
inline constexpr int KindList = 1034;
inline constexpr int KindToevoegen = 1042;
inline constexpr int KindAanpassen = 1048;
inline constexpr int KindWissen = 1036;

// Child form (template 134).
inline constexpr int KindNaam = 1037;
inline constexpr int KindGeboortedatum = 1038;
inline constexpr int KindMan = 1039;
inline constexpr int KindVrouw = 1040;

// Remark window (template 136).
inline constexpr int OpmerkingText = 1051;

// Worked days/hours window (template 142).
inline constexpr int DagenUrenLabel = 1097;
inline constexpr int DagenUrenDagen = 1085;
inline constexpr int DagenUrenUren = 1095;
inline constexpr int DagenUrenHelp = 1098;

// Payroll tab (template 135).
inline constexpr int LoonBanknummer = 1026;
inline constexpr int LoonZW = 1057;
inline constexpr int LoonWW = 1058;
inline constexpr int LoonWAO = 1059;
inline constexpr int LoonZFW = 1060;
inline constexpr int LoonSalarisFrequentie = 1061;
inline constexpr int LoonReiskosten = 1062;
inline constexpr int LoonReiskostenSoort = 1063;
inline constexpr int LoonReiskostenBedrag = 1064;
inline constexpr int LoonVergoeding1 = 1065;    // 1065, 1067, 1069, 1071
inline constexpr int LoonVergoeding1Opm = 1066; // 1066, 1068, 1070, 1072
inline constexpr int LoonInhouding1 = 1073;     // 1073, 1075, 1077, 1079
inline constexpr int LoonInhouding1Opm = 1074;  // 1074, 1076, 1078, 1080
inline constexpr int LoonSoortWerknemer = 1081;
inline constexpr int LoonAuto = 1082;
inline constexpr int LoonAutoSoort = 1083;
inline constexpr int LoonAutoBedrag = 1084;
inline constexpr int LoonDagenPerWeek = 1085;
inline constexpr int LoonFamilie = 1086;
inline constexpr int LoonExEigenaar = 1088;
inline constexpr int LoonDga = 1089;
inline constexpr int LoonOproepkracht = 1090;
inline constexpr int LoonGeenSituatie = 1091;
inline constexpr int LoonTweedeWerkgever = 1092;
inline constexpr int LoonDeelUitkering = 1093;
inline constexpr int LoonGeenCorrectie = 1094;
inline constexpr int LoonUrenPerWeek = 1095;
inline constexpr int LoonOpmerkingen = 1029;
inline constexpr int LoonOpmerkingenKnop = 1047;

// Differences window (template 144).
inline constexpr int VerschilList = 1102;
inline constexpr int VerschilCount = 1104;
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
} // namespace cmd

} // namespace velmora
