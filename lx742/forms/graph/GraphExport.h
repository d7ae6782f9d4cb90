#pragma once

class QPainter;
class QRect;
class QWidget;
class TfrmGraph;

namespace lx742 {

class ProgramState;

// A graph for reports: its chart as a PNG picture or a vector PDF at the
// window's size or one the user enters, and one PDF page with the chart, its
// figures and its notes. Files are written all or nothing; a failure is said
// with the file's name.
void exportPicture(QWidget *parent, TfrmGraph &graph, const ProgramState &program);
void exportReport(QWidget *parent, TfrmGraph &graph, const ProgramState &program);

// The report page drawn on any paged device (a PDF file, a printer) within page.
void paintReport(QPainter &painter, const QRect &page, TfrmGraph &graph);

} // namespace lx742
