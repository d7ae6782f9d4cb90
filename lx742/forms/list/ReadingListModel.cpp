/*
 * Answers the view's questions straight from one stored table, which setTable replaces as a whole
 * between the reset calls, so that views drop their old indexes.
 */
#include "forms/list/ReadingListModel.h"

#include "files/ReadingsGraph.h"

using lx742::ReadingTable;

void ReadingListModel::setTable(ReadingTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ReadingListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : lx742::readingRows(table_);
}

int ReadingListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ReadingTable::kColumns;
}

QVariant ReadingListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // The table counts its lines from 1, so view row 0 is table row 1.
    return table_.cell(index.row() + 1, index.column());
}

QVariant ReadingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char *const names[] = {"No", "Date", "Time", "Value"};
    return section >= 0 && section < 4 ? QString(names[section]) : QString();
}

Qt::ItemFlags ReadingListModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
