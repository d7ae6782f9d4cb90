/*
 * Lists a graph's annotations and lets the user pick a run of them to delete. The dialog erases
 * nothing itself: the caller fills it through setRows, runs it, and on acceptance reads the chosen
 * positions from selectedRows.
 */
#include "forms/graph/Udelanno.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

TfrmDelAnno::TfrmDelAnno(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName("frmDelAnno");
    setWindowTitle("Erase Annotation");
    setFixedSize(462, 387);

    StringGrid1 = new QTableWidget(0, 3, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(0, 0, 462, 297);
    StringGrid1->setHorizontalHeaderLabels({"NO", "Time", "Contents"});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {50, 120, 200};
    for (int c = 0; c < 3; ++c)
        StringGrid1->setColumnWidth(c, widths[c]);

    BitBtn1 = new QPushButton("Delete", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(120, 330, 90, 30);
    // Stays disabled until setRows brings at least one row.
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(250, 330, 90, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The table owns its items and deletes the old ones when they are replaced, so it can be filled
// again. The first column counts from 1.
void TfrmDelAnno::setRows(const QList<Row> &rows) {
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        StringGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        StringGrid1->setItem(r, 1, new QTableWidgetItem(rows[r].time));
        StringGrid1->setItem(r, 2, new QTableWidgetItem(rows[r].contents));
    }
    BitBtn1->setEnabled(!rows.isEmpty());
}

// Gives positions in the list passed to setRows, counted from 0: the rows numbered 3 and 4 return
// 2 and 3. The list is empty when nothing is selected, which Delete does not prevent.
QList<int> TfrmDelAnno::selectedRows() const {
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    if (ranges.isEmpty())
        return {};
    int first = ranges.first().topRow();
    int last = ranges.first().bottomRow();
    // Joins the ranges into one span from the topmost to the lowest row, so the result is
    // ascending and without duplicates.
    for (const QTableWidgetSelectionRange &range : ranges) {
        first = std::min(first, range.topRow());
        last = std::max(last, range.bottomRow());
    }
    QList<int> rows;
    for (int r = first; r <= last; ++r)
        rows << r;
    return rows;
}
