// lx742-cli monitor left running, with alarms: the CPU it takes from one
// core against lx742-meter-sim on a pseudo-terminal in real time (about
// 20 s), and the memory and files of a week at two readings a second against
// the simulated meter on the virtual clock (in process, the same command).
// The memory of each day goes to stderr, to show that it stays flat.
#include "BenchTiming.h"
#include "CliCommands.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {

// User and system CPU time of a process so far, in seconds; -1 when unknown.
double cpuSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which may hold spaces: state is
    // the first, utime the 12th, stime the 13th.
    const QByteArray all = stat.readAll();
    const QList<QByteArray> fields = all.mid(all.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double residentMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024.0;
    return -1;
}

bool monitorCpu(const QStringList &extra) {
    QProcess simulator;
    simulator.start(LX742_METER_SIM, {"--steady"});
    if (!simulator.waitForStarted(3000))
        return false;
    while (!simulator.canReadLine())
        if (!simulator.waitForReadyRead(3000))
            return false;
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    QTemporaryDir dir;
    QProcess monitor;
    monitor.start(LX742_CLI, QStringList{"monitor", "--port", device, "--dir", dir.path()} + extra);
    bool ok = monitor.waitForStarted(3000);
    // Measured from the first reading on, the start (identification) aside.
    for (int waited = 0; ok && !QFile::exists(dir.filePath(
                                   QDate::currentDate().toString("yyyy-MM-dd") + ".csv"));
         waited += 100) {
        ok = waited < 15000;
        QThread::msleep(100);
    }
    QThread::msleep(1000);
    const double cpuBefore = cpuSeconds(monitor.processId());
    QElapsedTimer wall;
    wall.start();
    QThread::msleep(20000);
    const double cpuAfter = cpuSeconds(monitor.processId());
    const double seconds = wall.nsecsElapsed() / 1e9;
    ok = ok && cpuBefore >= 0 && cpuAfter >= 0 && monitor.state() == QProcess::Running;
    if (ok)
        bench::report("monitor_cpu_percent", (cpuAfter - cpuBefore) / seconds * 100.0, "%");
    else
        std::fprintf(stderr, "monitor cpu: %s\n", monitor.readAllStandardError().constData());
    monitor.terminate();
    monitor.waitForFinished(5000);
    simulator.terminate();
    simulator.waitForFinished(3000);
    return ok;
}

bool monitorWeek(const QStringList &extra, int days) {
    constexpr const char *kPort = "/dev/ttySIM0";
    constexpr qint64 kDayMs = 86400000;
    lx742::sim::VirtualPlatform platform(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    lx742::sim::SimulatedMeter meter;
    std::ostringstream out, err;
    lx742::cli::Environment env;
    env.platform = &platform;
    env.out = &out;
    env.err = &err;
    env.listPorts = [] { return QList<lx742::cli::PortLine>(); };
    lx742::sim::SimulatedPort *port = nullptr;
    env.openPort = [&](const QString &path) -> std::unique_ptr<lx742::SerialPort> {
        auto opened = std::make_unique<lx742::sim::SimulatedPort>(platform, &meter, kPort);
        opened->setDeviceName(path);
        port = opened.get();
        return opened;
    };
    std::vector<double> rssByDay;
    env.interrupted = [&] {
        // The simulated port keeps what the program wrote, for tests; that
        // is not the monitor's memory.
        if (port)
            port->clearWritten();
        if (platform.tickMs() >= qint64(rssByDay.size() + 1) * kDayMs)
            rssByDay.push_back(residentMb());
        return int(rssByDay.size()) >= days;
    };
    // In memory where there is some: the disk's syncs would take the time,
    // and what is measured is the program.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/lx742-bench-XXXXXX"
                                                 : QDir::tempPath() + "/lx742-bench-XXXXXX");
    QElapsedTimer wall;
    wall.start();
    const int status = lx742::cli::run(
        QStringList{"monitor", "--port", kPort, "--dir", dir.path()} + extra, env);
    if (status != 0 || rssByDay.size() < 2) {
        std::fprintf(stderr, "monitor week: status %d: %s\n", status, err.str().c_str());
        return false;
    }
    bench::report("monitor_rss_mb_day1", rssByDay.front(), "MB");
    bench::report("monitor_rss_mb_week", rssByDay.back(), "MB");
    // The second day is a whole one.
    bench::report("monitor_day_file_mb",
                  QFileInfo(dir.filePath("2026-12-15.csv")).size() / 1e6, "MB");
    std::fprintf(stderr, "monitor week: %.1f s; MB by day:", wall.nsecsElapsed() / 1e9);
    for (double mb : rssByDay)
        std::fprintf(stderr, " %.1f", mb);
    std::fprintf(stderr, "\n");
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Two alarms, one with an hour's window: what a user would leave running.
    const QStringList alarms{"--alarm", "LAeq,5min>65", "--alarm", "LCeq,1h>85"};
    // LX742_BENCH_DAYS shortens the week when trying things out.
    const int days = qEnvironmentVariableIntValue("LX742_BENCH_DAYS");
    const bool ok = monitorWeek(alarms, days > 1 ? days : 7) && monitorCpu(alarms);
    return ok ? 0 : 1;
}
