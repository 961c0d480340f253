/*
 * Answers what a view asks about one cell: the display text through the owning list view, the
 * alignment from the column's kind and the check mark from the row itself.
 */
#include "RecordListModel.h"

#include "RecordListView.h"
#include "platform/qt/QtText.h"

namespace velmora {

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // The pointer leads to a text shared by all cells, so it is converted before another is
        // asked for.
        const CUnicodeString* text = owner->GetDisplayText(index.column(), index.row());
        return text ? ToQString(*text) : QString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Alignment(index.column()));
    case Qt::CheckStateRole:
        if (checkBoxes && index.column() == 0)
            return rows[static_cast<std::size_t>(index.row())].checked ? Qt::Checked
                                                                       : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

} // namespace velmora
