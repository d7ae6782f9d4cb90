#include "StartOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

QString checkPort(const QString &path, QStringList &notes) {
    if (path.isEmpty())
        return "--port needs a device path";
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT) {
            notes << QString("--port %1 does not exist yet; it is tried when the device appears")
                         .arg(path);
            return QString();
        }
        return QString("--port %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISCHR(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return QString("--port %1 is a folder, not a serial device").arg(path);
    if (S_ISREG(info.st_mode))
        return QString("--port %1 is a regular file, not a serial device").arg(path);
    return QString("--port %1 is not a serial device").arg(path);
}

// Tried for real (root may write where the permission bits say no), without
// touching what is there: the trace replaces the file only once the program runs.
QString checkTrace(const QString &path) {
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QString("--trace %1 cannot be written: %2").arg(path, file.errorString());
    file.close();
    if (!existed)
        file.remove();
    return QString();
}

} // namespace

StartOptions parseStartOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Desktop companion of the LX742 sound level meter.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port("port", "Try the serial device PATH first (may be repeated).",
                                  "PATH");
    const QCommandLineOption simulate("simulate", "Start the simulated meter and try it first.");
    const QCommandLineOption trace("trace", "Log every byte that crosses the port to FILE.",
                                   "FILE");
    const QCommandLineOption service(
        "service", "Show the service items Setup and Cali in the Data Logger menu.");
    parser.addOptions({port, simulate, trace, service});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "lx742: %s\nlx742 --help lists the options.\n",
                     qPrintable(parser.errorText()));
        std::exit(2);
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    return {parser.values(port), parser.isSet(simulate), parser.value(trace),
            parser.isSet(service)};
}

StartCheck checkStartOptions(const StartOptions &options) {
    StartCheck check;
    for (const QString &path : options.ports) {
        const QString error = checkPort(path, check.notes);
        if (!error.isEmpty())
            check.errors << error;
    }
    if (!options.trace.isEmpty()) {
        const QString error = checkTrace(options.trace);
        if (!error.isEmpty())
            check.errors << error;
    }
    return check;
}

bool hasGraphicalSession(const QProcessEnvironment &environment, const QStringList &arguments) {
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment.value(name).isEmpty())
            return true;
    }
    return arguments.contains("-platform") || arguments.contains("--platform");
}
