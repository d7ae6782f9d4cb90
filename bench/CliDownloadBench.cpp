// lx742-cli download of the full logger memory against lx742-meter-sim on a
// pseudo-terminal, in real time (about 90 s). The program's stderr is a
// terminal of the benchmark's, so it shows its progress as it does to a
// person: the transfer is timed from its first progress line to the one
// that counts every byte, and compared with the wire time. The CPU seconds
// are the program's own, for the whole run.
#include "BenchTiming.h"
#include "FullMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Terminal {
    int master = -1;
    int slave = -1; // held open, so the master never reads as hung up
    QByteArray slavePath;
};

bool openTerminal(Terminal &t) {
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t.master < 0 || grantpt(t.master) != 0 || unlockpt(t.master) != 0)
        return false;
    t.slavePath = ptsname(t.master);
    t.slave = open(t.slavePath.constData(), O_RDWR | O_NOCTTY);
    return t.slave >= 0;
}

struct Run {
    qint64 firstProgressMs = -1; // "0 of N bytes"
    qint64 allBytesMs = -1;      // "N of N bytes"
    qint64 exitMs = -1;
    int status = -1;
    double cpuSeconds = 0;
    QByteArray lastShown; // the end of what the program wrote, for a failure
};

// Runs lx742-cli with its stderr on the terminal and reads what it shows.
bool runCli(const QStringList &args, Terminal &terminal, Run &run) {
    std::vector<QByteArray> storage{LX742_CLI};
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.slavePath.constData(), O_RDWR, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, LX742_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    const QByteArray total = QByteArray::number(bench::kFullSize);
    const QByteArray last = total + " of " + total + " bytes";
    QByteArray shown;
    bool exited = false;
    while (!exited) {
        pollfd p{terminal.master, POLLIN, 0};
        if (poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(terminal.master, buffer, sizeof buffer);
            if (n > 0) {
                shown.append(buffer, int(n));
                if (run.firstProgressMs < 0 && shown.contains(" of " + total + " bytes"))
                    run.firstProgressMs = clock.elapsed();
                if (run.allBytesMs < 0 && shown.contains(last))
                    run.allBytesMs = clock.elapsed();
                // Only the tail can still hold a line being written.
                if (shown.size() > 8192)
                    shown = shown.right(256);
            }
        }
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            exited = true;
            run.exitMs = clock.elapsed();
            run.lastShown = shown.right(200);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.cpuSeconds = double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6 +
                             double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
        } else if (done < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString imagePath = dir.filePath("full.bin");
    const QByteArray full = bench::fullImage();
    QFile image(imagePath);
    // The end address must stand in the last block, or less than all is fetched.
    if (!dir.isValid() || (quint8(full[12]) << 8 | quint8(full[13])) != bench::kFullSize - 1 ||
        !image.open(QIODevice::WriteOnly) || image.write(full) != bench::kFullSize) {
        std::fprintf(stderr, "cli download: the full memory could not be prepared\n");
        return 1;
    }
    image.close();

    QProcess simulator;
    simulator.start(LX742_METER_SIM, {"--image", imagePath, "--steady"});
    if (!simulator.waitForStarted(3000))
        return 1;
    while (!simulator.canReadLine())
        if (!simulator.waitForReadyRead(3000))
            return 1;
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();

    Terminal terminal;
    Run run;
    const QString out = dir.filePath("full.rec");
    bool ok = openTerminal(terminal) &&
              runCli({"download", "--port", device, "--out", out}, terminal, run);
    QFile saved(out);
    ok = ok && run.status == 0 && run.firstProgressMs >= 0 && run.allBytesMs >= 0 &&
         saved.open(QIODevice::ReadOnly) && saved.readAll() == full;
    if (ok) {
        bench::report("cli_download_full_ratio",
                      (run.allBytesMs - run.firstProgressMs) / 1000.0 / bench::kWireSeconds,
                      "ratio");
        bench::report("cli_download_full_cpu_s", run.cpuSeconds, "s");
        bench::report("cli_download_full_run_s", run.exitMs / 1000.0, "s");
    } else {
        std::fprintf(stderr, "cli download failed: status %d: %s\n", run.status,
                     run.lastShown.constData());
    }
    simulator.terminate();
    simulator.waitForFinished(3000);
    if (terminal.slave >= 0)
        close(terminal.slave);
    if (terminal.master >= 0)
        close(terminal.master);
    return ok ? 0 : 1;
}
