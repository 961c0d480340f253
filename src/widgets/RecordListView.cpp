/*
 * Runs a QTreeView as a flat list of records over a CRecordListModel whose row values are shared
 * and replaced, not edited. Attach must come first, since filling, selecting, checking and sorting
 * fail without a view. A fill settles the columns, wraps the rows as CRecordRow, hands them to the
 * model and selects the first row. Displayed columns may be a subset of the data columns, so
 * GetDataIndex translates a displayed position before a row's value is read. Header clicks,
 * selection changes and double clicks go back to the owner through its handlers.
 */
#include "RecordListView.h"

#include "RecordListModel.h"
#include "data/CalendarDate.h"
#include "platform/qt/QtText.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace velmora {

namespace {

// Day number of a date text, 0 for a text that is no valid date (so it sorts first).
int DayNumberOf(const CUnicodeString& text) {
    CCalendarDate date(1, 1, 1);
    if (!date.Parse(text.GetStringA()))
        return 0;
    return date.GetDayNumber();
}

// Comparing instead of subtracting keeps the result right for values whose difference would
// overflow.
template <class T> int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The row's own copy of its values. The values have passed through the code page already
// (they come from a record table), so a plain copy keeps them exactly.
CRecordRow CopyOfRow(const CUnicodeStringArray& values) {
    return CRecordRow(std::make_shared<const CUnicodeStringArray>(values));
}

// Moves the texts into the shared row instead of copying them, so the caller's array must not be
// relied on afterwards.
CRecordRow TakeOverRow(CUnicodeStringArray&& values) {
    return CRecordRow(std::make_shared<const CUnicodeStringArray>(std::move(values)));
}

// Adds the row's texts to a record table: its own when it has them, else made now.
bool AddToTable(const CRecordRow& row, CRecordTable* table) {
    // A negative result from AddRow means the table did not take the row, and callers stop there.
    if (const CUnicodeStringArray* texts = row.Texts())
        return table->AddRow(texts) >= 0;
    return table->AddRow(row.ToArray()) >= 0;
}

// What a compare function is given for a row without texts of its own: the clicked column's
// text at its place, every other value empty (a list's compare function reads that column
// only).
CUnicodeStringArray SortKeyOf(const CRecordRow& row, int dataIndex) {
    // For data index 3 the key gets four places with only the last one filled, so the compare
    // function finds the text under the same index as in a full row. An index outside the row
    // gives an empty key.
    CUnicodeStringArray key;
    if (dataIndex < 0 || dataIndex >= row.GetCount())
        return key;
    key.SetSize(dataIndex + 1);
    CUnicodeString scratch;
    CUnicodeString text;
    // View may use scratch as its storage, so the text is put into a string of its own.
    text.SetString(row.View(dataIndex, scratch));
    key.SetAt(dataIndex, text);
    key.Compact();
    return key;
}

} // namespace

QColor ListTextColor() {
    return QColor(255, 255, 255);
}
QColor ListBackgroundColor() {
    return QColor(58, 110, 165);
}

// The result is reduced to -1, 0 or 1, which CompareRowsBy can negate to turn the order round. The
// collator is made at the first call and keeps the default locale of that moment.
int CompareTextNoCase(const CUnicodeString& a, const CUnicodeString& b) {
    // One collator for the run: the user's locale, case ignored, digits as text.
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int result = collator.compare(QStringView(a.View().data(), a.GetLength()),
                                        QStringView(b.View().data(), b.GetLength()));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Date mode wins over number mode, and text is the fallback. The mode decides the outcome: "9"
// against "10" gives -1 as numbers but 1 as texts, because the digit 1 comes before 9. With
// direction false these signs are swapped.
int CompareRowsBy(const ListSortState& state, const CUnicodeStringArray& a,
                  const CUnicodeStringArray& b, int dataIndex) {
    static const CUnicodeString empty;
    const CUnicodeString* textA = a.ElementAt(dataIndex);
    const CUnicodeString* textB = b.ElementAt(dataIndex);
    // A row may hold fewer values than there are columns; a value it lacks compares as an empty
    // text.
    if (!textA)
        textA = &empty;
    if (!textB)
        textB = &empty;
    int order;
    if (state.dateMode)
        order = Order(DayNumberOf(*textA), DayNumberOf(*textB));
    else if (state.numberMode)
        order = Order(textA->ToLong(), textB->ToLong());
    else
        order = CompareTextNoCase(*textA, *textB);
    // Equal values give 0 in both directions, so turning the direction round does not turn round
    // the rows within a group of equals.
    return state.direction ? order : -order;
}

namespace {

// Reports double clicks anywhere on the list's viewport, also below the last row.
class DoubleClickFilter : public QObject {
public:
    // Holds the address of the list's handler, not a copy, so a handler set later is found too.
    // The list must therefore outlive the filter.
    explicit DoubleClickFilter(std::function<void()>* handler) : m_handler(handler) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Without a handler the event goes on to the view as usual; with one it ends here.
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && *m_handler) {
            (*m_handler)();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()>* m_handler;
};

} // namespace

CRecordListView::CRecordListView() : m_model(std::make_unique<CRecordListModel>()) {
    // The model asks its owner for each display text, so this must be set before a view draws from
    // it.
    m_model->owner = this;
}

CRecordListView::~CRecordListView() {
    // The owner is going away: tell it nothing more.
    m_headerClick = nullptr;
    // Clear below reports a selection change, so the handlers have to be gone before it runs.
    m_selectionChange = nullptr;
    m_doubleClick = nullptr;
    if (m_view) {
        m_view->viewport()->removeEventFilter(m_eventFilter.get());
        // The view does not own the model, so it lets go of it here before the model is destroyed
        // with this object.
        m_view->setModel(nullptr);
    }
    Clear();
}

// A list takes one control for its lifetime: a second call fails and leaves the first control in
// place. Any columns and names left in the model are dropped, so the control starts empty.
bool CRecordListView::Attach(QTreeView* control) {
    if (m_view || !control)
        return false;
    m_view = control;
    m_model->RemoveAllColumns();
    m_model->dataNames.RemoveAll();
    m_model->shownNames.RemoveAll();
    m_model->checkBoxes = false;

    // This also gives the view the selection model that is connected further down, so the
    // connection has to follow it.
    control->setModel(m_model.get());
    control->setRootIsDecorated(false);
    control->setItemsExpandable(false);
    // Lets the view work out row positions from one height instead of asking for each row's, which
    // matters in long lists.
    control->setUniformRowHeights(true);
    control->setAllColumnsShowFocus(true); // full-row selection
    control->setSelectionBehavior(QAbstractItemView::SelectRows);
    control->setEditTriggers(QAbstractItemView::NoEditTriggers);
    control->setSortingEnabled(false); // the owner sorts, with its own compare function
    control->setExpandsOnDoubleClick(false);
    control->header()->setSectionsClickable(true);
    control->header()->setSectionsMovable(false);
    control->header()->setStretchLastSection(false);
    SetColors(ListTextColor(), ListBackgroundColor());

    // The control is the context object, so the connection ends with it. The handler is looked up
    // at each click and may be set, changed or removed after Attach.
    QObject::connect(control->header(), &QHeaderView::sectionClicked, control, [this](int section) {
        if (m_headerClick)
            m_headerClick(section);
    });
    QObject::connect(control->selectionModel(), &QItemSelectionModel::selectionChanged, control,
                     [this] { NotifySelection(); });
    m_eventFilter = std::make_unique<DoubleClickFilter>(&m_doubleClick);
    // Mouse events of an item view arrive at its viewport, not at the view itself.
    control->viewport()->installEventFilter(m_eventFilter.get());
    return true;
}

bool CRecordListView::SetColors(const QColor& text, const QColor& background) {
    if (!m_view)
        return false;
    QPalette palette = m_view->palette();
    // The three groups get the same colours, so the list does not change its look when its window
    // loses the focus or it is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::AlternateBase, background);
        palette.setColor(group, QPalette::Text, text);
    }
    m_view->setPalette(palette);
    m_view->setAutoFillBackground(true);
    return true;
}

// Styles can be added here but not taken away. Bits other than the check box one are accepted
// without effect and still give true.
bool CRecordListView::AddExtendedStyle(unsigned bits) {
    if (!m_view)
        return false;
    if (bits & lvs::CheckBoxes) {
        m_model->checkBoxes = true;
        m_model->ChangedAll();
    }
    // Full-row selection is always on; grid lines have no counterpart in a tree view.
    return true;
}

bool CRecordListView::SetRedraw(bool on) {
    if (!m_view)
        return false;
    m_view->setUpdatesEnabled(on);
    // What changed while updates were off has not been drawn, so the whole visible part is asked
    // for again.
    if (on)
        m_view->viewport()->update();
    return true;
}

// Text widths for sizing columns. Shaping every cell of a long list is slow, so a text's width
// is the sum of its characters' advances, each measured once. Kerning can only make the drawn
// text a little narrower than that, so the column always has room.
class CCellTextMeter {
public:
    explicit CCellTextMeter(const QFont& font) : m_font(font), m_metrics(font) {
        // A negative width marks a character that has not been measured yet, since a real advance
        // may be 0.
        m_latin.fill(-1.0);
    }

    const QFont& Font() const { return m_font; }

    int Width(std::u16string_view text) {
        qreal width = 0;
        for (char16_t c : text)
            width += CharWidth(c);
        // Rounded up once for the whole text: three characters of 5.4 make 16.2 and so 17, where
        // rounding each would make 18.
        return static_cast<int>(std::ceil(width));
    }

private:
    // The first 256 characters have a plain array, so the common case needs no hashing; the others
    // go through the map.
    qreal CharWidth(char16_t c) {
        if (c < m_latin.size()) {
            // A reference, so that the measured width is stored in the table and not just
            // returned.
            qreal& width = m_latin[c];
            if (width < 0)
                width = m_metrics.horizontalAdvance(QChar(c));
            return width;
        }
        auto found = m_other.find(c);
        if (found == m_other.end())
            found = m_other.emplace(c, m_metrics.horizontalAdvance(QChar(c))).first;
        return found->second;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_latin;
    std::unordered_map<char16_t, qreal> m_other;
};

int CRecordListView::CellTextWidth(std::u16string_view text) const {
    if (!m_view || text.empty())
        return 0;
    // The stored advances hold for one font only, so a changed view font starts a new meter.
    // Otherwise the meter is kept from call to call, which is what makes repeated sizing cheap.
    if (!m_meter || m_meter->Font() != m_view->font())
        m_meter = std::make_unique<CCellTextMeter>(m_view->font());
    return m_meter->Width(text);
}

// Measures every shown value of every row on each call. CColumnWidths does the same job from
// remembered widths when rows come and go singly.
bool CRecordListView::AutoSizeColumns(bool fitHeader) {
    if (!m_view)
        return false;
    // One pass over the rows, each row's shown values measured together: a row's values lie
    // side by side, the rows do not.
    const int columns = GetColumnCount();
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    // One string serves all cells, as room for values that a row has to make on request.
    CUnicodeString scratch;
    for (const CRecordListModel::Row& row : m_model->rows) {
        if (!row.values)
            continue;
        for (int column = 0; column < columns; ++column) {
            const int dataIndex = m_model->columns[static_cast<std::size_t>(column)].dataIndex;
            const std::u16string_view text = row.values.View(dataIndex, scratch);
            if (!text.empty()) {
                int& width = widths[static_cast<std::size_t>(column)];
                width = std::max(width, CellTextWidth(text));
            }
        }
    }
    return SetColumnTextWidths(widths, fitHeader);
}

// Turns text widths into column widths. With a focus margin of 2 a text of 100 gets 2 * (2 + 1) +
// 8 = 14 more and makes 114; in the first column a check box of 16 adds another 22, which makes
// 136. With fitHeader the column is never narrower than its padded caption.
bool CRecordListView::SetColumnTextWidths(const std::vector<int>& textWidths, bool fitHeader) {
    if (!m_view)
        return false;
    const QFontMetrics headers(m_view->header()->font());
    QStyle* style = m_view->style();
    // The room a cell and a header section keep around their text.
    const int cellPadding =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 8;
    const int headerPadding = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_view) + 8;
    const int checkWidth = m_model->checkBoxes
                               ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) + 6
                               : 0;
    // Lists of different length are allowed: surplus widths are ignored, and columns without a
    // width keep the one they have.
    const int columns = std::min(GetColumnCount(), static_cast<int>(textWidths.size()));
    for (int column = 0; column < columns; ++column) {
        int width = textWidths[static_cast<std::size_t>(column)];
        width += cellPadding + (column == 0 ? checkWidth : 0);
        if (fitHeader) {
            const QString& caption = m_model->columns[static_cast<std::size_t>(column)].caption;
            width = std::max(width, headers.horizontalAdvance(caption) + headerPadding);
        }
        m_view->setColumnWidth(column, width);
    }
    return true;
}

// Add, Remove and Fit all measure through here, because Remove recognises a widest row by
// comparing its width for equality.
int CColumnWidths::WidthOf(const CRecordListView& list, const CRecordRow& row, int dataIndex) {
    CUnicodeString scratch;
    return list.CellTextWidth(row.View(dataIndex, scratch));
}

void CColumnWidths::Add(const CRecordListView& list, const CRecordRow& row) {
    for (Column& column : m_columns) {
        // A column that is not known is measured over all rows at the next Fit, so taking single
        // rows into account before that would be wasted.
        if (!column.known)
            continue;
        column.Take(WidthOf(list, row, column.dataIndex));
    }
}

// The row must be passed with the values it had when it was counted. If widest is 80 and two rows
// reach it, removing one leaves the width standing and removing the second makes the column
// unknown. Removing a narrower row changes nothing.
void CColumnWidths::Remove(const CRecordListView& list, const CRecordRow& row) {
    for (Column& column : m_columns) {
        if (column.known && WidthOf(list, row, column.dataIndex) == column.widest &&
            --column.rowsAtWidest <= 0)
            column.known = false; // its widest row went: measured again at the next Fit
    }
}

// Measures only the columns whose widest text is not known and sets all of them. The rows given
// must be the ones the list shows, since the remembered widths are applied to it without looking
// at its own rows.
bool CColumnWidths::Fit(CRecordListView& list, const Rows& rows, bool fitHeader) {
    const int count = list.GetColumnCount();
    // The remembered widths belong to data columns, so the same number of columns is not enough:
    // each position must also show the same data index.
    bool sameColumns = static_cast<int>(m_columns.size()) == count;
    for (int c = 0; sameColumns && c < count; ++c)
        sameColumns = m_columns[static_cast<std::size_t>(c)].dataIndex == list.GetDataIndex(c);
    if (!sameColumns) {
        m_columns.assign(static_cast<std::size_t>(count), Column{});
        for (int c = 0; c < count; ++c)
            m_columns[static_cast<std::size_t>(c)].dataIndex = list.GetDataIndex(c);
    }
    std::vector<Column*> unknown;
    for (Column& column : m_columns) {
        if (!column.known) {
            // Starts again from nothing before the rows are counted, as a leftover width or count
            // would spoil the new one.
            column = Column{column.dataIndex, 0, 0, true};
            // The pointers stay good because m_columns is not resized again in this call.
            unknown.push_back(&column);
        }
    }
    // When everything is known the rows are not visited at all, which is the gain over
    // AutoSizeColumns.
    if (!unknown.empty()) {
        for (const auto& row : rows) {
            if (!row)
                continue;
            for (Column* column : unknown)
                column->Take(WidthOf(list, row, column->dataIndex));
        }
    }
    std::vector<int> widths;
    widths.reserve(m_columns.size());
    for (const Column& column : m_columns)
        widths.push_back(column.widest);
    return list.SetColumnTextWidths(widths, fitHeader);
}

// Every name becomes a data column, but only those in shown become displayed ones; a null or empty
// shown list displays them all. With the names A, B, C and shown B, C in an empty list, the
// displayed columns 0 and 1 get the data indexes 1 and 2.
bool CRecordListView::InsertColumns(const CUnicodeStringArray& names,
                                    const CUnicodeStringArray* shown) {
    if (!m_view)
        return false;
    CUnicodeStringArray shownCopy;
    if (shown)
        shownCopy.Copy(shown); // the argument may be our own list
    std::vector<CRecordListModel::Column> added;
    // Columns added later continue the numbering of the data columns already there.
    const int firstData = m_model->dataNames.GetCount();
    for (int i = 0; i < names.GetCount(); ++i) {
        const CUnicodeString* name = names.ElementAt(i);
        if (shownCopy.IsEmpty() || shownCopy.Find(*name) >= 0)
            added.push_back({firstData + i, ToQString(*name), CRecordListModel::KindText});
        m_model->dataNames.Add(*name);
    }
    // The new shown list takes the place of the earlier one and is not added to it.
    m_model->shownNames = std::move(shownCopy);
    const int first = m_model->columnCount();
    m_model->AppendColumns(std::move(added));
    // Only the new columns get the starting width; those already there keep theirs.
    for (int c = first; c < m_model->columnCount(); ++c)
        m_view->setColumnWidth(c, 50);
    return true;
}

// Gives the names of all data columns, hidden ones included; the list of shown names is optional.
bool CRecordListView::GetColumnNames(CUnicodeStringArray* names, CUnicodeStringArray* shown) const {
    if (!m_view || !names)
        return false;
    names->Copy(m_model->dataNames);
    if (shown)
        shown->Copy(m_model->shownNames);
    return true;
}

int CRecordListView::GetColumnCount() const {
    return m_view ? m_model->columnCount() : 0;
}

// A position outside the displayed columns comes back unchanged, so callers still have to check
// the result against the row, as GetDisplayText and SortKeyOf do.
int CRecordListView::GetDataIndex(int displayIndex) const {
    if (displayIndex < 0 || displayIndex >= m_model->columnCount())
        return displayIndex;
    return m_model->columns[static_cast<std::size_t>(displayIndex)].dataIndex;
}

// Date columns are aligned like text ones. The kind matters to SortByHeaderClick, which then has
// the values compared by day number.
bool CRecordListView::SetDateColumn(int displayIndex) {
    if (!m_view || displayIndex < 0 || displayIndex >= GetColumnCount())
        return false;
    m_model->columns[static_cast<std::size_t>(displayIndex)].kind = CRecordListModel::KindDate;
    return true;
}

bool CRecordListView::SetNumberColumn(int displayIndex) {
    if (!m_view || displayIndex < 0 || displayIndex >= GetColumnCount())
        return false;
    int& kind = m_model->columns[static_cast<std::size_t>(displayIndex)].kind;
    if (kind == CRecordListModel::KindNumber)
        return true; // nothing to redraw: every refill marks its columns again
    kind = CRecordListModel::KindNumber;
    // Number columns are aligned to the right in the header as well as in the cells, so both are
    // told to ask again.
    emit m_model->headerDataChanged(Qt::Horizontal, displayIndex, displayIndex);
    // An empty list has no valid last cell to name in the signal.
    if (m_model->rowCount() > 0)
        emit m_model->dataChanged(m_model->index(0, displayIndex),
                                  m_model->index(m_model->rowCount() - 1, displayIndex),
                                  {Qt::TextAlignmentRole});
    return true;
}

bool CRecordListView::IsDateColumn(int displayIndex) const {
    return m_view && displayIndex >= 0 && displayIndex < GetColumnCount() &&
           m_model->columns[static_cast<std::size_t>(displayIndex)].kind ==
               CRecordListModel::KindDate;
}

bool CRecordListView::IsNumberColumn(int displayIndex) const {
    return m_view && displayIndex >= 0 && displayIndex < GetColumnCount() &&
           m_model->columns[static_cast<std::size_t>(displayIndex)].kind ==
               CRecordListModel::KindNumber;
}

// Changes what the header shows and not the data name, so searches by column name and the
// comparison in FillColumns go on with the old name.
bool CRecordListView::SetColumnCaption(int displayIndex, const CUnicodeString& text) {
    if (!m_view || displayIndex < 0 || displayIndex >= GetColumnCount())
        return false;
    m_model->columns[static_cast<std::size_t>(displayIndex)].caption = ToQString(text);
    emit m_model->headerDataChanged(Qt::Horizontal, displayIndex, displayIndex);
    return true;
}

bool CRecordListView::Fill(const CRecordTable& table) {
    return FillRows(table, nullptr);
}

bool CRecordListView::Fill(CRecordTable&& table) {
    // Tested before the rows are taken, so that a failed call leaves the caller's table as it was.
    if (!m_view)
        return false;
    // Only the rows are taken out here; FillRows still reads the column names from the table.
    std::vector<CUnicodeStringArray> rows = table.TakeRows();
    return FillRows(table, &rows);
}

// Leaves the list with the table's columns. If they are the same as before, the rows stay too and
// the caller has to replace them; otherwise Clear drops everything first. A table without columns
// empties the list and counts as a failure.
bool CRecordListView::FillColumns(const CRecordTable& table) {
    const CUnicodeStringArray& names = table.Columns();
    const CUnicodeStringArray& shown = table.ShownColumns();
    if (names.IsEmpty()) {
        Clear();
        return false;
    }
    if (m_model->dataNames == names && m_model->shownNames == shown)
        return true; // columns, their widths and kinds stay
    Clear();
    return InsertColumns(names, &shown);
}

// The result tells whether there is a row to select, so filling from a table without rows gives
// false even though its columns are in place.
bool CRecordListView::SelectAfterFill() {
    if (m_model->rowCount() == 0) {
        NotifySelection();
        return false;
    }
    const QModelIndex first = m_model->index(0, 0);
    m_view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    // Told directly as well, since the selection model reports nothing when row 0 was selected
    // already. The handler may therefore run twice for one fill and must bear that.
    NotifySelection();
    return true;
}

bool CRecordListView::FillShared(const CRecordTable& columns, std::vector<CRecordRow> rows) {
    return FillShared(columns, rows, true);
}

// Changes only the rows that differ. With A B C D shown and A X C D given, head is 1 and tail is
// 2, so one row goes, one comes and B is replaced where it is. With A C D given, one row goes and
// none comes, so B is removed. If the columns change, FillColumns has emptied the list and all
// rows are added.
bool CRecordListView::FillShared(const CRecordTable& columns, const std::vector<CRecordRow>& given,
                                 bool selectFirst) {
    if (!m_view || !FillColumns(columns))
        return false;
    const auto empty = [](const CRecordRow& row) { return !row; };
    // Empty rows are rare enough to be looked for first, so that the given list is copied only
    // when some have to be left out.
    const bool hasEmpty = std::any_of(given.begin(), given.end(), empty);
    std::vector<CRecordRow> withoutEmpty;
    if (hasEmpty)
        std::remove_copy_if(given.begin(), given.end(), std::back_inserter(withoutEmpty), empty);
    const std::vector<CRecordRow>& rows = hasEmpty ? withoutEmpty : given;
    // The rows both lists begin and end with stay; the ones between are replaced.
    std::vector<CRecordListModel::Row>& shownRows = m_model->rows;
    const std::size_t common = std::min(shownRows.size(), rows.size());
    std::size_t head = 0;
    while (head < common && shownRows[head].values.SameAs(rows[head]))
        ++head;
    std::size_t tail = 0;
    // The limit keeps the tail from counting rows already in the head. With A A shown and A given,
    // head is 1 and tail must stay 0, or the unsigned counts below would wrap round.
    while (tail < common - head &&
           shownRows[shownRows.size() - 1 - tail].values.SameAs(rows[rows.size() - 1 - tail]))
        ++tail;
    const std::size_t going = shownRows.size() - head - tail;
    std::vector<CRecordListModel::Row> added;
    added.reserve(rows.size() - head - tail);
    for (std::size_t i = head; i < rows.size() - tail; ++i)
        added.push_back({rows[i], false});
    m_model->rowsCarryValues = true;
    // As many rows as go come in (a changed employee that keeps its place): replaced where
    // they are.
    if (added.size() == going) {
        m_model->ReplaceRows(static_cast<int>(head), std::move(added));
    } else {
        // Removing comes first, so that the new rows can go in at the same position. Either call
        // does nothing when it has no rows to handle.
        m_model->RemoveRows(static_cast<int>(head), static_cast<int>(going));
        m_model->InsertRows(static_cast<int>(head), std::move(added));
    }
    // As after a fill, no row that stayed keeps a check mark.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        // Only rows that carry a mark are changed, so the view gets no signal for the others.
        if (m_model->rows[static_cast<std::size_t>(i)].checked)
            m_model->SetChecked(i, false);
    }
    // Without selectFirst the selection is left to the model's own changes, and the result only
    // tells whether any rows are shown.
    return selectFirst ? SelectAfterFill() : m_model->rowCount() > 0;
}

// With moved given, the rows are taken from there and the table supplies just the columns; with
// null they are copied from the table.
bool CRecordListView::FillRows(const CRecordTable& table, std::vector<CUnicodeStringArray>* moved) {
    if (!m_view)
        return false;
    // Has to be found out before FillColumns, which makes the names equal in any case.
    const bool sameStructure =
        m_model->dataNames == table.Columns() && m_model->shownNames == table.ShownColumns();
    if (!FillColumns(table))
        return false;
    // After a change of columns the old rows are already gone through Clear.
    if (sameStructure)
        m_model->RemoveRows(0, m_model->rowCount()); // only the rows are replaced
    std::vector<CRecordRow> rows;
    if (moved) {
        rows.reserve(moved->size());
        for (CUnicodeStringArray& values : *moved)
            rows.push_back(TakeOverRow(std::move(values)));
    } else {
        rows.reserve(static_cast<std::size_t>(table.GetRowCount()));
        for (int i = 0; i < table.GetRowCount(); ++i)
            rows.push_back(CopyOfRow(*table.RowAt(i)));
    }
    AppendRows(std::move(rows));
    return SelectAfterFill();
}

// Common end of the row-adding methods, which check for a view before they call it. Gives the
// index of the first new row, or -1 when there was nothing to add.
int CRecordListView::AppendRows(std::vector<CRecordRow>&& rows) {
    if (rows.empty())
        return -1;
    std::vector<CRecordListModel::Row> added;
    added.reserve(rows.size());
    for (CRecordRow& values : rows)
        added.push_back({std::move(values), false});
    const int first = m_model->rowCount();
    // Set before the rows go in, because GetDisplayText gives no text without it and the view may
    // ask as soon as the insertion is signalled.
    m_model->rowsCarryValues = true;
    m_model->AppendRows(std::move(added));
    return first;
}

int CRecordListView::AddRow(const CUnicodeStringArray& values) {
    if (!m_view)
        return -1;
    return AppendRows({CopyOfRow(values)});
}

int CRecordListView::AddRow(CUnicodeStringArray&& values) {
    if (!m_view)
        return -1;
    return AppendRows({TakeOverRow(std::move(values))});
}

// The array is shared and not copied, so whoever else holds it must leave its values alone.
int CRecordListView::AddRow(std::shared_ptr<const CUnicodeStringArray> values) {
    if (!m_view || !values)
        return -1;
    return AppendRows({CRecordRow(std::move(values))});
}

int CRecordListView::AddRows(std::vector<CUnicodeStringArray>&& rows) {
    if (!m_view)
        return -1;
    std::vector<CRecordRow> shared;
    shared.reserve(rows.size());
    for (CUnicodeStringArray& values : rows)
        shared.push_back(TakeOverRow(std::move(values)));
    // The moved arrays are left in no useful state, so the caller gets back an empty list.
    rows.clear();
    return AppendRows(std::move(shared));
}

// Empty rows are left out, so fewer rows may be added than were given, and a list of nothing but
// empty ones gives -1.
int CRecordListView::AddSharedRows(std::vector<CRecordRow> rows) {
    if (!m_view)
        return -1;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CRecordRow& row) { return !row; }),
               rows.end());
    return AppendRows(std::move(rows));
}

// The rows below move up by one, so row indexes held by the caller from before no longer fit.
bool CRecordListView::DeleteRow(int index) {
    if (!m_view || index < 0 || index >= m_model->rowCount())
        return false;
    m_model->RemoveRows(index, 1);
    NotifySelection();
    return true;
}

int CRecordListView::GetRowCount() const {
    return m_view ? m_model->rowCount() : 0;
}

bool CRecordListView::GetRow(int index, CUnicodeStringArray* values) const {
    if (!m_view || !values || index < 0 || index >= m_model->rowCount() ||
        !m_model->rowsCarryValues)
        return false;
    const auto& row = m_model->rows[static_cast<std::size_t>(index)];
    if (!row.values)
        return false;
    *values = row.values.ToArray();
    return true;
}

// The new values go into a fresh array and the row is pointed at it, so anyone still sharing the
// old row keeps the old values. The check mark stays, as it is not part of the values.
bool CRecordListView::SetRow(int index, const CUnicodeStringArray& values) {
    if (!m_view || index < 0 || index >= m_model->rowCount() || !m_model->rowsCarryValues)
        return false;
    auto& row = m_model->rows[static_cast<std::size_t>(index)];
    if (!row.values)
        return false;
    auto copy = std::make_shared<CUnicodeStringArray>();
    copy->Copy(values);
    row.values = CRecordRow(std::shared_ptr<const CUnicodeStringArray>(std::move(copy)));
    m_model->ChangedRow(index);
    return true;
}

// Does the same without copying; the given array is used up only once all the checks have passed.
bool CRecordListView::SetRow(int index, CUnicodeStringArray&& values) {
    if (!m_view || index < 0 || index >= m_model->rowCount() || !m_model->rowsCarryValues)
        return false;
    auto& row = m_model->rows[static_cast<std::size_t>(index)];
    if (!row.values)
        return false;
    values.KeepAnsiForm(); // as a copy passes every value through the code page
    row.values = TakeOverRow(std::move(values));
    m_model->ChangedRow(index);
    return true;
}

// Null also for a row that has no texts of its own, not only for a bad index; SharedRow serves
// those rows too. The pointer is borrowed from the row, so it should not be kept past a SetRow, a
// removal or a refill.
const CUnicodeStringArray* CRecordListView::RowAt(int index) const {
    if (!m_view || index < 0 || index >= m_model->rowCount() || !m_model->rowsCarryValues)
        return nullptr;
    return m_model->rows[static_cast<std::size_t>(index)].values.Texts();
}

CRecordRow CRecordListView::SharedRow(int index) const {
    if (!m_view || index < 0 || index >= m_model->rowCount() || !m_model->rowsCarryValues)
        return {};
    return m_model->rows[static_cast<std::size_t>(index)].values;
}

// The rows come in the order now shown, after any sort, and with the values of hidden columns. The
// table is cleared first, so after a failure it holds the rows up to the one that could not be
// added.
bool CRecordListView::GetAllRows(CRecordTable* table) const {
    if (!m_view || !table)
        return false;
    table->Clear();
    table->SetColumns(m_model->dataNames);
    table->SetShownColumns(&m_model->shownNames);
    for (const auto& row : m_model->rows) {
        if (!row.values || !AddToTable(row.values, table))
            return false;
    }
    return true;
}

bool CRecordListView::Clear() {
    // A list that is already empty is not reset again, which spares the view a needless signal.
    if (m_model->rowsCarryValues || !m_model->rows.empty() || !m_model->columns.empty())
        m_model->RemoveAllColumns();
    m_model->rowsCarryValues = false;
    m_model->dataNames.RemoveAll();
    m_model->shownNames.RemoveAll();
    // The model is emptied even without a view; only the result and the notification depend on
    // one.
    if (!m_view)
        return false;
    // A model reset drops the selection without a signal from the selection model, so the owner is
    // told here.
    NotifySelection();
    return true;
}

int CRecordListView::GetSelectedCount() const {
    if (!m_view || m_model->rowCount() == 0)
        return 0;
    return static_cast<int>(m_view->selectionModel()->selectedRows().size());
}

// The focused row is the current one and need not be selected; -1 means there is none.
int CRecordListView::GetFocusedIndex() const {
    if (!m_view || m_model->rowCount() == 0)
        return -1;
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool CRecordListView::IsSelected(int index) const {
    if (!m_view || index < 0 || index >= m_model->rowCount())
        return false;
    return m_view->selectionModel()->isRowSelected(index, {});
}

bool CRecordListView::GetSelectedRows(CRecordTable* table) const {
    if (!m_view || !table)
        return false;
    table->Clear();
    if (!table->SetColumns(m_model->dataNames) || !table->SetShownColumns(&m_model->shownNames))
        return false;
    // The selection model gives the rows in no promised order, so they are put into list order
    // before they are copied.
    QModelIndexList selected = m_view->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        const auto& row = m_model->rows[static_cast<std::size_t>(index.row())];
        if (!row.values || !AddToTable(row.values, table))
            return false;
    }
    return true;
}

// Index -1 removes the selection and succeeds. Any other index outside the list fails and leaves
// the selection alone.
bool CRecordListView::SelectRow(int index) {
    if (!m_view)
        return false;
    QItemSelectionModel* selection = m_view->selectionModel();
    if (index == -1) {
        selection->clearSelection();
        // Clearing the selection alone would leave the current row, and GetFocusedIndex would
        // still report it.
        selection->clearCurrentIndex();
        NotifySelection();
        return true;
    }
    if (index < 0 || index >= m_model->rowCount())
        return false;
    const QModelIndex cell = m_model->index(index, 0);
    selection->setCurrentIndex(cell,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(cell);
    NotifySelection();
    return true;
}

// Selects the first row whose value matches. An unknown column or a value not found removes the
// selection and gives false.
bool CRecordListView::SelectRowWhere(const char* column, const CUnicodeString& value) {
    if (!m_view)
        return false;
    // Column names are matched without regard to case, as everywhere in the program.
    const int dataIndex = column ? m_model->dataNames.FindNoCase(column) : -1;
    if (dataIndex >= 0) {
        // Prepared once from the value and used for every row, instead of being made again for
        // each comparison.
        const CRecordRow::Sought sought(value);
        for (int i = 0; i < m_model->rowCount(); ++i) {
            if (m_model->rows[static_cast<std::size_t>(i)].values.IsAt(dataIndex, sought))
                return SelectRow(i);
        }
    }
    SelectRow(-1);
    return false;
}

// The mark is kept with the row even when the list shows no check boxes.
bool CRecordListView::SetChecked(int index, bool mark) {
    if (!m_view || index < 0 || index >= m_model->rowCount())
        return false;
    m_model->SetChecked(index, mark);
    return true;
}

bool CRecordListView::IsChecked(int index) const {
    if (!m_view || index < 0 || index >= m_model->rowCount())
        return false;
    return m_model->rows[static_cast<std::size_t>(index)].checked;
}

// Stops at the first match, so further rows with the same value keep their marks. When nothing is
// found no mark changes, unlike the search in SelectRowWhere, which then drops the selection.
bool CRecordListView::CheckRowWhere(const char* column, const CUnicodeString& value, bool mark) {
    if (!m_view || !column)
        return false;
    const int dataIndex = m_model->dataNames.FindNoCase(column);
    if (dataIndex < 0)
        return false;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (m_model->rows[static_cast<std::size_t>(i)].values.IsAt(dataIndex, value))
            return SetChecked(i, mark);
    }
    return false;
}

// The result points to one text shared by all cells and holds only until the next call. Null means
// there is nothing to show, which includes a row with fewer values than the column's data index
// needs.
const CUnicodeString* CRecordListView::GetDisplayText(int displayIndex, int row) {
    if (!m_model->rowsCarryValues || row < 0 || row >= m_model->rowCount() || displayIndex < 0 ||
        displayIndex >= m_model->columnCount())
        return nullptr;
    const CRecordRow& values = m_model->rows[static_cast<std::size_t>(row)].values;
    const int dataIndex = GetDataIndex(displayIndex);
    if (!values || dataIndex < 0 || dataIndex >= values.GetCount())
        return nullptr;
    CUnicodeString& text = m_model->cellText;
    const std::u16string_view view = values.View(dataIndex, text);
    // View may already have built the value in this very string. Copying it then would be copying
    // the string onto itself.
    if (view.data() != text.View().data())
        text.SetString(view);
    return &text;
}

// Sorts row numbers instead of rows and lets the model move each row once at the end. Rows reading
// c, a, b give the order 1, 2, 0: the new first row is the old row 1.
bool CRecordListView::Sort(int displayIndex, const RowCompare& compare) {
    if (!m_view || !compare)
        return false;
    const int dataIndex = GetDataIndex(displayIndex);
    auto& rows = m_model->rows;
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The texts the compare function reads, each made once: a row's own, or for a row without
    // texts of its own (a recordset's) the clicked column's.
    std::vector<CUnicodeStringArray> keys(rows.size());
    std::vector<const CUnicodeStringArray*> texts(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        texts[i] = rows[i].values.Texts();
        if (!texts[i]) {
            keys[i] = SortKeyOf(rows[i].values, dataIndex);
            texts[i] = &keys[i];
        }
    }
    // Stable, so rows that compare equal keep their present order: sorting by one column and then
    // by another leaves the first order within equal values of the second.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(*texts[static_cast<std::size_t>(a)], *texts[static_cast<std::size_t>(b)],
                       dataIndex) < 0;
    });
    m_model->Reorder(order);
    return true;
}

// The state is updated before sorting, but it is not passed to compare. A compare function built
// on CompareRowsBy must therefore refer to this same object to see the new direction and modes.
// The direction turns at every call, also when a different column was clicked.
bool CRecordListView::SortByHeaderClick(int displayIndex, ListSortState& state,
                                        const RowCompare& compare) {
    state.direction = !state.direction;
    state.dateMode = IsDateColumn(displayIndex);
    state.numberMode = IsNumberColumn(displayIndex);
    return Sort(displayIndex, compare);
}

// Replaces the earlier handler; an empty function switches the reports off.
void CRecordListView::OnHeaderClick(std::function<void(int)> handler) {
    m_headerClick = std::move(handler);
}

void CRecordListView::OnSelectionChange(std::function<void()> handler) {
    m_selectionChange = std::move(handler);
}

void CRecordListView::OnDoubleClick(std::function<void()> handler) {
    // Assigned in place, since the event filter looks at this member by its address.
    m_doubleClick = std::move(handler);
}

// Reached both from the selection model's signal and from the methods here that change rows or
// selection, so a handler should read the current state and not count its calls.
void CRecordListView::NotifySelection() {
    if (m_selectionChange)
        m_selectionChange();
}

} // namespace velmora
