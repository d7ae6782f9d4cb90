/*
 * Lays a table out as lines of fixed-pitch text and draws them page by page. printGridOn() opens
 * the print job and wraps printer and painter in a PainterCanvas; printGrid() applies the layout's
 * blank-row rule, gridColumnStarts() measures the cells and printGridLines() places them.
 * Measuring and drawing each ask the cell function anew, so it must give the same text for a cell
 * throughout a printout.
 */
#include "forms/common/GridPrintout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace lx742 {

std::vector<int> gridColumnStarts(const std::vector<int> &widths, int rows,
                                  const std::function<QString(int row, int column)> &cell) {
    std::vector<int> starts;
    int x = 0;
    for (int c = 0; c < int(widths.size()); ++c) {
        starts.push_back(x);
        // The widest cell is sought over the rows of all pages, header included, so the columns
        // line up from page to page. With widths {10, 10, 17} and a 12-character cell in the first
        // column, the starts are 0, 13 and 24.
        int width = widths[size_t(c)];
        for (int row = 0; row < rows; ++row)
            width = std::max(width, int(cell(row, c).size()));
        x += width + 1;
    }
    return starts;
}

void printGridLines(PrintCanvas &canvas, int rows, const std::vector<int> &columnStarts,
                    const std::function<QStringList(int row)> &cellsOf) {
    // At least 1, as the page height is divided by it below.
    const int h = std::max(1, canvas.lineHeight());
    const int w = canvas.characterWidth();
    // A page holds at least one line, however small the paper.
    const int perPage = std::max(1, canvas.pageHeight() / h);
    for (int i = 0; i < rows; ++i) {
        if (i > 0 && i % perPage == 0)
            canvas.newPage();
        // With three lines to a page, rows 0 to 2 stand at h, 2h and 3h, and row 3 opens the next
        // page at h again.
        const int y = (i % perPage + 1) * h;
        const QStringList cells = cellsOf(i);
        for (qsizetype c = 0; c < cells.size() && c < qsizetype(columnStarts.size()); ++c)
            if (!cells[c].isEmpty())
                canvas.drawText(1 + columnStarts[size_t(c)] * w, y, cells[c]);
    }
}

GridPrintLayout GridPrintLayout::readingList() {
    return {{10, 10, 17, 10, 10, 10}, false};
}

GridPrintLayout GridPrintLayout::capture() {
    return {{10, 10, 17, 17, 10, 10}, true};
}

void printGrid(PrintCanvas &canvas, const GridPrintLayout &layout, int rows,
               const std::function<QString(int row, int column)> &cell) {
    // The header, row 0, is printed even when its column 1 is empty.
    const auto printed = [&](int row) {
        return !(layout.blankRowWithoutValue && row > 0 && cell(row, 1).isEmpty());
    };
    // Used for measuring as well as drawing, so the cells of a blanked row do not widen a column.
    const auto shown = [&](int row, int column) {
        return printed(row) ? cell(row, column) : QString();
    };
    printGridLines(canvas, rows, gridColumnStarts(layout.widths, rows, shown), [&](int row) {
        QStringList cells;
        for (int c = 0; c < int(layout.widths.size()); ++c)
            cells << shown(row, c);
        return cells;
    });
}

namespace {

// A printer's pages, written with a painter.
class PainterCanvas : public PrintCanvas {
public:
    // The painter must already be active on the printer: a later begin() would reset the font set
    // here.
    PainterCanvas(QPrinter &printer, QPainter &painter) : printer_(printer), painter_(painter) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(8);
        painter_.setFont(font);
        // The measured text's height, and 14 pixels of a 400 dpi printer
        // between lines, in this printer's pixels: the lines then fit the
        // text on any printer.
        const QFontMetrics metrics(painter_.font(), &printer_);
        // Adding 200 before dividing by 400 rounds to the nearest pixel: at 300 dpi, 4400 / 400
        // gives 11 for 10.5.
        lineHeight_ = metrics.boundingRect("String Grid Printout").height() +
                      (14 * printer_.resolution() + 200) / 400;
        characterWidth_ = std::max(1, metrics.horizontalAdvance(QChar('0')));
    }
    int lineHeight() const override { return lineHeight_; }
    int pageHeight() const override { return painter_.viewport().height(); }
    int characterWidth() const override { return characterWidth_; }
    void newPage() override { printer_.newPage(); }
    void drawText(int x, int y, const QString &text) override {
        // y is the line's baseline, as the text of the line above ends there.
        painter_.drawText(x, y, text);
    }

private:
    QPrinter &printer_;
    QPainter &painter_;
    int lineHeight_ = 1;
    int characterWidth_ = 1;
};

} // namespace

bool printGridOn(QPrinter &printer, const GridPrintLayout &layout, int rows,
                 const std::function<QString(int row, int column)> &cell) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PainterCanvas canvas(printer, painter);
    printGrid(canvas, layout, rows, cell);
    painter.end();
    return true;
}

} // namespace lx742
