#include "HistoryDialog.h"
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "ReadOnlyEditor.h"
#include "VersionDifferencesDialog.h"
#include "data/DatabaseMessages.h"
#include "data/EmployeeColumns.h"
#include "editing/EmployeeListColumns.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"
#include "ui_HistoryDialog.h"
#include "widgets/ProgressDialog.h"

#include <QMouseEvent>
#include <QTreeView>

namespace velmora {

namespace {

constexpr char kReadingMessage[] = "Lezen datebase...";
constexpr char kReadingCaption[] = "Historie";
constexpr char kSelectTwo[] = "Selecteer twee regels AUB";
constexpr char kRowsNotTaken[] = "Kan geselecteerde regels niet ophalen";
constexpr char kOnlyHistoric[] = "Alleen historische regels kunnen hier gewist worden";
constexpr char kDeleteQuestion[] = "Geselecteerde regel wissen?";
constexpr char kDeleteCaption[] = "Regel wissen";
constexpr char kSide1[] = "Selectie 1";
constexpr char kSide2[] = "Selectie 2";
constexpr char kCurrentVersion[] = "Nee";

// The history list: white on dark blue.
const QColor kHistoryBackground(0, 64, 128);

// Only a double click on a row views it; one below the last row does nothing here. (The list
// reports a double click anywhere; this filter, installed after it, is asked first.)
class DoubleClickOnRowsOnly : public QObject {
public:
    explicit DoubleClickOnRowsOnly(QTreeView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick &&
            !m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeView* m_view;
};

bool ValueOf(const CRecordTable& table, int row, const char* column, CUnicodeString* value) {
    return table.GetColumnIndex(column) >= 0 && table.GetValue(row, column, value);
}

} // namespace

HistoryDialog::HistoryDialog(CDbConnection& database, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::HistoryDialog>()), m_database(database),
      m_store(database, m_versions) {
    m_ui->setupUi(this);
    // The controls take their places at the start size now, not only when the window shows:
    // the list is filled and measured before that.
    layout()->activate();
    setWindowIcon(ProgramIcon());
    m_settings.UseProgramFile();

    m_list.Attach(m_ui->historieList);
    m_list.SetColors(ListTextColor(), kHistoryBackground);
    m_list.OnSelectionChange([this] { UpdateButtons(); });
    m_list.OnHeaderClick([this](int column) { OnHeaderClick(column); });
    m_list.OnDoubleClick([this] { OnBekijken(); });
    m_ui->historieList->viewport()->installEventFilter(
        new DoubleClickOnRowsOnly(m_ui->historieList));

    connect(m_ui->bekijkenButton, &QPushButton::clicked, this, [this] { OnBekijken(); });
    connect(m_ui->wissenButton, &QPushButton::clicked, this, [this] { OnWissen(); });
    connect(m_ui->verschillenButton, &QPushButton::clicked, this, [this] { OnVerschillen(); });
    connect(m_ui->sluitenButton, &QPushButton::clicked, this, [this] { reject(); });
}

HistoryDialog::~HistoryDialog() {
    CloseVersions();
}

void HistoryDialog::SetEmployeeNumber(long idAangever) {
    m_employeeNumber = idAangever;
}

void HistoryDialog::SetSettingsFile(const CSettingsFile* settings) {
    m_settings = CSettingsFile::ProgramFile(settings);
}

int HistoryDialog::exec() {
    int result = QDialog::Rejected;
    if (ReadVersions())
        result = QDialog::exec();
    CloseVersions();
    return result;
}

bool HistoryDialog::ReadVersions() {
    m_closed = false;
    m_versions.SetConnection(m_database.GetConnection());
    ProgressDialog progress(parentWidget(), CUnicodeString(kReadingMessage),
                            CUnicodeString(kReadingCaption));
    progress.Show();
    bool opened = false;
    progress.RunWork([&] {
        opened = m_versions.Open(EmployeeVersionsQuery(),
                                 {DbValue::Int(vt::I8, static_cast<long long>(m_employeeNumber))});
        if (opened)
            m_versions.GetRecordCount(); // the reading happens here, off the GUI thread
    });
    if (!opened) {
        progress.Hide();
        // Without a connection the recordset has no error text of its own.
        CUnicodeString text = m_versions.GetErrorText();
        if (text.IsEmpty())
            text.SetString(dbmsg::NotConnected);
        ShowErrorBox(this, text, CUnicodeString(dbmsg::ReadFailedCaption));
        return false;
    }
    FillList();
    WidenForVersionColumns();
    // The current version: the first row whose Historie is exactly "Nee".
    m_list.SelectRowWhere(col::Historie, CUnicodeString(kCurrentVersion));
    UpdateButtons();
    progress.Hide();
    return true;
}

void HistoryDialog::WidenForVersionColumns() {
    // Wide enough that "Historie" and "Datum mutatie", which tell the versions apart, are in
    // view without scrolling, as far as the screen allows.
    QTreeView* view = m_ui->historieList;
    const QHeaderView* header = view->header();
    int right = 0;
    for (int column = 0; column < header->count(); ++column) {
        const QString name = view->model()->headerData(column, Qt::Horizontal).toString();
        if (name == QLatin1String(col::Historie) || name == QLatin1String(col::DatumMutatie))
            right = std::max(right, header->sectionPosition(column) + header->sectionSize(column));
    }
    const int needed = view->x() + right + 2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10;
    int limit = needed;
    if (const QScreen* screen = (parentWidget() ? parentWidget() : this)->screen())
        limit = screen->availableGeometry().width() - 40;
    const int wanted = std::min(needed, limit);
    if (wanted > width())
        resize(wanted, height());
}

void HistoryDialog::CloseVersions() {
    if (m_closed)
        return;
    m_closed = true;
    m_list.Clear();
    m_versions.Close();
}

void HistoryDialog::FillList() {
    m_list.SetRedraw(false);
    const int focused = m_list.GetFocusedIndex();

    CRecordTable versions;
    m_versions.ReadAll(&versions);
    if (versions.GetColumnCount() == 0) {
        CUnicodeStringArray fields;
        m_versions.GetFieldNames(&fields);
        versions.SetColumns(&fields);
    }
    // The employee list's columns and "Historie"; the others travel with the rows.
    CUnicodeStringArray shown(versions.Columns());
    RemoveUnlistedColumns(&shown, m_settings, col::Historie);
    versions.SetShownColumns(&shown);
    m_list.Fill(versions);
    MarkEmployeeColumns(m_list);
    m_list.AutoSizeColumns(true);
    // The row at the focused position again; nothing when no row had the focus.
    if (focused >= 0 && focused < m_list.GetRowCount())
        m_list.SelectRow(focused);
    else
        m_list.SelectRow(-1);
    m_list.SetRedraw(true);
    UpdateButtons();
}

void HistoryDialog::UpdateButtons() {
    const int selected = m_list.GetSelectedCount();
    m_ui->bekijkenButton->setEnabled(selected == 1);
    m_ui->wissenButton->setEnabled(selected == 1);
    m_ui->verschillenButton->setEnabled(selected == 2);
}

void HistoryDialog::OnBekijken() {
    CRecordTable selected;
    if (!m_list.GetSelectedRows(&selected) || selected.GetRowCount() < 1)
        return;
    ReadOnlyEmployee view;
    view.employee.SetColumns(selected.Columns());
    view.employee.SetShownColumns(&selected.ShownColumns());
    view.employee.AddRow(selected.RowAt(0));
    // The children stored under this version; a version without a readable ID has none.
    CUnicodeString idText;
    long long versionId = 0;
    if (!ValueOf(view.employee, 0, col::ID, &idText) || !ParseRecordNumber(idText, &versionId))
        versionId = 0;
    m_store.LoadChildren(versionId, &view.children);
    CUnicodeString numberText;
    ValueOf(view.employee, 0, col::IdAangever, &numberText);
    view.employeeNumber = numberText.ToLong();
    view.daysHours = LoonAdminOn(m_settings);
    OpenReadOnlyEditor(this, view, m_settings);
}

void HistoryDialog::OnVerschillen() {
    if (m_list.GetSelectedCount() != 2) {
        ShowMessageBox(this, CUnicodeString(kSelectTwo), CUnicodeString(dbmsg::ErrorCaption),
                       MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    CRecordTable rows;
    if (!m_list.GetSelectedRows(&rows) || rows.GetRowCount() != 2) {
        ShowErrorBox(this, CUnicodeString(kRowsNotTaken));
        return;
    }
    VersionDifferencesDialog differences(this);
    differences.SetSettingsFile(&m_settings);
    differences.SetColumnNames(rows.Columns());
    differences.SetValues(*rows.RowAt(0), *rows.RowAt(1));
    differences.SetCaptions(CUnicodeString(kSide1), CUnicodeString(kSide2));
    differences.exec();
}

void HistoryDialog::OnWissen() {
    CRecordTable rows;
    if (!m_list.GetSelectedRows(&rows)) {
        ShowErrorBox(this, CUnicodeString(dbmsg::SelectedRowNotFound));
        return;
    }
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        CUnicodeString historie;
        ValueOf(rows, row, col::Historie, &historie);
        if (historie.StringCompareNoCaseA(kCurrentVersion) == 0) {
            ShowErrorBox(this, CUnicodeString(kOnlyHistoric));
            return;
        }
        if (ShowMessageBox(this, CUnicodeString(kDeleteQuestion), CUnicodeString(kDeleteCaption),
                           MsgIcon::Question, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
            return;
        CUnicodeString idText;
        long long versionId = 0;
        if (!ValueOf(rows, row, col::ID, &idText) || !ParseRecordNumber(idText, &versionId))
            continue; // no such row in the result: passed over
        bool found = false;
        if (m_store.DeleteVersion(&m_versions, versionId, &found) != StoreOutcome::Ok) {
            ShowErrorBox(this, CUnicodeString(dbmsg::DeleteFailed));
            FillList(); // the result reads the database again after the rollback
            return;
        }
        if (found)
            FillList();
    }
}

void HistoryDialog::OnHeaderClick(int column) {
    m_list.SortByHeaderClick(column, SortState(), &HistoryDialog::CompareRows);
}

ListSortState& HistoryDialog::SortState() {
    // One state for every history window of the run; set, so that the first sort is
    // descending.
    static ListSortState state{true, false, false};
    return state;
}

int HistoryDialog::CompareRows(const CUnicodeStringArray& a, const CUnicodeStringArray& b,
                               int dataIndex) {
    return CompareRowsBy(SortState(), a, b, dataIndex);
}

} // namespace velmora
