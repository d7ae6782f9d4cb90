#pragma once

#include "DataSetStore.h"
#include "MemoryDownload.h"
#include "MemoryImageParser.h"

#include "files/FileSave.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace lx742 {

// The program-wide data logger state: the data sets of the last good
// download or collection, the last damaged set, the unsaved flag, and the
// temporary store (the raw image behind the data sets on screen, which
// "save all data sets" copies).
class DataLogger {
public:
    // tempFolder: the folder "temp" inside the data folder, or inside the
    // program's folder when there is no data folder.
    explicit DataLogger(std::function<QString()> tempFolder);

    const DataSetStore &store() const { return store_; }
    const BadSet &badSet() const { return bad_; }
    QString temporaryStorePath() const;
    // Set by a successful download; cleared when the user saves from the
    // close prompt or any graph window closes.
    bool DataLoggerUnsaved = false;

    // What opening or saving the temporary store met.
    enum class StoreResult { Ok, FolderFailed, WriteFailed };

    // After a download attempt: a Complete image is parsed; a good parse
    // replaces the store and the temporary store and sets DataLoggerUnsaved.
    // A failed attempt leaves both stores as they were, so that saving all
    // data sets always saves the image behind the data sets on screen.
    // Returns the attempt's result (downloaded when it was not Complete).
    // folderFailed is set when the temporary folder could not be made (the
    // message is its path); the data sets are parsed all the same.
    DownloadResult acceptDownload(DownloadResult downloaded, const QByteArray &MemoryImage,
                                  int LastAddress, const QDateTime &now, bool *folderFailed);

    enum class OpenResult { Opened, NotRead, Refused, Damaged, TooLarge, FolderFailed };
    // Loads a collection file as if it had just been downloaded. A file larger
    // than the meter's memory is refused before it is read (TooLarge); an
    // empty or unreadable one is NotRead; one whose data set fails its checks
    // is Damaged (badSet() says which); any other the parser refuses, or one
    // shorter than the header's end address field, is Refused. Only Opened
    // and FolderFailed change the store, and only Opened the temporary store.
    OpenResult OpenDataSetCollection(const QString &fileName, const QDateTime &now);
    // Saves the image behind the data sets on screen to fileName: the one this
    // run parsed last, or else (after a restart) the temporary store. The
    // image is kept in memory too, so that a temporary store that could not be
    // written never puts older bytes behind the sets shown. False when there
    // is none or the write failed; error (when given) then says why, and stays
    // None when there was nothing to save. Never leaves a half-written file.
    bool SaveDataSetCollection(const QString &fileName, SaveError *error = nullptr) const;

private:
    std::function<QString()> tempFolder_;
    void keepShownImage(const QByteArray &image);

    DataSetStore store_;
    BadSet bad_;
    QByteArray shownImage_; // at most the meter's memory, 64,256 bytes
};

} // namespace lx742
