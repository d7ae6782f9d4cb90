/*
 * Shows captured readings in a grid with a fixed number column, and prints or saves them. Callers
 * count rows from 1, with row 0 as the header, while the table widget counts from 0 without it;
 * setCell() and cell() do the conversion. Readings arrive row by row from a recall or all together
 * from a file, and both ways end in setReadingRow().
 */
#include "forms/logger/Udatacapture.h"

#include "files/CaptureFile.h"
#include "files/FileFilters.h"
#include "forms/common/ActivityBar.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/GridPrintout.h"
#include "forms/common/Messages.h"
#include "forms/common/PrintDialogs.h"
#include "forms/common/SubWindowAtSize.h"
#include "link/Platform.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmDataCapture::TfrmDataCapture(QWidget *parent) : QWidget(parent) {
    setObjectName("frmDataCapture");
    setWindowTitle("Data Capture");
    Grid1 = new QTableWidget(kRows, kColumns, this);
    Grid1->setObjectName("Grid1");
    Grid1->setHorizontalHeaderLabels({"No", "Value", "Date", "Time", "Wei.", "F/S"});
    Grid1->verticalHeader()->hide();
    Grid1->setShowGrid(true);
    Grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[kColumns] = {64, 81, 94, 90, 64, 64};
    for (int c = 0; c < kColumns; ++c)
        Grid1->setColumnWidth(c, widths[c]);
    for (int r = 1; r <= kRows; ++r) {
        // Creates the item that the next lines change, so it has to come first. Numbers are padded
        // here: "01", "02".
        setCell(r, 0, QString("%1").arg(r, 2, 10, QChar('0')));
        // The number column is fixed: it cannot be selected like the readings.
        Grid1->item(r - 1, 0)->setFlags(Qt::ItemIsEnabled);
        Grid1->item(r - 1, 0)->setBackground(palette().button());
    }
    barActivity = new ActivityBar(this);
    barActivity->setObjectName("barActivity");
    barActivity->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barActivity);
    layout->addWidget(Grid1);
    // Wide enough to show all columns beside the scroll bar: the widths above add up to 457
    // pixels.
    resize(Grid1->horizontalHeader()->length() + Grid1->verticalScrollBar()->sizeHint().width() + 4,
           420);
}

// The bar starts from zero each time it is shown.
void TfrmDataCapture::showActivity(bool shown) {
    barActivity->setValue(0);
    barActivity->setVisible(shown);
}

void TfrmDataCapture::stepActivity(qint64 tickMs) {
    barActivity->step(tickMs);
}

QMdiSubWindow *TfrmDataCapture::showIn(QMdiArea &area) {
    return addSubWindowAtSize(area, *this);
}

// An existing item only gets new text, which keeps its flags and background. A missing one is
// created, and the table takes ownership of it.
void TfrmDataCapture::setCell(int row, int column, const QString &text) {
    if (QTableWidgetItem *item = Grid1->item(row - 1, column))
        item->setText(text);
    else
        Grid1->setItem(row - 1, column, new QTableWidgetItem(text));
}

// A row outside the grid and a cell that was never filled both give an empty string.
QString TfrmDataCapture::cell(int row, int column) const {
    const QTableWidgetItem *item =
        row >= 1 && row <= Grid1->rowCount() ? Grid1->item(row - 1, column) : nullptr;
    return item ? item->text() : QString();
}

// One more than the widget's own count, for the header that gridCell() delivers as row 0.
int TfrmDataCapture::gridRowCount() const {
    return Grid1->rowCount() + 1;
}

QString TfrmDataCapture::gridCell(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem *header = Grid1->horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    return cell(row, column);
}

void TfrmDataCapture::setReadingRow(int row, const QStringList &cells) {
    if (row < 1 || row > Grid1->rowCount())
        return;
    // The first text goes to column 1, as column 0 holds the number. Missing texts blank their
    // cells and surplus ones are dropped: two texts fill columns 1 and 2 and empty the rest.
    for (int c = 1; c < kColumns; ++c)
        setCell(row, c, c - 1 < cells.size() ? cells[c - 1] : QString());
}

QStringList TfrmDataCapture::readingRow(int row) const {
    QStringList cells;
    for (int c = 1; c < kColumns; ++c)
        cells << cell(row, c);
    return cells;
}

// Empties the reading cells of at most 99 rows; the row numbers stay, and cells without an item
// are skipped.
void TfrmDataCapture::clearReadings() {
    for (int r = 1; r <= 99 && r <= Grid1->rowCount(); ++r)
        for (int c = 1; c < kColumns; ++c)
            if (QTableWidgetItem *item = Grid1->item(r - 1, c))
                item->setText(QString());
}

// Returns exactly lastRow entries: a row beyond the grid comes back as blank cells.
std::vector<QStringList> TfrmDataCapture::readingRows(int lastRow) const {
    std::vector<QStringList> rows;
    for (int r = 1; r <= lastRow; ++r)
        rows.push_back(readingRow(r));
    return rows;
}

void TfrmDataCapture::showFileRows(const std::vector<QStringList> &rows,
                                   lx742::Platform &platform) {
    // Painting is off while the rows go in, since events run between them and would otherwise
    // repaint the grid again and again.
    Grid1->setUpdatesEnabled(false);
    int n = 0;
    for (const QStringList &cells : rows) {
        ++n;
        platform.processEvents();
        // The grid grows when the file is longer and never shrinks here. A new row needs its
        // number item before it can get the same fixed look as the others.
        if (Grid1->rowCount() < n) {
            Grid1->setRowCount(n);
            setCell(n, 0, QString());
            Grid1->item(n - 1, 0)->setFlags(Qt::ItemIsEnabled);
            Grid1->item(n - 1, 0)->setBackground(palette().button());
        }
        // Numbers are written without padding, so the row that began as "05" now reads "5".
        setCell(n, 0, QString::number(n));
        setReadingRow(n, cells);
    }
    Grid1->setUpdatesEnabled(true);
    Grid1->viewport()->update();
}

void TfrmDataCapture::closeEvent(QCloseEvent *event) {
    event->accept();
    emit closed();
}

// The printout takes its cells through gridCell(), so the header is printed as row 0. Nothing is
// printed when the dialog is declined.
void TfrmDataCapture::print(QWidget *dialogParent, QPrinter &printer) {
    if (lx742::askPrint(dialogParent, printer))
        lx742::printGridOn(printer, lx742::GridPrintLayout::capture(), gridRowCount(),
                           [this](int row, int column) { return gridCell(row, column); });
}

// Returns false on every path; a written file shows in the list of recent files, a failed one in a
// message.
bool TfrmDataCapture::save(const SaveContext &context) {
    using namespace lx742;
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.folder = context.program.userFilesFolder();
    r.filters = FileFilters::captureSave();
    r.defaultSuffix = "CAP";
    const QString name = askFileName(context.dialogParent, r);
    if (name.isEmpty())
        return false;
    // The file gets a fixed number of rows, whatever the grid holds; readingRows() fills up with
    // blanks.
    const SaveError error = CaptureFile::save(name, readingRows(CaptureFile::kLines));
    if (error != SaveError::None)
        showMessage(context.dialogParent, cannotSaveText(name, error));
    else
        addRecentFile(context.program.settings.recentFiles, name);
    return false;
}
