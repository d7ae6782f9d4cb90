#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPrinter;

namespace lx742 {

// A grid printed as plain text: one line per grid row, each cell padded to
// its column's width with two spaces for every missing character (a cell as
// wide or wider gets none and is not cut).
QString gridPrintLine(const QStringList &cells, const std::vector<int> &widths);

// Where the lines of a printout go: a printer's pages, or a recorder in tests.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;
    // The distance between two lines, in the device's pixels.
    virtual int lineHeight() const = 0;
    // The printable height of a page, in the device's pixels.
    virtual int pageHeight() const = 0;
    virtual void newPage() = 0;
    virtual void drawLine(int x, int y, const QString &line) = 0;
};

// Prints rows 0 (the header) to rows - 1: P = the lines a page holds; row i
// at x 1, y ((i mod P) + 1) times the line height, a new page before each
// row i > 0 with i mod P = 0.
void printGridLines(PrintCanvas &canvas, int rows, const std::function<QString(int row)> &lineOf);

// The grid printouts of the two table windows: their columns, widths, and
// rows. The reading list prints columns 0 to 5 (the last is never printed),
// the time column 17 characters wide and the others 10; the capture window
// prints all six, date and time 17 wide, and a row without value as an empty
// line that keeps its place.
struct GridPrintLayout {
    std::vector<int> widths;
    bool blankRowWithoutValue = false;

    static GridPrintLayout readingList();
    static GridPrintLayout capture();
};
void printGrid(PrintCanvas &canvas, const GridPrintLayout &layout, int rows,
               const std::function<QString(int row, int column)> &cell);

// Prints on printer in the system's fixed-pitch font at 8 points; the lines
// stand as far apart as the text is high, and a little more. False when no
// print job could be started.
bool printGridOn(QPrinter &printer, const GridPrintLayout &layout, int rows,
                 const std::function<QString(int row, int column)> &cell);

} // namespace lx742
