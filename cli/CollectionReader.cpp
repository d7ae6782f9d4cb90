#include "CollectionReader.h"

#include "logger/MemoryLayout.h"

#include <QFile>
#include <QFileInfo>

namespace lx742::cli {

QString CollectionReader::open(const QString &fileName, Environment &env) {
    // A wrong name and a file that holds nothing call for different mends.
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString("cannot read %1: there is no such file").arg(fileName);
    if (info.isDir())
        return QString("cannot read %1: it is a folder").arg(fileName);
    if (info.size() == 0)
        return QString("%1 is empty: no data set collection").arg(fileName);
    logger_ = std::make_unique<DataLogger>([this] { return folder_.path(); });
    const QDateTime now = env.platform ? env.platform->now() : QDateTime::currentDateTime();
    switch (logger_->OpenDataSetCollection(fileName, now)) {
    case DataLogger::OpenResult::Opened:
    case DataLogger::OpenResult::FolderFailed:
        return {};
    case DataLogger::OpenResult::NotRead:
        return QString("cannot read %1").arg(fileName);
    case DataLogger::OpenResult::TooLarge:
        return QString("%1 is larger than the meter's memory").arg(fileName);
    case DataLogger::OpenResult::Refused:
        break;
    }
    // Refused says not why: a parse of its own tells a damaged set apart.
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray image = file.readAll();
        DataSetStore scratch;
        BadSet bad;
        const int end = MemoryLayout::endAddressOf(image);
        if (end >= 0 && ParseMemoryImage(image, end, now, scratch, bad) == ParseResult::DataError)
            return QString("%1: damaged data set %2").arg(fileName).arg(bad.BadSetIndex + 1);
    }
    return QString("%1 is not a data set collection").arg(fileName);
}

} // namespace lx742::cli
