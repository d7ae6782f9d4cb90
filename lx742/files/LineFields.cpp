/*
 * Cuts a line at its separators into a fixed number of cells, padding short lines.
 */
#include "LineFields.h"

namespace lx742 {

QStringList lineFields(const QString &line, QChar separator, int columns) {
    QStringList cells;
    cells.reserve(columns);
    qsizetype from = 0;
    while (cells.size() < columns) {
        const qsizetype at = line.indexOf(separator, from);
        if (at < 0) {
            // Nothing is left after a trailing separator: "a,b," with 4 columns gets its last two
            // cells from the padding.
            if (from < line.size())
                cells.append(line.mid(from));
            break;
        }
        cells.append(line.mid(from, at - from));
        from = at + 1;
    }
    while (cells.size() < columns)
        cells.append(QString());
    return cells;
}

} // namespace lx742
