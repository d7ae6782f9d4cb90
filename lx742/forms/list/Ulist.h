#pragma once

#include "files/ReadingTable.h"
#include "forms/common/Printable.h"
#include "forms/common/SavableWindow.h"
#include "forms/common/Workspace.h"

#include <QWidget>

class QTableView;
class ReadingListModel;

// The reading list: the lines of a text file as a table, one reading per row.
// It can be saved again, printed, or drawn as a graph.
class TfrmList : public QWidget, public WorkspaceWindow, public Printable, public SavableWindow {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 405;
    static constexpr int kDesignHeight = 460;

    explicit TfrmList(QWidget *parent = nullptr);

    // The lines the list shows.
    void setTable(lx742::ReadingTable table);
    const lx742::ReadingTable &table() const;

    // Every row the grid has, the header row 0 included.
    int gridRowCount() const;
    // A cell's text as the grid shows it; row 0 is the header.
    QString gridCell(int row, int column) const;

    QMdiSubWindow *showIn(QMdiArea &area) override;
    // Prints as a plain text table.
    void print(QWidget *dialogParent, QPrinter &printer) override;
    // Saves the lines as tab- or comma-separated text.
    bool save(const SaveContext &context) override;

private:
    QTableView *Grid1;
    ReadingListModel *model_;
};
