/*
 * Shows a table of readings in a grid that cannot be edited, and prints or saves it. The model
 * owns the table; the window reads it back through table(). Printing goes through gridRowCount and
 * gridCell, which put the column names in row 0 ahead of the readings, while saving works on the
 * table itself and counts only its readings.
 */
#include "forms/list/Ulist.h"

#include "forms/list/ReadingListModel.h"

#include "files/FileFilters.h"
#include "files/GridTextWriter.h"
#include "files/ReadingsGraph.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/GridPrintout.h"
#include "forms/common/PrintDialogs.h"
#include "forms/common/SubWindowAtSize.h"
#include "forms/common/TextSaving.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>

using lx742::ReadingTable;

TfrmList::TfrmList(QWidget *parent) : QWidget(parent) {
    setObjectName("frmList");
    model_ = new ReadingListModel(this);
    Grid1 = new QTableView(this);
    Grid1->setObjectName("Grid1");
    Grid1->setModel(model_);
    Grid1->verticalHeader()->hide();
    // Rows of one fixed height: the view then never measures a million rows.
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setDefaultSectionSize(18);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid1->horizontalHeader()->setDefaultSectionSize(64);
    Grid1->horizontalHeader()->setMinimumSectionSize(40);
    // Limits how many rows resizeColumnsToContents measures, which keeps setTable quick for a long
    // list.
    Grid1->horizontalHeader()->setResizeContentsPrecision(200);
    Grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wrapped text would not fit the fixed row height.
    Grid1->setWordWrap(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid1);
    resize(kDesignWidth, kDesignHeight);
}

void TfrmList::setTable(ReadingTable table) {
    // The table is moved on, not copied. It must be in the model before the columns are measured.
    model_->setTable(std::move(table));
    // Wide enough for the dates and times of the first rows; the view looks
    // at no more of them, however long the list.
    Grid1->resizeColumnsToContents();
}

const ReadingTable &TfrmList::table() const {
    return model_->table();
}

// One more than the model's rows, for the header: 3 readings give 4 rows.
int TfrmList::gridRowCount() const {
    return model_->rowCount() + 1;
}

QString TfrmList::gridCell(int row, int column) const {
    if (row == 0)
        return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // With the header in row 0, the grid's row number is already the table's own, so nothing is
    // added here as the model does for its rows.
    return model_->table().cell(row, column);
}

QMdiSubWindow *TfrmList::showIn(QMdiArea &area) {
    return addSubWindowAtSize(area, *this);
}

void TfrmList::print(QWidget *dialogParent, QPrinter &printer) {
    if (lx742::askPrint(dialogParent, printer))
        lx742::printGridOn(printer, lx742::GridPrintLayout::readingList(), gridRowCount(),
                           [this](int row, int column) { return gridCell(row, column); });
}

bool TfrmList::save(const SaveContext &context) {
    using namespace lx742;
    const Conventions &conventions = context.program.conventions();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.folder = context.program.userFilesFolder();
    r.filters = FileFilters::readingList(conventions.locale.decimalPoint().at(0));
    r.defaultSuffix = "TXT";
    const QString name = askFileName(context.dialogParent, r);
    // An empty name means that no file was chosen.
    if (name.isEmpty())
        return false;
    const ReadingTable &lines = table();
    // The separator depends on the chosen name, so it can only be settled after the dialog.
    const QChar separator = gridSeparatorFor(name, conventions);
    // The writer is called with the range of lines to save. The file joins the recent ones only
    // when something was saved.
    if (saveTextLines(context.dialogParent, context.platform, this, readingRows(lines), name,
                      [&](LineRange range, Progress *progress) {
                          return SaveGridText(lines, name, separator, range, progress);
                      }) != TextSaved::Nothing)
        addRecentFile(context.program.settings.recentFiles, name);
    return false;
}
