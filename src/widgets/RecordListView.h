// The list of every list window: a QTreeView in report form, bound to rows of text. Each row
// carries all values of a record (also of columns that are not shown); the view asks for a
// cell's text when it draws it, and the list answers from the row's values, so no text is
// copied into the view. Rows handed over by move (or shared) are read where they are, never
// copied; a row is never changed in place, so a shared row stays as its giver made it. Columns come
// from a record table, each with a sort kind; a header click sorts with the compare function of the
// window that owns the list.
#pragma once

#include "data/RecordRow.h"
#include "data/RecordTable.h"
#include "support/UnicodeStringArray.h"

#include <QColor>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

class CRecordListModel;
class CCellTextMeter;

// Style bits a window may add to its list (AddExtendedStyle).
namespace lvs {
inline constexpr unsigned GridLines = 0x01;
inline constexpr unsigned CheckBoxes = 0x04;
inline constexpr unsigned FullRowSelect = 0x20;
} // namespace lvs

// The colours of every list: white text on red 58, green 110, blue 165.
QColor ListTextColor();
QColor ListBackgroundColor();

// A window's compare function for its rows: < 0 when `a` comes first, 0 when equal. The third
// argument is the data index of the clicked column, the only value it reads: a row without
// texts of its own (a recordset's) is handed over with that column's text alone.
using RowCompare =
    std::function<int(const CUnicodeStringArray& a, const CUnicodeStringArray& b, int dataIndex)>;

// What each kind of list window keeps for its compare function for the whole run: a direction
// flag (set: ascending) and the kind of the clicked column.
struct ListSortState {
    bool direction = true;
    bool dateMode = false;
    bool numberMode = false;
};

// The compare function of list windows: dates by day number (a text that is no valid date
// counts as before every date), numbers by their leading whole number, other texts without
// regard to case in the user's locale; the direction flag decides the order.
int CompareRowsBy(const ListSortState& state, const CUnicodeStringArray& a,
                  const CUnicodeStringArray& b, int dataIndex);
// Text comparison without regard to case in the user's locale (< 0, 0, > 0).
int CompareTextNoCase(const CUnicodeString& a, const CUnicodeString& b);

class CRecordListView {
public:
    CRecordListView();
    ~CRecordListView();
    CRecordListView(const CRecordListView&) = delete;
    CRecordListView& operator=(const CRecordListView&) = delete;

    // Binding and look.
    bool Attach(QTreeView* control);
    bool IsBound() const { return !m_view.isNull(); }
    QTreeView* GetControl() const { return m_view.data(); }
    bool SetColors(const QColor& text, const QColor& background);
    bool AddExtendedStyle(unsigned bits);
    bool SetRedraw(bool on);
    bool AutoSizeColumns(bool fitHeader = true);
    // What AutoSizeColumns is made of, for widths measured over other rows than the list's:
    // the width a cell's text takes (without the cell's room around it), and each shown
    // column's width set from the widest text width given for it.
    int CellTextWidth(std::u16string_view text) const;
    bool SetColumnTextWidths(const std::vector<int>& textWidths, bool fitHeader = true);

    // Columns. Display index: position in the view; data index: position among the data names.
    bool InsertColumns(const CUnicodeStringArray& names, const CUnicodeStringArray* shown);
    bool GetColumnNames(CUnicodeStringArray* names, CUnicodeStringArray* shown = nullptr) const;
    int GetColumnCount() const; // displayed columns
    int GetDataIndex(int displayIndex) const;
    bool SetDateColumn(int displayIndex);
    bool SetNumberColumn(int displayIndex);
    bool IsDateColumn(int displayIndex) const;
    bool IsNumberColumn(int displayIndex) const;
    bool SetColumnCaption(int displayIndex, const CUnicodeString& text);

    // Rows.
    bool Fill(const CRecordTable& table);
    int AddRow(const CUnicodeStringArray& values);
    bool DeleteRow(int index);
    int GetRowCount() const;
    bool GetRow(int index, CUnicodeStringArray* values) const;
    bool SetRow(int index, const CUnicodeStringArray& values);
    bool GetAllRows(CRecordTable* table) const;
    bool Clear();

    // Rows handed over instead of copied. Fill and AddRow take the values over; AddRows
    // appends many rows at once (the index of the first, or -1); the shared forms keep the
    // caller's values, which nobody changes afterwards (rows of a recordset among them, read
    // where the recordset keeps them).
    bool Fill(CRecordTable&& table);
    int AddRow(CUnicodeStringArray&& values);
    int AddRow(std::shared_ptr<const CUnicodeStringArray> values);
    int AddRows(std::vector<CUnicodeStringArray>&& rows);
    int AddSharedRows(std::vector<CRecordRow> rows);
    bool SetRow(int index, CUnicodeStringArray&& values);
    // Fill with the table's columns and these rows instead of the table's (as Fill followed by
    // AddSharedRows). Rows the list shows already (the very same values) stay where they are:
    // showing the rows again after one of them changed costs that row, not the whole list.
    bool FillShared(const CRecordTable& columns, std::vector<CRecordRow> rows);
    // The same from rows the caller keeps (only those that come in are copied); with
    // `selectFirst` false the selection is left to the caller, who sets it next.
    bool FillShared(const CRecordTable& columns, const std::vector<CRecordRow>& rows,
                    bool selectFirst);
    // The row's own texts without a copy; null where GetRow fails and for a row of a
    // recordset, which has no texts of its own (GetRow makes them). Valid until the row is
    // set, deleted or the list cleared; SharedRow keeps the row's values alive beyond that.
    const CUnicodeStringArray* RowAt(int index) const;
    CRecordRow SharedRow(int index) const;

    // Selection and check marks.
    int GetSelectedCount() const;
    int GetFocusedIndex() const;
    bool IsSelected(int index) const;
    bool GetSelectedRows(CRecordTable* table) const;
    bool SelectRow(int index);
    bool SelectRowWhere(const char* column, const CUnicodeString& value);
    bool SetChecked(int index, bool mark);
    bool IsChecked(int index) const;
    bool CheckRowWhere(const char* column, const CUnicodeString& value, bool mark);

    // Display and sort.
    const CUnicodeString* GetDisplayText(int displayIndex, int row);
    bool Sort(int displayIndex, const RowCompare& compare);
    // The header-click routine of every list window: invert the window's direction flag, take
    // the clicked column's kind into its state, sort with its compare function.
    bool SortByHeaderClick(int displayIndex, ListSortState& state, const RowCompare& compare);

    // Notifications to the owning window.
    void OnHeaderClick(std::function<void(int displayIndex)> handler);
    void OnSelectionChange(std::function<void()> handler);
    // A double click anywhere in the list, also below the last row.
    void OnDoubleClick(std::function<void()> handler);

private:
    void NotifySelection();
    bool FillRows(const CRecordTable& table, std::vector<CUnicodeStringArray>* moved);
    // Columns as a fill with `table` makes them; false when the table has none.
    bool FillColumns(const CRecordTable& table);
    // The first row current and selected after a fill (nothing for none); tells the owner.
    bool SelectAfterFill();
    int AppendRows(std::vector<CRecordRow>&& rows);

    QPointer<QTreeView> m_view;
    std::unique_ptr<CRecordListModel> m_model;
    std::unique_ptr<QObject> m_eventFilter;
    std::function<void(int)> m_headerClick;
    std::function<void()> m_selectionChange;
    std::function<void()> m_doubleClick;
    mutable std::unique_ptr<CCellTextMeter> m_meter; // for the view's font, made when needed
};

// The widths a list's shown columns need over a set of rows of which the list may show only
// some (the main list shows the employees found, its columns fit every employee). Each column
// keeps its widest text width and how many rows have it, so a row that comes or goes costs
// the measuring of that row; only a column whose last widest row went is measured again over
// every row.
class CColumnWidths {
public:
    using Rows = std::vector<CRecordRow>;

    // Forgets every width: the next Fit measures every row.
    void Clear() { m_columns.clear(); }
    // A row that has joined or left the rows that Fit is given.
    void Add(const CRecordListView& list, const CRecordRow& row);
    void Remove(const CRecordListView& list, const CRecordRow& row);
    // Sets the list's columns to the widest texts of `rows`, measuring only the columns whose
    // widest text is not known (all of them after Clear or when the list's columns changed).
    bool Fit(CRecordListView& list, const Rows& rows, bool fitHeader = true);

private:
    struct Column {
        int dataIndex = -1;
        int widest = 0; // text width
        int rowsAtWidest = 0;
        bool known = false;
        // A row's text width in this column.
        void Take(int width) {
            if (width > widest) {
                widest = width;
                rowsAtWidest = 1;
            } else if (width == widest) {
                ++rowsAtWidest;
            }
        }
    };
    static int WidthOf(const CRecordListView& list, const CRecordRow& row, int dataIndex);

    std::vector<Column> m_columns;
};

} // namespace velmora
