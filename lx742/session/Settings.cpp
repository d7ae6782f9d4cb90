#include "Settings.h"

#include "files/FileSave.h"
#include "settings/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUuid>
#include <cstdio>

namespace lx742 {

namespace {

int readInt(QSettings &store, const char *name, int fallback) {
    bool ok = false;
    const int value = store.value(name).toInt(&ok);
    return ok ? value : fallback;
}

// A value as the texts it reads back as: a list item by item (a one-item
// list reads back as its text, an empty one as nothing), anything else as one text.
QStringList textsOf(const QVariant &value) {
    if (!value.isValid())
        return {};
    const int type = value.metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return value.toStringList();
    return {value.toString()};
}

// Replaces to when it exists, in one step.
bool renameFile(const QString &from, const QString &to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

Settings Settings::read(QSettings &store) {
    Settings s;
    s.lastConnectedPort = readInt(store, "LastConnectedPort", s.lastConnectedPort);
    s.lastConnectedModel = readInt(store, "LastConnectedModel", s.lastConnectedModel);
    bool ok = false;
    const double rate = store.value("RealTimeRate").toDouble(&ok);
    if (ok)
        s.realTimeRate = float(rate);
    s.recentFiles = cleanRecentFiles(store.value("RecentFiles").toStringList());
    s.noiseFigures = NoiseFigureSettings::read(store);
    return s;
}

void Settings::setValues(QSettings &store) const {
    store.setValue("RealTimeRate", double(realTimeRate));
    store.setValue("LastConnectedPort", lastConnectedPort);
    store.setValue("LastConnectedModel", lastConnectedModel);
    store.setValue("RecentFiles", recentFiles);
    noiseFigures.write(store);
}

bool Settings::write(QSettings &store) const {
    const QString path = store.fileName();
    if (!QFileInfo(path).isAbsolute()) {
        // Not kept in a file of ours: the platform's store does the writing.
        setValues(store);
        store.sync();
        return store.status() == QSettings::NoError;
    }
    // QSettings renames its new file over the old one even when the disk
    // filled up part way through. So the values go to a draft beside the
    // file; only a draft that reads back whole, every value, goes into place,
    // and through the checked writer.
    // Changes made on the store itself go first, through its own writer (the
    // program makes none): left pending they would be written over the file
    // at the end.
    store.sync();
    const auto uniqueName = [&path] {
        return path + '.' + QUuid::createUuid().toString(QUuid::Id128).left(12);
    };
    const QString draftPath = uniqueName();
    bool ok;
    QMap<QString, QStringList> expected;
    {
        QSettings draft(draftPath, store.format());
        for (const QString &key : store.allKeys())
            draft.setValue(key, store.value(key));
        setValues(draft);
        draft.sync();
        ok = draft.status() == QSettings::NoError;
        for (const QString &key : draft.allKeys())
            expected.insert(key, textsOf(draft.value(key)));
    }
    // QSettings keeps what it wrote in memory, by file name: under a new
    // name the draft is read back from the disk.
    const QString checkPath = uniqueName();
    ok = ok && renameFile(draftPath, checkPath);
    QByteArray bytes;
    if (ok) {
        QSettings check(checkPath, store.format());
        QMap<QString, QStringList> found;
        for (const QString &key : check.allKeys())
            found.insert(key, textsOf(check.value(key)));
        ok = check.status() == QSettings::NoError && found == expected;
        QFile file(checkPath);
        ok = ok && file.open(QIODevice::ReadOnly);
        if (ok)
            bytes = file.readAll();
    }
    QFile::remove(draftPath);
    QFile::remove(checkPath);
    if (!ok || saveFile(path, bytes) != SaveError::None)
        return false;
    // The store itself is not written again (its write is not checked): with
    // nothing of its own pending, its sync only reads the new file.
    store.sync();
    return true;
}

DateFormat DateFormat::fromShortFormat(const QString &format) {
    DateFormat f;
    for (const char *candidate : {"/", "-", ".", ","}) {
        if (format.contains(candidate)) {
            f.dateSep = candidate;
            break;
        }
    }
    // The parts after the first and the second separator, each with its separator.
    const int first = format.indexOf(f.dateSep);
    const int second = first < 0 ? -1 : format.indexOf(f.dateSep, first + 1);
    const QString part1 = first < 0 ? QString() : format.left(first + 1);
    const QString part2 = second < 0 ? QString() : format.mid(first + 1, second - first);
    // The month is "M" in the system's formats; "m" is taken too.
    const auto holdsMonth = [](const QString &part) {
        return part.contains('m', Qt::CaseInsensitive);
    };
    if (part1.contains('d'))
        f.dateOrder = 1;
    else if (holdsMonth(part1))
        f.dateOrder = 2;
    else if (part1.contains('y'))
        f.dateOrder = holdsMonth(part2) ? 3 : 4;
    else
        f.dateOrder = 2;
    return f;
}

QString prepareDataFolder(const QString &documentsFolder) {
    if (documentsFolder.isEmpty())
        return QString();
    const QString folder = QDir(documentsFolder).filePath("LX742") + "/";
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return folder;
    return QDir(documentsFolder).path() + "/";
}

} // namespace lx742
