#include "Settings.h"

#include <QDir>

namespace lx742 {

namespace {

int readInt(QSettings &store, const char *name, int fallback) {
    bool ok = false;
    const int value = store.value(name).toInt(&ok);
    return ok ? value : fallback;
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
    return s;
}

void Settings::write(QSettings &store) const {
    store.setValue("RealTimeRate", double(realTimeRate));
    store.setValue("LastConnectedPort", lastConnectedPort);
    store.setValue("LastConnectedModel", lastConnectedModel);
    store.sync();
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
    if (part1.contains('d'))
        f.dateOrder = 1;
    else if (part1.contains('m'))
        f.dateOrder = 2;
    else if (part1.contains('y'))
        f.dateOrder = part2.contains('m') ? 3 : 4;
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
