// The table model of the record lists: rows of texts, columns with a caption and a kind
// (text, date, number), a check box in the first column where the list has them.
#pragma once

#include "data/RecordRow.h"
#include "support/UnicodeString.h"
#include "support/UnicodeStringArray.h"

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

namespace velmora {

class CRecordListView;

// The model behind a CRecordListView: it holds the rows' values and answers each cell from
// them, its display texts through the view that owns it. A row's values are never changed
// where they are: setting a row gives it new ones.
class CRecordListModel : public QAbstractTableModel {
public:
    enum Kind { KindText = 0, KindDate = 1, KindNumber = 2 };

    struct Row {
        CRecordRow values; // shared with the view's callers; never changed in place
        bool checked = false;
    };
    struct Column {
        int dataIndex;
        QString caption;
        int kind = KindText;
    };

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override;

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !checkBoxes || !index.isValid() || index.column() != 0)
            return false;
        SetChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (checkBoxes && index.isValid() && index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return columns[static_cast<std::size_t>(section)].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(section));
        return {};
    }

    Qt::Alignment Alignment(int column) const {
        return columns[static_cast<std::size_t>(column)].kind == KindNumber
                   ? Qt::AlignRight | Qt::AlignVCenter
                   : Qt::AlignLeft | Qt::AlignVCenter;
    }

    void SetChecked(int row, bool mark) {
        rows[static_cast<std::size_t>(row)].checked = mark;
        const QModelIndex cell = index(row, 0);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    }

    void AppendRows(std::vector<Row>&& added) {
        if (added.empty())
            return;
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        for (Row& row : added)
            rows.push_back(std::move(row));
        endInsertRows();
    }

    // Puts `added` before the row at `first` (at the end for rowCount()).
    void InsertRows(int first, std::vector<Row>&& added) {
        if (added.empty())
            return;
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        rows.insert(rows.begin() + first, std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
        endInsertRows();
    }

    // Puts `replacing` in place of as many rows from `first` on: the view repaints those rows
    // only, without laying out every row again as a removal or an insertion makes it do.
    void ReplaceRows(int first, std::vector<Row>&& replacing) {
        if (replacing.empty())
            return;
        std::move(replacing.begin(), replacing.end(), rows.begin() + first);
        const int last = first + static_cast<int>(replacing.size()) - 1;
        if (columnCount() > 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }

    void AppendColumns(std::vector<Column>&& added) {
        if (added.empty())
            return;
        const int first = columnCount();
        beginInsertColumns({}, first, first + static_cast<int>(added.size()) - 1);
        for (Column& column : added)
            columns.push_back(std::move(column));
        endInsertColumns();
    }

    void RemoveRows(int first, int count) {
        if (count <= 0)
            return;
        beginRemoveRows({}, first, first + count - 1);
        rows.erase(rows.begin() + first, rows.begin() + first + count);
        endRemoveRows();
    }

    void RemoveAllColumns() {
        beginResetModel();
        rows.clear();
        columns.clear();
        endResetModel();
    }

    // Puts the rows in the given order (order[new] = old) and carries every persistent index,
    // and with it the selection and the focus, along with its row.
    void Reorder(const std::vector<int>& order) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newPosition(order.size());
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            newPosition[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
            sorted.push_back(std::move(rows[static_cast<std::size_t>(order[i])]));
        }
        rows = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before)
            after.append(index(newPosition[static_cast<std::size_t>(old.row())], old.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    void ChangedRow(int row) {
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    void ChangedAll() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    CRecordListView* owner = nullptr;
    std::vector<Row> rows;
    std::vector<Column> columns;
    CUnicodeStringArray dataNames;
    CUnicodeStringArray shownNames;
    bool rowsCarryValues = false;
    bool checkBoxes = false;
    CUnicodeString cellText;
};

} // namespace velmora
