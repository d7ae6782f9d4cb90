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
        ReadFailed,
    };
    static LoadResult load(const QString &path, QByteArray &block);
    // Replaces the file only once everything is written; a failure leaves
    // the old file as it was and says why.
    static SaveError save(const QString &path, const QByteArray &block);
};

} // namespace lx742
