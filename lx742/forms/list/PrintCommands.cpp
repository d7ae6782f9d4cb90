/*
 * Prints the active window on a single QPrinter that lives as long as this object and is also the
 * one handed to the print and setup dialogs. The window's type decides the route: lists and
 * capture windows hand their cells to the grid printout, a graph is drawn by its chart, and a
 * report is painted page by page.
 */
#include "forms/list/PrintCommands.h"

#include "chart/Chart.h"
#include "chart/ChartCustomizeDialog.h"
#include "forms/common/PrintDialogs.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphExport.h"
#include "forms/graph/Ugraph.h"
#include "forms/list/GridPrintout.h"
#include "forms/list/Ulist.h"
#include "forms/logger/Udatacapture.h"

#include <QPainter>
#include <QPrinter>

using namespace lx742;

PrintCommands::PrintCommands(Workspace &workspace)
    : workspace_(workspace), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Defined here because the header only declares QPrinter, and unique_ptr needs the full type to
// delete it.
PrintCommands::~PrintCommands() = default;

void PrintCommands::btnPrintClick(QWidget *active) {
    QWidget *parent = workspace_.dialogParent();
    if (auto *list = qobject_cast<TfrmList *>(active)) {
        if (askPrint(parent, *printer_))
            printGridOn(*printer_, GridPrintLayout::readingList(), list->gridRowCount(),
                        [list](int row, int column) { return list->gridCell(row, column); });
    } else if (auto *capture = qobject_cast<TfrmDataCapture *>(active)) {
        if (askPrint(parent, *printer_))
            printGridOn(*printer_, GridPrintLayout::capture(), capture->gridRowCount(),
                        [capture](int row, int column) { return capture->gridCell(row, column); });
    } else if (auto *graph = qobject_cast<TfrmGraph *>(active)) {
        // Only the colours are offered before printing: the rest of the
        // chart's look is the same on paper as on the screen.
        graph->chart().customize(parent, ChartCustomizeDialog::ColorsPage);
        if (askPrint(parent, *printer_))
            graph->chart().print(printer_.get());
    }
}

void PrintCommands::printReport(QWidget *active, const lx742::ProgramState &program) {
    auto *graph = qobject_cast<TfrmGraph *>(active);
    // The window is tested first, so no print dialog appears for anything but a graph.
    if (!graph || !askPrint(workspace_.dialogParent(), *printer_))
        return;
    QPainter painter;
    // If no job can be started, nothing is painted; otherwise the painter's destructor ends it.
    if (painter.begin(printer_.get()))
        paintReportPages(painter, *printer_, *graph, program);
}

void PrintCommands::PrinterSetup1Click() {
    askPrinterSetup(workspace_.dialogParent(), *printer_);
}
