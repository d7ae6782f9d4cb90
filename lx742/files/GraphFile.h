#pragma once

#include "files/FileSave.h"

#include <QByteArray>
#include <QString>

namespace lx742 {

// A graph state file (.ghf): a 4-byte little-endian signed length n, then the
// n-byte chart state block. Anything after the block is ignored.
class GraphFile {
public:
    enum class LoadResult {
        Ok,
        CannotOpen,
        PrefixMissing,  // fewer than 4 bytes
        NegativeLength, // n < 0
        BlockTruncated, // fewer than n bytes after the prefix
        TooLarge,       // n beyond kMaxBlockBytes: no graph of this program
        ReadFailed,     // includes running out of memory while reading
    };
    // The largest block the program writes is two subsets of 99,999 points
    // (2.4 MB) with annotations and texts; 4 MiB leaves room and no more.
    static constexpr qint32 kMaxBlockBytes = 4 * 1024 * 1024;

    static LoadResult load(const QString &path, QByteArray &block);
    // Replaces the file only once everything is written; a failure leaves
    // the old file as it was and says why.
    static SaveError save(const QString &path, const QByteArray &block);
};

} // namespace lx742
