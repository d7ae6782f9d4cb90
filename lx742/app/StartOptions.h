#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// What the command line asks for. Checked before any window opens, so that a
// mistyped path stops the program with a message instead of a silent failure.
struct StartOptions {
    QStringList ports;
    bool simulate = false;
    QString trace;        // empty: no trace
    bool service = false; // the Data Logger menu shows its Setup and Cali items
    bool verbose = false; // Qt's and the simulated meter's notes reach the terminal
    QStringList files;    // to open, as absolute paths
    // Only files are asked for: a running program can take them.
    bool onlyFiles() const { return !files.isEmpty() && ports.isEmpty() && !simulate && trace.isEmpty() && !service; }
};

// What the checks found, one line each for stderr.
struct StartCheck {
    QStringList errors; // the program does not start
    QStringList notes;  // worth saying; the program starts anyway
};

// Reads the command line (program name first). --help and --version print and
// exit with status 0; an unknown option or a missing value exits with status 2.
StartOptions parseStartOptions(const QStringList &arguments);

// Every --port path must be a character device, or not exist yet (an adapter
// not plugged in); the --trace file must be writable. Leaves the file system
// as it found it.
StartCheck checkStartOptions(const StartOptions &options);

// Whether Qt can be expected to find a screen: a display in the environment,
// or a platform chosen by QT_QPA_PLATFORM or the -platform option.
bool hasGraphicalSession(const QProcessEnvironment &environment, const QStringList &arguments);
