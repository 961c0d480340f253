/*
 * Shows the versions of a chosen period in a list and hands the selected one to the differences
 * window or the read-only editor, or all of them to the printer or a CSV file. OnVernieuwen checks
 * the two date controls, has the overview read the period and refills the list. Each list item
 * keeps only its row's position, which SelectedRow turns back into a row, so the list must be
 * refilled after every read. Printing and saving work from the rows in memory and read nothing
 * again. The setters come before exec(), because that does the first read.
 */
#include "MutationOverviewDialog.h"

#include "MutationReport.h"
#include "ReadOnlyEditor.h"
#include "VersionDifferencesDialog.h"
#include "data/DatabaseMessages.h"
#include "overview/MutationCsv.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Printing.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Resources.h"
#include "posix/FileIo.h"
#include "ui_MutationOverviewDialog.h"
#include "widgets/RecordListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QTreeWidget>
#include <sys/stat.h>

namespace velmora {

namespace {

constexpr char kSaveCaption[] = "Opslaan als";
constexpr char kSaveFilter[] = "CSV-bestanden (*.csv);;Alle bestanden (*)";
// Used twice: in the name the save dialog proposes, and for a chosen name without an extension.
constexpr char kCsvExtension[] = ".csv";
// "Mutatieoverzicht 01-03-2026 tot en met 31-03-2026"
constexpr char kReportName[] = "Mutatieoverzicht ";
constexpr char kReportUntil[] = " tot en met ";
// Starts with a space because the path is put in front of it.
constexpr char kReplaceQuestion[] = " bestaat al.\nWilt u het bestand vervangen?";
constexpr char kSaveFailed[] = "Het bestand kan niet opgeslagen worden: ";
constexpr char kPrintFailed[] = "Het overzicht kan niet afgedrukt worden.";
constexpr char kNoPrevious[] = "Geen vorige versie";
constexpr char kPreviousCaption[] = "Vorige versie";
constexpr char kThisCaption[] = "Deze versie";
// The CSV holds salaries and addresses: for its owner only, as the exported workbooks.
constexpr unsigned kCsvMode = 0600;
constexpr int kMeasuredRows = 100;
// The row's position in the overview's rows, kept on its list item.
constexpr int kRowRole = Qt::UserRole;

QDate ToQDate(const CCalendarDate& date) {
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

// CCalendarDate takes the day first, QDate the year first: the arguments here run opposite to
// those in ToQDate.
CCalendarDate FromQDate(const QDate& date) {
    return CCalendarDate(date.day(), date.month(), date.year());
}

// Return, or Enter on the keypad, without other modifiers.
bool IsEnterKey(QEvent* event) {
    // The cast holds only for key events, so the caller must test the event's type first, as
    // eventFilter does.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt marks keys of the keypad with a modifier of their own. Left in, it would make the
    // keypad's Enter fail the test for no modifiers.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

bool FileExists(const std::string& path) {
    // lstat looks at the name itself and does not follow a link, so a link whose target is gone
    // still counts as a file that would be replaced.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// `path` with ".csv" added when its name has no extension of its own.
std::string WithCsvExtension(const std::string& path) {
    // Only a dot inside the last part of the path, and not as its first character, starts an
    // extension. In "/tmp/a.b/maart" the dot (6) lies before the slash (8), and in "/tmp/.maart"
    // it directly follows it (5 against 4 + 1), so both get ".csv"; "/tmp/maart.txt" stays as it
    // is.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path;
    return path + kCsvExtension;
}

} // namespace

// Builds the window without reading the database; exec() does that, so a caller can still change
// the settings and the period. The connection is held by reference and must outlive the window.
MutationOverviewDialog::MutationOverviewDialog(CDbConnection& database, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::MutationOverviewDialog>()), m_database(database) {
    m_ui->setupUi(this);
    setWindowIcon(ProgramIcon());
    // The default, for a caller that never calls SetSettingsFile.
    m_settings.UseProgramFile();

    QTreeWidget* list = m_ui->mutationList;
    QStringList headers;
    const CUnicodeStringArray& captions = MutationColumnCaptions();
    for (int c = 0; c < captions.GetCount(); ++c)
        headers.push_back(ToQString(*captions.ElementAt(c)));
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(true);
    // The widths follow the first rows: measuring every row of a year would cost more than
    // reading them.
    list->header()->setResizeContentsPrecision(kMeasuredRows);
    // The house's lists: white on blue.
    QPalette palette = list->palette();
    // Set for all three groups, or the list would change colour when the window loses the focus or
    // is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, ListBackgroundColor());
        palette.setColor(group, QPalette::AlternateBase, ListBackgroundColor());
        palette.setColor(group, QPalette::Text, ListTextColor());
    }
    list->setPalette(palette);

    CCalendarDate first, last;
    PreviousMonth(CCalendarDate(), &first, &last);
    SetPeriod(first, last);

    connect(m_ui->vernieuwenButton, &QPushButton::clicked, this, [this] { OnVernieuwen(); });
    connect(m_ui->verschillenButton, &QPushButton::clicked, this, [this] { OnVerschillen(); });
    connect(m_ui->bekijkenButton, &QPushButton::clicked, this, [this] { OnBekijken(); });
    connect(m_ui->afdrukkenButton, &QPushButton::clicked, this, [this] { OnAfdrukken(); });
    connect(m_ui->opslaanButton, &QPushButton::clicked, this, [this] { OnOpslaan(); });
    connect(m_ui->sluitenButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // A double click on a row compares it, one below the last row does nothing; the list
    // reports every double click of its viewport here. Enter on the list compares its row too,
    // instead of reaching the default button, which would read the period again and lose the
    // user's place.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    // The list is still empty, so this turns off both buttons that need a row; FillList sets them
    // again.
    UpdateButtons();
}

// Defined here and not in the header, because the unique_ptr needs the complete Ui class to delete
// it and the header only declares that class.
MutationOverviewDialog::~MutationOverviewDialog() = default;

bool MutationOverviewDialog::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* list = m_ui->mutationList;
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The event was sent to the viewport, so its position is already in the coordinates itemAt
        // expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* item = list->itemAt(at)) {
            // OnVerschillen works on the selection, not on the item clicked, so the row has to be
            // made current first.
            list->setCurrentItem(item);
            OnVerschillen();
        }
        return true;
    }
    if (watched == list && event->type() == QEvent::KeyPress && IsEnterKey(event)) {
        OnVerschillen();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Rows already read keep what the earlier settings gave; the next OnVernieuwen reads with the new
// ones. The differences window and the editor get them as well.
void MutationOverviewDialog::SetSettingsFile(const CSettingsFile* settings) {
    m_settings = CSettingsFile::ProgramFile(settings);
}

void MutationOverviewDialog::SetPeriod(const CCalendarDate& first, const CCalendarDate& last) {
    m_ui->vanDate->setDate(ToQDate(first));
    m_ui->totEnMetDate->setDate(ToQDate(last));
}

int MutationOverviewDialog::exec() {
    // The result is not needed: after a failed read, which the user has been told of, the window
    // still opens, so that another period can be tried.
    OnVernieuwen();
    m_ui->vanDate->setFocus();
    return QDialog::exec();
}

// Reads the period in the date controls. A period that CheckPeriod refuses leaves the list, its
// rows and the remembered period untouched; a failed read refills the list from whatever rows the
// overview then holds. True only when the new rows are shown.
bool MutationOverviewDialog::OnVernieuwen() {
    const CCalendarDate first = FromQDate(m_ui->vanDate->date());
    const CCalendarDate last = FromQDate(m_ui->totEnMetDate->date());
    CUnicodeString message;
    if (!CheckPeriod(first, last, &message)) {
        ShowMessageBox(this, message, CUnicodeString(dbmsg::ErrorCaption), MsgIcon::Exclamation,
                       MsgButtons::Ok);
        m_ui->vanDate->setFocus();
        return false;
    }
    if (!m_overview.Read(m_database, first, last, m_settings)) {
        ShowErrorBox(this, m_overview.GetErrorText(), CUnicodeString(dbmsg::ReadFailedCaption));
        FillList(); // the list shows nothing it cannot stand for
        return false;
    }
    // Taken over only once the read has succeeded. If the user then picks April without
    // refreshing, the printed heading and the proposed file name still say March, as the rows do.
    m_first = first;
    m_last = last;
    FillList();
    return true;
}

void MutationOverviewDialog::FillList() {
    QTreeWidget* list = m_ui->mutationList;
    // Deletes the old items, whose positions refer to the rows of the read before.
    list->clear();
    const std::vector<MutationRow>& rows = m_overview.Rows();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList texts;
        for (const CUnicodeString& text : RowTexts(rows[r]))
            texts.push_back(ToQString(text));
        auto* item = new QTreeWidgetItem(texts);
        // The position is stored and not a pointer to the row, since the next read changes the
        // rows the pointer would lead to.
        item->setData(0, kRowRole, static_cast<qulonglong>(r));
        // The last column holds the changes, often wider than the window; the tooltip gives their
        // full text.
        item->setToolTip(static_cast<int>(texts.size()) - 1, texts.back());
        items.push_back(item);
    }
    // The list becomes the owner of the items here. Adding them in one call saves the work of an
    // insertion for each row.
    list->addTopLevelItems(items);
    // The last column is left out, as it stretches over the width that remains.
    for (int c = 0; c + 1 < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    // With the first row selected, Enter and the buttons have a row to work on at once.
    if (!items.isEmpty())
        list->setCurrentItem(items.front());
    m_ui->countLabel->setText(ToQString(CountText(rows)));
    // Called outright, because a period without rows selects nothing and may send no signal.
    UpdateButtons();
}

// The row behind the selected item, or null unless exactly one item is selected. The pointer leads
// into the overview's own rows and must not be kept past the next read.
const MutationRow* MutationOverviewDialog::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_ui->mutationList->selectedItems();
    if (selected.size() != 1)
        return nullptr;
    const std::size_t index = selected.front()->data(0, kRowRole).toULongLong();
    const std::vector<MutationRow>& rows = m_overview.Rows();
    // Between a read and the refill of the list, as while the error box of OnVernieuwen is open,
    // an item can still carry a position the new rows do not have.
    return index < rows.size() ? &rows[index] : nullptr;
}

void MutationOverviewDialog::UpdateButtons() {
    const bool one = SelectedRow() != nullptr;
    m_ui->verschillenButton->setEnabled(one);
    m_ui->bekijkenButton->setEnabled(one);
}

// Compares the selected version with the one before it, both taken from what the overview has
// read, so the database is not asked again. Without a selected row nothing happens, which lets
// eventFilter call it for Enter on an empty list.
void MutationOverviewDialog::OnVerschillen() {
    const MutationRow* row = SelectedRow();
    CUnicodeStringArray after;
    if (!row || !m_overview.VersionValues(row->versionId, &after))
        return;
    // A new employee is compared with nothing: every value it has is new.
    CUnicodeStringArray before;
    // False for a first version, whose previousId is 0, and also when the earlier version was not
    // read; both get the caption for no previous version.
    const bool hasPrevious =
        row->previousId != 0 && m_overview.VersionValues(row->previousId, &before);
    VersionDifferencesDialog differences(this);
    // The same settings as the overview was read with, so that both can leave out the same
    // insurance columns. The pointer stays good, as this window outlives the modal one.
    differences.SetSettingsFile(&m_settings);
    differences.SetColumnNames(m_overview.VersionColumns());
    differences.SetValues(before, after);
    differences.SetCaptions(CUnicodeString(hasPrevious ? kPreviousCaption : kNoPrevious),
                            CUnicodeString(kThisCaption));
    differences.exec();
}

void MutationOverviewDialog::OnBekijken() {
    const MutationRow* row = SelectedRow();
    ReadOnlyEmployee view;
    // Each call fills its part of the view, and the editor opens only when both succeed, so it
    // never shows an employee without having looked up the children.
    if (!row || !m_overview.VersionTable(row->versionId, &view.employee) ||
        !m_overview.Children(row->versionId, &view.children))
        return;
    view.employeeNumber = row->employeeNumber;
    view.daysHours = LoonAdminOn(m_settings);
    OpenReadOnlyEditor(this, view, m_settings);
}

// Draws the rows in memory under the period they were read for, whatever the date controls now
// say. False when the report cannot be painted.
bool MutationOverviewDialog::PrintTo(QPagedPaintDevice& device) const {
    ReportHeading heading;
    heading.programTitle = m_programTitle;
    heading.period = PeriodText(m_first, m_last);
    return PaintMutationReport(device, heading, m_overview.Rows());
}

void MutationOverviewDialog::OnAfdrukken() {
    // A cancelled dialog is no failure: only a printer that cannot be drawn on is.
    bool failed = false;
    // The name the print queue shows, and the one a PDF file is proposed under.
    PrintWithDialog(this, QString::fromStdString(ReportName()), [&](QPrinter& printer) {
        failed = !PrintTo(printer);
        return !failed;
    });
    if (failed)
        ShowErrorBox(this, CUnicodeString(kPrintFailed));
}

void MutationOverviewDialog::OnOpslaan() {
    // The dialog proposes the name in the folder it opens in.
    const std::string chosen =
        ShowFileDialog(this, FileDialogMode::Save, CUnicodeString(kSaveCaption),
                       ReportName() + kCsvExtension, CUnicodeString(kSaveFilter));
    // An empty name means that no file was chosen, so there is nothing to save.
    if (chosen.empty())
        return;
    const std::string path = WithCsvExtension(chosen);
    // The dialog asked before overwriting the name it was given, not the one with the
    // extension added: ask for that one here.
    if (path != chosen && FileExists(path)) {
        // For a typed "maart" the dialog could only ask about "maart", while the file to be
        // written is "maart.csv".
        CUnicodeString question = CUnicodeString::FromUtf8(path);
        question.ConcatenateString(kReplaceQuestion);
        // Only a plain Yes goes on to save; every other answer leaves the existing file alone.
        if (ShowMessageBox(this, question, CUnicodeString(kSaveCaption), MsgIcon::Exclamation,
                           MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
            return;
    }
    SaveCsv(path);
}

std::string MutationOverviewDialog::ReportName() const {
    return kReportName + m_first.ToText() + kReportUntil + m_last.ToText();
}

// Writes the rows shown, not a fresh read. On failure the user sees the path and, on the next
// line, the reason; the parts are joined as UTF-8 and converted together.
bool MutationOverviewDialog::SaveCsv(const std::string& path) {
    std::string error;
    if (ReplaceFileAtomically(path, MutationCsv(m_overview.Rows()), kCsvMode, &error))
        return true;
    ShowErrorBox(this, CUnicodeString::FromUtf8(kSaveFailed + path + "\n" + error));
    return false;
}

// Returns when the user closes the window; the rows read go with it. The settings and the title
// are set before exec(), which reads at once.
void OpenMutationOverview(QWidget* parent, CDbConnection& database, const QString& programTitle,
                          const CSettingsFile* settings) {
    MutationOverviewDialog window(database, parent);
    window.SetSettingsFile(settings);
    window.SetProgramTitle(programTitle);
    window.exec();
}

} // namespace velmora
