/*
 * Loads a collection file into a logger of its own and turns the outcome into a message, empty on
 * success. Plain file problems are told apart first, so that each gets its own wording, and then
 * the logger judges the contents. store() may be used only after open() has returned an empty
 * text, as the logger does not exist before.
 */
#include "CollectionReader.h"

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
    // The callable keeps this, so the reader must stay where it is while the logger lives.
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
    case DataLogger::OpenResult::Damaged:
        // The index counts from 0, the message from 1: index 2 is reported as data set 3.
        return QString("%1: damaged data set %2")
            .arg(fileName)
            .arg(logger_->badSet().BadSetIndex + 1);
    case DataLogger::OpenResult::Refused:
        break;
    }
    return QString("%1 is not a data set collection").arg(fileName);
}

} // namespace lx742::cli
