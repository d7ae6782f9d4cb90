#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPrinter;

namespace lx742 {

// Where the text of a printout goes: a printer's pages, or a recorder in tests.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;
    // The distance between two lines, in the device's pixels.
    virtual int lineHeight() const = 0;
    // The printable height of a page, in the device's pixels.
    virtual int pageHeight() const = 0;
    // The width of one character of the fixed-pitch font, in the device's pixels.
    virtual int characterWidth() const = 0;
    virtual void newPage() = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
};

// Where each column starts, in characters from the left edge: a column is as
// wide as its layout width or its widest cell, whichever is more, and one
// space stands between two columns, so a full cell never runs into the next.
std::vector<int> gridColumnStarts(const std::vector<int> &widths, int rows,
                                  const std::function<QString(int row, int column)> &cell);

// Prints rows 0 (the header) to rows - 1: P = the lines a page holds; row i
// at y ((i mod P) + 1) times the line height, a new page before each row
// i > 0 with i mod P = 0. Each cell of a row is drawn at its column's start,
// 1 pixel in from the edge; an empty row draws nothing but keeps its place.
void printGridLines(PrintCanvas &canvas, int rows, const std::vector<int> &columnStarts,
                    const std::function<QStringList(int row)> &cellsOf);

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
