/*
 * Runs the export window, from picking templates and employees to starting the spreadsheet job.
 * Two modes share the code: single (template 1, destination 1, the row at m_currentIndex) and
 * selection (template 2, destination 2, m_selected), and the "huidige" radio decides which one
 * applies. The inputs are set before exec(), which loads the stored settings and resets the
 * selection to all employees. RunExport then checks the input, asks for a destination, copies the
 * template there and hands the copy to RunExportJob as an ExportJob.
 */
#include "ExportDialog.h"

#include "ExportRun.h"
#include "SelectionDialog.h"
#include "data/EmployeeColumns.h"
#include "platform/mail/DesktopShell.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "platform/uno/SpreadsheetApp.h"
#include "posix/FileIo.h"
#include "posix/Process.h"
#include "ui_ExportDialog.h"
#include "widgets/ProgressDialog.h"

#include <QApplication>
#include <QLineEdit>

#include <unistd.h>

namespace velmora {

namespace {

// Keys in section "Defaults". The digit follows the mode: 1 belongs to the current employee, 2 to
// the selection, so each mode keeps its own template and destination.
constexpr char kTemplate1[] = "ExportTemplate1";
constexpr char kTemplate2[] = "ExportTemplate2";
constexpr char kDoel1[] = "ExportDoel1";
constexpr char kDoel2[] = "ExportDoel2";
constexpr char kSelected[] = "ExportSelected";
// The two values stored under kSelected. Reading compares with "Single" alone, and any other text
// means selection mode.
constexpr char kSingle[] = "Single";
constexpr char kSelection[] = "Selection";
constexpr char kCountSuffix[] = " Werknemers";

constexpr char kErrorCaption[] = "Fout";
constexpr char kChooseCaption[] = "Selecteer het basis bestand";
// Qt reads the patterns between the parentheses separated by blanks.
constexpr char kTemplateFilter[] =
    "Excel bestanden (*.xls *.xlt);;"
    "LibreOffice sjablonen en werkmappen (*.ots *.ods *.xltx *.xlsx);;"
    "Alle bestanden (*)";
constexpr char kSaveCaption[] = "Excel bestand bewaren als";
constexpr char kSaveFilter[] = "Excel bestanden (*.xls);;Alle bestanden (*)";
constexpr char kDefaultExtension[] = ".xls";
constexpr char kReplaceQuestion[] = " bestaat al.\nWilt u het bestand vervangen?";

constexpr char kChooseTemplateFirst[] = "Selecteer eerst een Excel bestand";
constexpr char kTemplateMissing[] = "Excel bestand bestaat niet";
constexpr char kCreateCellMap[] = "Cellen instel bestand bestaat niet!\n\nNieuwe aanmaken?";
constexpr char kWarningCaption[] = "Waarschuwing";
constexpr char kCannotCreate[] = "Kan bestand niet aanmaken!";
constexpr char kNoColumns[] = "Fout met ophalen gegevens";
constexpr char kCannotWrite[] = "Fout met schrijven bestand!";

constexpr char kNoTemplate[] = "Selecteer een basis bestand";
constexpr char kNoSelection[] = "Er zijn geen werknemers geselecteerd";
constexpr char kNoCellMap[] = "Cellen instel bestand bestaat niet!\n\nKlik eerst op Wijzig cellen.";
constexpr char kCannotCopy[] = "Kan nieuw bestand niet aanmaken!";
constexpr char kProgressCaption[] = "Export";
constexpr char kProgressMessage[] = "Exporteren gegevens...";
constexpr char kCannotStart[] = "Kan Excel niet starten!";

// The filled workbook holds personal data: a new copy is private to the user.
constexpr unsigned kWorkbookMode = 0600;
// A cell map holds column names and cell addresses but no employee data, so unlike the workbook it
// may be readable by others.
constexpr unsigned kCellMapMode = 0644;
constexpr std::size_t kMaxTemplateBytes = 512u * 1024 * 1024;

// An empty path counts as a missing file, so callers need no check of their own.
bool FileExists(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

bool ReadableFile(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

// Opens a file with the desktop's program for its type, as a double click would; without
// waiting, as the viewer may stay open as long as the user edits the file.
void OpenWithDesktop(const std::string& path) {
    RunOptions options;
    options.wait = false;
    RunProgram(ShellArguments(ShellVerb::Open, path), options);
}

// A name without an extension gets the save dialog's default one.
std::string WithDefaultExtension(const std::string& path) {
    // Only the part after the last slash is searched for a dot, so a dot in a folder name does not
    // count: "/data/v1.2/lijst" becomes "/data/v1.2/lijst.xls", while "/data/lijst.ods" stays as
    // it is.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('.') == std::string::npos ? path + kDefaultExtension : path;
}

} // namespace

ExportDialog::ExportDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::ExportDialog>()) {
    // Creates the controls. It has to come before the Attach calls and the connections below,
    // which use them.
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    m_template1.Attach(m_ui->template1Edit);
    m_template2.Attach(m_ui->template2Edit);

    // The default settings file; SetSettingsFile replaces it when called before exec().
    m_settings.UseProgramFile();
    m_ui->template1Edit->setMaxLength(2561);
    m_ui->template2Edit->setMaxLength(2561);

    // Qt emits clicked for the user's clicks but not for setChecked, which is why
    // ReadExportSettings calls UpdateMode itself after setting the radios.
    connect(m_ui->huidigeRadio, &QRadioButton::clicked, this, [this] { UpdateMode(); });
    connect(m_ui->selectieRadio, &QRadioButton::clicked, this, [this] { UpdateMode(); });
    // The argument is selectionMode: false works on template 1, true on template 2.
    connect(m_ui->kies1Button, &QPushButton::clicked, this, [this] { OnChooseTemplate(false); });
    connect(m_ui->kies2Button, &QPushButton::clicked, this, [this] { OnChooseTemplate(true); });
    connect(m_ui->cellen1Button, &QPushButton::clicked, this, [this] { OnEditCellMap(false); });
    connect(m_ui->cellen2Button, &QPushButton::clicked, this, [this] { OnEditCellMap(true); });
    connect(m_ui->selecteerButton, &QPushButton::clicked, this, [this] { OnSelectEmployees(); });
    connect(m_ui->exporteerButton, &QPushButton::clicked, this, [this] { RunExport(); });
    // Closing saves nothing. Settings are written when a template is chosen and when an export has
    // its destination.
    connect(m_ui->sluitenButton, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here and not in the header, because the unique_ptr can only delete Ui::ExportDialog
// where that type is complete.
ExportDialog::~ExportDialog() = default;

// Sets the full list only. The selection follows in ReadExportSettings, so a table set after that
// leaves m_selected at the old rows.
void ExportDialog::SetAllEmployees(const CRecordTable& employees) {
    m_all = employees;
}

void ExportDialog::SetSettingsFile(const CSettingsFile* settings) {
    m_settings = CSettingsFile::ProgramFile(settings);
}

// Reading first makes each opening start from the stored settings and the full selection, whatever
// an earlier run of the same window left behind.
int ExportDialog::exec() {
    ReadExportSettings();
    return QDialog::exec();
}

bool ExportDialog::ReadExportSettings() {
    // Sheet layout and number conversion are not among the stored settings, so each opening starts
    // with one employee below the other and with conversion on.
    m_ui->onderElkaarRadio->setChecked(true);
    m_ui->converteerCheck->setChecked(true);

    CUnicodeString text;
    m_settings.ReadString(settings::Defaults, kTemplate1, &text);
    m_template1.SetText(text);
    m_settings.ReadString(settings::Defaults, kTemplate2, &text);
    m_template2.SetText(text);
    m_settings.ReadString(settings::Defaults, kDoel1, &m_destination1);
    m_settings.ReadString(settings::Defaults, kDoel2, &m_destination2);
    m_settings.ReadString(settings::Defaults, kSelected, &text);
    // The case of the stored word does not matter.
    const bool single = text.StringCompareNoCaseA(kSingle) == 0;
    (single ? m_ui->huidigeRadio : m_ui->selectieRadio)->setChecked(true);

    // Drops a selection made in an earlier run. UpdateMode comes last, since it can overrule the
    // stored mode just set when there is no current employee.
    m_selected = m_all;
    ShowCount();
    UpdateMode();
    return true;
}

// The mode is read from the radio each time and not kept in a field, so it cannot differ from what
// the window shows.
bool ExportDialog::SelectionMode() const {
    return !m_ui->huidigeRadio->isChecked();
}

// Must be called after each change of m_selected; twelve selected rows show as "12 Werknemers".
void ExportDialog::ShowCount() {
    CUnicodeString count;
    count.SetInt(m_selected.GetRowCount());
    count.ConcatenateString(kCountSuffix);
    m_ui->aantalLabel->setText(ToQString(count));
}

void ExportDialog::UpdateMode() {
    // Without a current employee there is nothing to export in single mode, so selection mode is
    // forced. This has to happen before the radio is read below.
    if (m_currentIndex == -1) {
        m_ui->selectieRadio->setChecked(true);
        m_ui->huidigeRadio->setEnabled(false);
    }
    const bool single = m_ui->huidigeRadio->isChecked();
    m_template1.SetReadOnly(!single);
    m_ui->kies1Button->setEnabled(single);
    m_ui->cellen1Button->setEnabled(single);
    m_template2.SetReadOnly(single);
    // The layout radios belong here because a single employee has no use for a choice between one
    // sheet and a sheet each.
    const std::initializer_list<QWidget*> selectionControls = {
        m_ui->kies2Button, m_ui->cellen2Button, m_ui->selecteerButton, m_ui->onderElkaarRadio,
        m_ui->nieuwTabbladRadio};
    for (QWidget* control : selectionControls)
        control->setEnabled(!single);
}

// Writes the values of both modes, not just the active one, so switching modes later brings back
// the other template and destination.
void ExportDialog::SaveExportSettings() {
    CUnicodeString template1, template2;
    m_template1.GetText(&template1);
    m_template2.GetText(&template2);
    // A failed write is not worth a message: the export goes on.
    m_settings.WriteString(settings::Defaults, kTemplate1, template1);
    m_settings.WriteString(settings::Defaults, kTemplate2, template2);
    m_settings.WriteString(settings::Defaults, kDoel1, m_destination1);
    m_settings.WriteString(settings::Defaults, kDoel2, m_destination2);
    m_settings.WriteString(settings::Defaults, kSelected,
                           CUnicodeString(SelectionMode() ? kSelection : kSingle));
}

bool ExportDialog::WriteDefaultCellMap(const CUnicodeString& path) {
    // The column names are the keys of the map, so without columns there is nothing to write.
    if (m_all.GetColumnCount() == 0) {
        ShowErrorBox(this, CUnicodeString(kNoColumns), path);
        return false;
    }
    std::string error;
    if (!ReplaceFileAtomically(path.ToUtf8(), DefaultCellMapText(m_all.Columns()), kCellMapMode,
                               &error)) {
        // Tells the two messages apart by the start of the error text from ReplaceFileAtomically.
        // Changing that wording there changes which message appears here.
        const bool writing = error.rfind("Cannot write", 0) == 0;
        ShowErrorBox(this, CUnicodeString(writing ? kCannotWrite : kCannotCreate), path);
        return false;
    }
    return true;
}

void ExportDialog::OnChooseTemplate(bool selectionMode) {
    EditBox& edit = selectionMode ? m_template2 : m_template1;
    CUnicodeString current;
    edit.GetText(&current);
    // The dialog opens at the present template. An empty answer means that nothing was chosen, and
    // then field and settings stay as they were.
    const std::string chosen =
        ShowFileDialog(this, FileDialogMode::Open, CUnicodeString(kChooseCaption), current.ToUtf8(),
                       CUnicodeString(kTemplateFilter));
    if (chosen.empty())
        return;
    edit.SetText(CUnicodeString::FromUtf8(chosen));
    // Saved at once, so the choice survives closing the window without an export.
    SaveExportSettings();
}

void ExportDialog::OnEditCellMap(bool selectionMode) {
    CUnicodeString templatePath;
    (selectionMode ? m_template2 : m_template1).GetText(&templatePath);
    if (templatePath.IsEmpty()) {
        ShowErrorBox(this, CUnicodeString(kChooseTemplateFirst));
        return;
    }
    // The cell map's path is derived from the template's, so a mistyped template is caught here
    // before a map is created beside a file that is not there.
    if (!ReadableFile(templatePath.ToUtf8())) {
        ShowErrorBox(this, CUnicodeString(kTemplateMissing));
        return;
    }
    const std::string cellMap = CellMapPath(templatePath.ToUtf8());
    // An existing map is opened as it is and not overwritten, which keeps the user's own cell
    // addresses.
    if (FileExists(cellMap)) {
        OpenWithDesktop(cellMap);
        return;
    }
    // No and Cancel have the same effect: no file is made and nothing opens.
    if (ShowMessageBox(this, CUnicodeString(kCreateCellMap), CUnicodeString(kWarningCaption),
                       MsgIcon::Exclamation, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    if (WriteDefaultCellMap(CUnicodeString::FromUtf8(cellMap)))
        OpenWithDesktop(cellMap);
}

void ExportDialog::OnSelectEmployees() {
    // The wait cursor covers filling the list only. It is restored before exec(), or the user
    // would work in the selection window under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectionDialog selection(nullptr);
    selection.SetSettingsFile(&m_settings);
    selection.SetAllEmployees(m_all);
    // Starts from the present selection, so reopening the window refines the earlier choice.
    // FillList follows once all inputs are set.
    selection.SetSelection(m_selected);
    selection.FillList();
    QApplication::restoreOverrideCursor();
    if (selection.exec() != QDialog::Accepted)
        return;
    // Reached only when the window was accepted; after a cancel the earlier selection and its
    // count stay.
    m_selected = selection.Selection();
    ShowCount();
}

// The checks run before the save dialog, so no file or setting is touched until template,
// employees and cell map are present.
void ExportDialog::RunExport() {
    const bool selectionMode = SelectionMode();
    CUnicodeString templatePath;
    (selectionMode ? m_template2 : m_template1).GetText(&templatePath);
    if (templatePath.IsEmpty()) {
        (selectionMode ? m_ui->kies2Button : m_ui->kies1Button)->setFocus();
        ShowMessageBox(this, CUnicodeString(kNoTemplate), CUnicodeString(kErrorCaption),
                       MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    if (selectionMode && m_selected.GetRowCount() == 0) {
        m_ui->selecteerButton->setFocus();
        ShowMessageBox(this, CUnicodeString(kNoSelection), CUnicodeString(kErrorCaption),
                       MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    const std::string cellMap = CellMapPath(templatePath.ToUtf8());
    // The map is only looked for here; creating one is left to OnEditCellMap, where the user can
    // fill in the addresses.
    if (!FileExists(cellMap)) {
        ShowMessageBox(this, CUnicodeString(kNoCellMap), CUnicodeString(kErrorCaption),
                       MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // A reference to the active mode's field: it supplies the dialog's starting path and receives
    // the new one below.
    CUnicodeString& destination = selectionMode ? m_destination2 : m_destination1;
    const std::string chosen =
        ShowFileDialog(this, FileDialogMode::Save, CUnicodeString(kSaveCaption),
                       destination.ToUtf8(), CUnicodeString(kSaveFilter));
    if (chosen.empty())
        return;
    const std::string workbook = WithDefaultExtension(chosen);
    // The dialog asked before overwriting the name it was given, not the one with the
    // extension added: ask for that one here.
    if (workbook != chosen && FileExists(workbook)) {
        // Any answer but Yes ends the export with the remembered destination unchanged and nothing
        // written.
        CUnicodeString question = CUnicodeString::FromUtf8(workbook);
        question.ConcatenateString(kReplaceQuestion);
        if (ShowMessageBox(this, question, CUnicodeString(kSaveCaption), MsgIcon::Exclamation,
                           MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
    }
    destination = CUnicodeString::FromUtf8(workbook);
    // Saved before the copy is made, so the destination is offered again even if copying fails.
    SaveExportSettings();

    // The template is copied whole; the copy replaces an earlier file of that name at once.
    std::string content;
    std::string error;
    // The template is read completely before the destination is replaced, so an unreadable or
    // oversized template leaves an existing workbook untouched.
    if (!ReadWholeFile(templatePath.ToUtf8(), kMaxTemplateBytes, &content, &error) ||
        !ReplaceFileAtomically(workbook, content, kWorkbookMode, &error)) {
        ShowErrorBox(this, CUnicodeString(kCannotCopy));
        return;
    }

    ExportJob job;
    job.workbookPath = workbook;
    job.cellMapPath = cellMap;
    job.convertNumbers = m_ui->converteerCheck->isChecked();
    job.cellByCell = m_cellByCell;
    if (selectionMode) {
        job.employees = m_selected;
        job.oneSheetEach = m_ui->nieuwTabbladRadio->isChecked();
    } else {
        // Single mode builds a table with the same columns and one row, so RunExportJob handles
        // both modes alike. If the index names no row, the table stays empty and no employee is
        // written.
        job.employees.SetColumns(m_all.Columns());
        if (const CUnicodeStringArray* row = m_all.RowAt(m_currentIndex))
            job.employees.AddRow(*row);
    }
    // Looked up once and captured by value, as the loader below runs per employee.
    const int idColumn = job.employees.GetColumnIndex(col::ID);
    // Called from RunExportJob for employees that have children. Without a store, an ID value or a
    // readable number, the table stays as it was passed in, and no child is written.
    job.loadChildren = [this, idColumn](const CUnicodeStringArray& row, CRecordTable* children) {
        long long versionId = 0;
        const CUnicodeString* id = row.ElementAt(idColumn);
        if (m_store && id && ParseRecordNumber(*id, &versionId))
            m_store->LoadChildren(versionId, children);
    };

    ProgressDialog progress(this, CUnicodeString(kProgressMessage),
                            CUnicodeString(kProgressCaption));
    progress.Show();
    // Declared outside the block, because the messages below need the outcome after the
    // spreadsheet object is gone.
    SpreadsheetFailure failure;
    ExportResult result = ExportResult::Done;
    {
        // Lives only in this block, so it is destroyed before the progress window is hidden and
        // any message appears.
        CSpreadsheetApp app;
        progress.RunWork([&] { result = RunExportJob(app, job, &failure); });
    }
    progress.Hide();
    // Done shows no message: the filled workbook in the spreadsheet program is the result.
    if (result == ExportResult::CannotStart) {
        ShowErrorBox(nullptr, CUnicodeString(kCannotStart));
    } else if (result == ExportResult::Failed) {
        CUnicodeString text, caption;
        FailureMessage(failure, &text, &caption);
        ShowErrorBox(nullptr, text, caption);
    }
}

} // namespace velmora
