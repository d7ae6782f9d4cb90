#pragma once

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRect;
class QWidget;
class TfrmGraph;

namespace lx742 {

class ProgramState;

// A graph's report: a page with the chart, its figures and its notes, then
// its noise figures with the settings kept for them. As a PDF file (written
// all or nothing; a failure is said with the file's name) or on the printer.
void exportReport(QWidget *parent, TfrmGraph &graph, const ProgramState &program);
void printReport(QWidget *parent, QPrinter &printer, TfrmGraph &graph, const ProgramState &program);

// The report page drawn on any paged device (a PDF file, a printer) within page.
void paintReport(QPainter &painter, const QRect &page, TfrmGraph &graph);
// The whole report on a paged device: that page, then the noise figures.
void paintReportPages(QPainter &painter, QPagedPaintDevice &device, TfrmGraph &graph,
                      const ProgramState &program);

} // namespace lx742
