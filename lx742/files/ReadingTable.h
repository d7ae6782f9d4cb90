#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

namespace lx742 {

// The lines of a text file as a reading list holds them: data row r
// (1-based) is line r of the file. Only the lines are kept, in one buffer;
// a cell is cut out of its line when it is asked for, by the line splitting
// rule, so a file of a million lines costs little more than its text.
class ReadingTable {
public:
    // Column 0 numbers the rows; columns 1 to 6 take the fields.
    static constexpr int kColumns = 7;
    // A longer line is cut here, and the reading ends after it.
    static constexpr int kMaxLineLength = 179;

    // decimalPoint is the system's decimal separator. Where it is the field
    // separator too (a comma), a line of exactly four fields whose last two
    // are digits is a date, a time and a value written with a decimal comma:
    // "31.12.2008,14:05:09,85,3" has the value "85,3" in column 3.
    explicit ReadingTable(QChar separator = QChar('\t'), QChar decimalPoint = QChar('.'));

    // The character between the fields of the stored lines; set before the
    // first line is stored.
    QChar separator() const { return separator_; }
    void setSeparator(QChar separator) { separator_ = separator; }
    // The lines stored; a new reading list shows one empty row while it has none.
    int lineCount() const { return int(starts_.size()); }
    // Line `row` (1-based) as it was read, without its line end.
    QStringView line(int row) const;
    // The cell of a data row: column 0 is the row number in decimal, columns
    // 1 to 6 the fields of the line; empty for a row or column outside the table.
    QString cell(int row, int column) const;
    // The fields of columns 1 to 6 of a row, the missing ones empty.
    void fields(int row, QStringView (&out)[kColumns - 1]) const;

    void appendLine(QStringView line);
    void reserve(qsizetype lines, qsizetype characters);

private:
    QChar separator_;
    QChar decimalPoint_;
    QString text_;
    std::vector<quint32> starts_;
};

} // namespace lx742
