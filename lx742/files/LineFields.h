#pragma once

#include <QString>
#include <QStringList>

namespace lx742 {

// Splits one line of a text file into the cells of grid columns 1 to
// columns: each field is the text before the next separator; a rest without
// separator is the last field; text beyond the last column is dropped.
// Always gives columns cells, the missing ones empty. Nothing is trimmed or
// converted.
QStringList lineFields(const QString &line, QChar separator, int columns);

} // namespace lx742
