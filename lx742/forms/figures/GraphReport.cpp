/*
 * Lays out a graph's report with a QPainter and sends it to a PDF file or a printer. Both routes
 * begin a painter on their device and pass it to paintReportPages, which draws the chart page,
 * starts a new page and lets paintNoiseFiguresPage go on from there. Positions are in the device's
 * own pixels, and spacing comes from font metrics, so the same layout serves any resolution.
 */
#include "forms/figures/GraphReport.h"

#include "files/FileFilters.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/PrintDialogs.h"
#include "forms/figures/GraphNoiseFigures.h"
#include "forms/figures/NoiseFiguresPage.h"
#include "forms/graph/GraphExport.h"
#include "forms/graph/Ugraph.h"
#include "session/ProgramState.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace lx742 {

void paintReport(QPainter &painter, const QRect &page, TfrmGraph &graph) {
    const TfrmGraph::ReportFigures figures = graph.reportFigures();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    // Measured after the 10 point font is set, because this height is the unit for all later
    // spacing.
    const int line = painter.fontMetrics().height();
    int y = page.top();

    QFont heading = font;
    heading.setPointSizeF(14);
    heading.setBold(true);
    painter.setFont(heading);
    const int headingHeight = painter.fontMetrics().height();
    painter.drawText(QRect(page.left(), y, page.width(), headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, graph.windowTitle());
    y += headingHeight + line / 2;
    painter.setFont(font);

    // The chart laid out at its size on the screen, then scaled to the
    // page's width: the same picture the window shows, sharp at any resolution.
    const QSize shown = graph.chartSize().isEmpty() ? QSize(1200, 600) : graph.chartSize();
    const double scale = double(page.width()) / shown.width();
    const int chartHeight = int(shown.height() * scale);
    // The save and restore confine the shift and scale to the chart; the text below is placed in
    // page coordinates again.
    painter.save();
    painter.translate(page.left(), y);
    painter.scale(scale, scale);
    graph.renderChart(painter, QRect(QPoint(0, 0), shown));
    painter.restore();
    y += chartHeight + line;

    // Figures in two columns of caption and value.
    const int captionWidth = page.width() / 4;
    // Captures y by reference, so each block starts where the one before it ended, half a line
    // lower. drawText at a point takes the baseline, hence the ascent added to the top of the row.
    const auto block = [&](const QString &title, const QList<QPair<QString, QString>> &rows) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(page.left(), y + painter.fontMetrics().ascent(), title);
        painter.setFont(font);
        y += line;
        for (const auto &row : rows) {
            painter.drawText(page.left(), y + painter.fontMetrics().ascent(), row.first);
            painter.drawText(page.left() + captionWidth, y + painter.fontMetrics().ascent(),
                             row.second);
            y += line;
        }
        y += line / 2;
    };
    block("Statistics", figures.statistics);
    block("Acoustic figures", figures.acoustic);
    block("Line cursors", figures.cursors);
    if (!figures.notes.isEmpty()) {
        QList<QPair<QString, QString>> notes;
        for (const QString &note : figures.notes) {
            // A page holds what fits; the rest of a long list is left out.
            if (y + 2 * line > page.bottom())
                break;
            notes << QPair<QString, QString>{QStringLiteral("•"), note};
        }
        block("Notes", notes);
    }
}

void paintReportPages(QPainter &painter, QPagedPaintDevice &device, TfrmGraph &graph,
                      const ProgramState &program) {
    // The viewport is in device pixels and depends on the page size, margins and resolution, so
    // those must be set before the painter begins.
    const QRect page = painter.viewport();
    paintReport(painter, page, graph);
    const auto newPage = [&device] { device.newPage(); };
    newPage();
    paintNoiseFiguresPage(painter, page, graph.windowTitle(),
                          graphNoiseFigures(graph, program.settings.noiseFigures),
                          program.conventions(), newPage);
}

void exportReport(QWidget *parent, TfrmGraph &graph, const ProgramState &program) {
    const QString name = askFileName(parent, saveRequest(program, FileFilters::report(), "PDF"));
    if (name.isEmpty())
        return;
    // Everything is drawn into the staged name, and the returned bool tells writeThrough whether
    // the drawing succeeded. The writer is declared before the painter so that it outlives it.
    writeThrough(parent, name, [&](const QString &staged) {
        QPdfWriter writer(staged);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // With A4 less 15 mm on either side, 180 mm at 300 dots per inch makes the page about 2126
        // pixels wide.
        writer.setResolution(300);
        writer.setTitle(graph.windowTitle());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        paintReportPages(painter, writer, graph, program);
        // Ended here rather than in the destructor, so that a failure to finish the document
        // reaches writeThrough.
        return painter.end();
    });
}

void printReport(QWidget *parent, QPrinter &printer, TfrmGraph &graph,
                 const ProgramState &program) {
    if (!askPrint(parent, printer))
        return;
    // Its destructor ends the print job when the function returns.
    QPainter painter;
    if (painter.begin(&printer))
        paintReportPages(painter, printer, graph, program);
}

} // namespace lx742
