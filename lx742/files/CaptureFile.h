#pragma once

#include "files/FileSave.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lx742 {

// A capture file (.CAP): the capture window's rows 1 to 99 as text lines,
// each cell of columns 1 to 5 followed by a TAB, CR LF line ends.
class CaptureFile {
public:
    static constexpr int kLines = 99;
    static constexpr int kMaxLineLength = 179;

    // rows[i] holds the five cell texts of grid row i + 1; missing rows and
    // cells are written empty. A failure says why and leaves the file that
    // stood there as it was.
    static SaveError save(const QString &fileName, const std::vector<QStringList> &rows);
    // The rows read, five cells each, up to the first line without a TAB;
    // none when the file cannot be opened.
    static std::optional<std::vector<QStringList>> load(const QString &fileName);
};

} // namespace lx742
