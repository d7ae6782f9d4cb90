#pragma once

#include "files/ReadingTable.h"

#include <QAbstractTableModel>

// A reading list's table as the grid shows it: one row per line read (one
// empty row while there is none), column 0 the line number, columns 1 to 6
// the fields; nothing can be edited. The cells are cut from the stored lines
// when the view asks for them, so a list of a million lines costs no more
// than its text.
class ReadingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReadingListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setTable(lx742::ReadingTable table);
    const lx742::ReadingTable &table() const { return table_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    lx742::ReadingTable table_;
};
