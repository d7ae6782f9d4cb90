#include "forms/list/GridPrintout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace lx742 {

QString gridPrintLine(const QStringList &cells, const std::vector<int> &widths) {
    QString line;
    for (qsizetype c = 0; c < cells.size() && c < qsizetype(widths.size()); ++c) {
        line += cells[c];
        const int missing = widths[size_t(c)] - int(cells[c].size());
        if (missing > 0)
            line += QString(2 * missing, QChar(' '));
    }
    return line;
}

void printGridLines(PrintCanvas &canvas, int rows, const std::function<QString(int row)> &lineOf) {
    const int h = std::max(1, canvas.lineHeight());
    // A page holds at least one line, however small the paper.
    const int perPage = std::max(1, canvas.pageHeight() / h);
    for (int i = 0; i < rows; ++i) {
        if (i > 0 && i % perPage == 0)
            canvas.newPage();
        canvas.drawLine(1, (i % perPage + 1) * h, lineOf(i));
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
    printGridLines(canvas, rows, [&](int row) {
        if (layout.blankRowWithoutValue && row > 0 && cell(row, 1).isEmpty())
            return QString();
        QStringList cells;
        for (int c = 0; c < int(layout.widths.size()); ++c)
            cells << cell(row, c);
        return gridPrintLine(cells, layout.widths);
    });
}

namespace {

// A printer's pages, written with a painter.
class PainterCanvas : public PrintCanvas {
public:
    PainterCanvas(QPrinter &printer, QPainter &painter) : printer_(printer), painter_(painter) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(8);
        painter_.setFont(font);
        // The measured text's height, and 14 pixels of a 400 dpi printer
        // between lines, in this printer's pixels: the lines then fit the
        // text on any printer.
        const QFontMetrics metrics(painter_.font(), &printer_);
        lineHeight_ = metrics.boundingRect("String Grid Printout").height() +
                      (14 * printer_.resolution() + 200) / 400;
    }
    int lineHeight() const override { return lineHeight_; }
    int pageHeight() const override { return painter_.viewport().height(); }
    void newPage() override { printer_.newPage(); }
    void drawLine(int x, int y, const QString &line) override {
        // y is the line's baseline, as the text of the line above ends there.
        painter_.drawText(x, y, line);
    }

private:
    QPrinter &printer_;
    QPainter &painter_;
    int lineHeight_ = 1;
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
