// Opens arbitrary bytes as a collection file and as a capture file. An opened
// collection must leave the temporary store holding the file's first
// EndAddress + 257 bytes; a capture file gives rows of five cells.
#include "FuzzCheck.h"
#include "files/CaptureFile.h"
#include "logger/DataLogger.h"
#include "logger/MemoryLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace lx742;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fileName = dir.path() + "/input";
    {
        QFile file(fileName);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    const QString tempFolder = dir.path() + "/temp";
    QFile::remove(tempFolder + "/DataSetsTemp.tmp");
    DataLogger logger([&] { return tempFolder; });
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const DataLogger::OpenResult result = logger.OpenDataSetCollection(fileName, now);
    QFile store(logger.temporaryStorePath());
    if (result == DataLogger::OpenResult::Opened) {
        FUZZ_CHECK(!logger.store().empty());
        FUZZ_CHECK(store.open(QIODevice::ReadOnly));
        FUZZ_CHECK(store.readAll() == bytes.left(MemoryLayout::storedLength(bytes)));
    } else {
        FUZZ_CHECK(logger.store().empty());
        FUZZ_CHECK(!store.exists());
    }

    const auto rows = CaptureFile::load(fileName);
    FUZZ_CHECK(rows.has_value());
    for (const QStringList &row : *rows)
        FUZZ_CHECK(row.size() == 5);
    return 0;
}
