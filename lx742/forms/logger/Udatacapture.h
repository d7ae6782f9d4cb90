#pragma once

#include "forms/common/Printable.h"
#include "forms/common/SavableWindow.h"
#include "forms/common/Workspace.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class ActivityBar;
class QMdiArea;
class QMdiSubWindow;
class QTableWidget;

namespace lx742 {
class Platform;
}

// The capture window: the readings stored with the meter's MEM key, as a
// recall brought them or a capture file held them. Column 0 numbers the rows;
// columns 1 to 5 hold value, date, time, weighting and response.
class TfrmDataCapture : public QWidget,
                        public WorkspaceWindow,
                        public Printable,
                        public SavableWindow {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 100; // below the header row

    explicit TfrmDataCapture(QWidget *parent = nullptr);

    // Row r (1-based, as the user counts them) gets the five cells.
    void setReadingRow(int row, const QStringList &cells);
    // The five cells of row r; empty texts for a row the grid does not have.
    QStringList readingRow(int row) const;
    // Empties columns 1 to 5 of rows 1 to 99.
    void clearReadings();
    // Rows 1 to lastRow in the form capture files keep.
    std::vector<QStringList> readingRows(int lastRow) const;
    // Fills the window from a capture file's rows: rows 1..n, numbered without
    // leading zeros; the grid grows for more rows than it has. The platform's
    // event pump keeps the program alive through a long file.
    void showFileRows(const std::vector<QStringList> &rows, lx742::Platform &platform);

    // Every row the grid has, the header row 0 included, and a cell's text
    // as the grid shows it.
    int gridRowCount() const;
    QString gridCell(int row, int column) const;

    // Puts the window into the MDI area, shown at a size that shows every
    // column; it is freed when closed.
    QMdiSubWindow *showIn(QMdiArea &area) override;
    // Prints as a plain text table; a row without value keeps its place.
    void print(QWidget *dialogParent, QPrinter &printer) override;
    // Saves the readings as a capture file.
    bool save(const SaveContext &context) override;

    // A bar over the table that moves while a recall fills it: the recall
    // takes seconds before the first reading comes.
    void showActivity(bool shown);
    void stepActivity(qint64 tickMs);

signals:
    // The window really closes; holders of a pointer to it drop it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QTableWidget *Grid1;
    ActivityBar *barActivity;

    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
};
