/*
 * Turns the command line into a StartOptions value and tests the paths in it. parseStartOptions
 * ends the process itself for help, version or a line it cannot parse, so its caller gets a result
 * only from a line that parsed. checkStartOptions then probes the file system and sorts what it
 * finds into errors and notes. hasGraphicalSession stands apart: it works on the raw arguments and
 * the environment, so it can run before an application object exists.
 */
#include "StartOptions.h"

#include "link/DevicePath.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Returns the error line for one path, or an empty string when the path may be used; a path with
// nothing behind it yet passes with a note.
QString checkPort(const QString &path, QStringList &notes) {
    if (path.isEmpty())
        return "--port needs a device path";
    struct stat info {};
    // Only ENOENT counts as absent. A stat that fails for another reason, such as a folder that
    // may not be searched, goes on to notASerialDevice.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT) {
        notes << QString("--port %1 does not exist yet; it is tried when the device appears")
                     .arg(path);
        return QString();
    }
    const QString problem = lx742::notASerialDevice(path);
    return problem.isEmpty() ? QString() : "--port " + problem;
}

// Tried for real (root may write where the permission bits say no), without
// touching what is there: the trace replaces the file only once the program runs.
QString checkTrace(const QString &path) {
    // Asked before the open, which creates a missing file; afterwards a new file could not be told
    // from an old one.
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    // WriteOnly alone would empty an existing file; Append keeps its bytes.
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
    const QCommandLineOption verbose(
        "verbose", "Also show the notes of Qt and of the simulated meter on the terminal.");
    parser.addOptions({port, simulate, trace, service, verbose});
    parser.addPositionalArgument(
        "FILE", "Files to open, each as File > Open opens it by its kind (.rec, .ghf, .txt, "
                ".csv, .cap); given to the program that already runs, if one does.",
        "[FILE...]");
    // parse() only records an error, where process() would act on it, so the message and the
    // status are chosen here. It comes before the help test: --help beside an unknown option ends
    // with status 2.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "lx742: %s\nlx742 --help lists the options.\n",
                     qPrintable(parser.errorText()));
        std::exit(2);
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    StartOptions options;
    options.ports = parser.values(port);
    options.simulate = parser.isSet(simulate);
    options.trace = parser.value(trace);
    options.service = parser.isSet(service);
    options.verbose = parser.isSet(verbose);
    // The running program that may take them has a folder of its own.
    for (const QString &file : parser.positionalArguments())
        options.files << QFileInfo(file).absoluteFilePath();
    return options;
}

StartCheck checkStartOptions(const StartOptions &options) {
    StartCheck check;
    // The loop goes on after an error, so one run reports each bad path.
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
    // A variable that is set but empty counts as not set.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment.value(name).isEmpty())
            return true;
    }
    return arguments.contains("-platform") || arguments.contains("--platform");
}
