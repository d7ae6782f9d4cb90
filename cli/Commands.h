#pragma once

// The commands of the command line program; each takes its arguments without
// the command's name and returns the exit status.

#include "CliEnvironment.h"

#include <QStringList>

namespace lx742::cli {

int runPorts(const QStringList &args, Environment &env);
int runSets(const QStringList &args, Environment &env);
int runExport(const QStringList &args, Environment &env);
int runFigures(const QStringList &args, Environment &env);
int runDownload(const QStringList &args, Environment &env);
int runRecall(const QStringList &args, Environment &env);
int runClock(const QStringList &args, Environment &env);
int runInterval(const QStringList &args, Environment &env);
int runLive(const QStringList &args, Environment &env);
int runMonitor(const QStringList &args, Environment &env);
int runMonitorStatus(const QStringList &args, Environment &env);

} // namespace lx742::cli
