#include "files/GraphFile.h"

#include <QFile>
#include <QtEndian>

#include <new>

namespace lx742 {

namespace {

constexpr qint64 kPrefixSize = 4;

} // namespace

GraphFile::LoadResult GraphFile::load(const QString &path, QByteArray &block) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::CannotOpen;
    char prefix[kPrefixSize];
    if (file.read(prefix, kPrefixSize) != kPrefixSize)
        return LoadResult::PrefixMissing;
    const qint32 n = qFromLittleEndian<qint32>(prefix);
    if (n < 0)
        return LoadResult::NegativeLength;
    // Checked against the file before anything of that size is allocated.
    if (file.size() - kPrefixSize < n)
        return LoadResult::BlockTruncated;
    if (n > kMaxBlockBytes)
        return LoadResult::TooLarge;
    try {
        QByteArray data(n, Qt::Uninitialized);
        if (file.read(data.data(), n) != n)
            return LoadResult::ReadFailed;
        block = data;
    } catch (const std::bad_alloc &) {
        return LoadResult::ReadFailed;
    }
    return LoadResult::Ok;
}

SaveError GraphFile::save(const QString &path, const QByteArray &block) {
    FileSave file(path);
    if (!file.open())
        return file.error();
    char prefix[kPrefixSize];
    qToLittleEndian<qint32>(qint32(block.size()), prefix);
    // A failed write makes the next one do nothing and the commit report it.
    file.write(prefix, kPrefixSize);
    file.write(block);
    return file.commit();
}

} // namespace lx742
