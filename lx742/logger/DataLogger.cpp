/*
 * Turns a raw memory image, from a download or a collection file, into the data sets in store_ and
 * keeps the bytes behind them for saving. Both paths parse into store_ and bad_, and only a good
 * parse goes on to replace shownImage_ and then write the temporary store. Saving takes
 * shownImage_ first and falls back on the temporary file when no image has been kept in this run.
 */
#include "DataLogger.h"

#include "MemoryLayout.h"

#include <QDir>
#include <QFile>

#include <new>

namespace lx742 {

namespace {

// The first storedLength bytes of the image; a store that cannot be written is
// skipped without a word, as the previous one then still stands whole.
void writeStore(const QString &path, const QByteArray &image) {
    saveFile(path, image.left(MemoryLayout::storedLength(image)));
}

DownloadResult downloadResultOf(ParseResult result) {
    switch (result) {
    case ParseResult::Ok:
        return DownloadResult::Complete;
    case ParseResult::DataError:
        return DownloadResult::DataError;
    case ParseResult::TooManySets:
        return DownloadResult::TooManySets;
    case ParseResult::NoSets:
        break;
    }
    return DownloadResult::NoSets;
}

} // namespace

DataLogger::DataLogger(std::function<QString()> tempFolder) : tempFolder_(std::move(tempFolder)) {}

QString DataLogger::temporaryStorePath() const {
    return tempFolder_() + "/DataSetsTemp.tmp";
}

DownloadResult DataLogger::acceptDownload(DownloadResult downloaded, const QByteArray &MemoryImage,
                                          int LastAddress, const QDateTime &now,
                                          bool *folderFailed) {
    if (folderFailed)
        *folderFailed = false;
    if (downloaded != DownloadResult::Complete)
        return downloaded;
    const DownloadResult result =
        downloadResultOf(ParseMemoryImage(MemoryImage, LastAddress, now, store_, bad_));
    // Only a good parse replaces the temporary store: it must stay the image
    // behind the data sets on screen, which a failed attempt leaves in place.
    if (result != DownloadResult::Complete)
        return result;
    // Set before the folder is made, so a folder failure still leaves the new data sets marked as
    // unsaved.
    DataLoggerUnsaved = true;
    keepShownImage(MemoryImage);
    if (!QDir().mkpath(tempFolder_())) {
        if (folderFailed)
            *folderFailed = true;
        // The result is still Complete here; folderFailed alone tells the caller that no temporary
        // store was written.
        return result;
    }
    writeStore(temporaryStorePath(), MemoryImage);
    return result;
}

DataLogger::OpenResult DataLogger::OpenDataSetCollection(const QString &fileName,
                                                         const QDateTime &now) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return OpenResult::NotRead;
    if (file.size() > MemoryLayout::kMemorySize)
        return OpenResult::TooLarge;
    // A device that reports no size is read no further than one byte past
    // what the memory can hold.
    QByteArray MemoryImage;
    try {
        // The extra byte reveals an oversized source: with a memory of 64,256 bytes, a read of
        // 64,257 is TooLarge, while exactly 64,256 goes on to the parser.
        MemoryImage = file.read(MemoryLayout::kMemorySize + 1);
    } catch (const std::bad_alloc &) {
        return OpenResult::NotRead;
    }
    file.close();
    if (MemoryImage.size() > MemoryLayout::kMemorySize)
        return OpenResult::TooLarge;
    // A failed read also yields an empty array, so it ends here together with the empty file.
    if (MemoryImage.isEmpty())
        return OpenResult::NotRead;
    const int LastAddress = MemoryLayout::endAddressOf(MemoryImage);
    if (LastAddress < 0)
        return OpenResult::Refused;
    switch (ParseMemoryImage(MemoryImage, LastAddress, now, store_, bad_)) {
    case ParseResult::Ok:
        break;
    case ParseResult::DataError:
        return OpenResult::Damaged;
    case ParseResult::TooManySets:
    case ParseResult::NoSets:
        return OpenResult::Refused;
    }
    // Kept before the disk is touched, so saving has the right bytes even if the folder or the
    // write fails. DataLoggerUnsaved stays as it was, unlike after a download.
    keepShownImage(MemoryImage);
    if (!QDir().mkpath(tempFolder_()))
        return OpenResult::FolderFailed;
    writeStore(temporaryStorePath(), MemoryImage);
    return OpenResult::Opened;
}

void DataLogger::keepShownImage(const QByteArray &image) {
    // Cut to the same length as in writeStore, so the memory copy and the temporary file hold the
    // same bytes.
    shownImage_ = image.left(MemoryLayout::storedLength(image));
}

bool DataLogger::SaveDataSetCollection(const QString &fileName, SaveError *error) const {
    if (error)
        *error = SaveError::None;
    QByteArray image = shownImage_;
    if (image.isEmpty()) {
        QFile source(temporaryStorePath());
        if (!source.exists())
            return false;
        if (!source.open(QIODevice::ReadOnly)) {
            if (error)
                *error = SaveError::Other;
            return false;
        }
        image = source.readAll();
    }
    const SaveError saved = saveFile(fileName, image);
    if (error)
        *error = saved;
    return saved == SaveError::None;
}

} // namespace lx742
