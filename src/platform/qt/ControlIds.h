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
