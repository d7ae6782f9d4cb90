// The download of the full logger memory (64,256 bytes, 1,004 blocks):
// how close it comes to the wire time on the simulated meter's virtual clock,
// and how much CPU the program spends on it against lx742-meter-sim on a
// pseudo-terminal in real time (about 90 s; --virtual-only leaves it out).
#include "BenchTiming.h"
#include "FullMemory.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "logger/MemoryDownload.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "system/QtSerialPort.h"
#include "system/SystemPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <ctime>

using namespace lx742;

namespace {

using bench::fullImage;
using bench::kFullSize;
using bench::kWireSeconds;

// Remembers when DumpStart goes on the wire.
class TimedPort : public sim::SimulatedPort {
public:
    TimedPort(sim::VirtualPlatform &platform, sim::LineDevice *device)
        : SimulatedPort(platform, device), platform_(platform) {}
    void write(const QByteArray &bytes) override {
        if (dumpStartMs < 0 && bytes.size() == CommandPacket::kSize && bytes[1] == Cmd::DumpStart)
            dumpStartMs = platform_.tickMs();
        SimulatedPort::write(bytes);
    }
    qint64 dumpStartMs = -1;

private:
    sim::VirtualPlatform &platform_;
};

struct TimedProgress : Progress {
    explicit TimedProgress(Platform &clock) : clock(clock) {}
    Platform &clock;
    int total = 0;
    qint64 lastBlockMs = -1; // the last byte asked for was counted
    qint64 finishedMs = -1;  // the transfer loop has ended
    void started(int totalBytes) override { total = totalBytes; }
    void advanced(int bytes) override {
        if (bytes >= total && lastBlockMs < 0)
            lastBlockMs = clock.tickMs();
    }
    void finished() override { finishedMs = clock.tickMs(); }
};

struct RealProgress : Progress {
    explicit RealProgress(Platform &platform) : platform(platform) {}
    Platform &platform;
    bool cancelRequested() override {
        platform.processEvents();
        return false;
    }
};

void connectSession(MeterSession &session) {
    parts(session).port().open();
    parts(session).connection().attachReceiver();
    session.link().MeterConnected = true;
    parts(session).sender().sendLinkRaw(Cmd::ResumeStream);
    session.link().LinkPacket.setCode(Cmd::FrameAck);
    parts(session).mainTimer().start();
}

// The transfer is timed from the moment DumpStart is written, after the
// fixed preparation (the pause, the drain of up to 6 s and the size read).
// download_full_ratio takes the time until the last block was counted. Any
// time the loop spends after it (a wait for blocks that do not come) is
// printed apart (download_full_tail_s) and included in download_full_virtual_s
// and download_full_total_ratio; with the full memory the loop stops at the
// memory's end, so the tail is nil.
bool virtualDownload() {
    sim::VirtualPlatform platform;
    sim::SimulatedMeter meter;
    meter.setWander(false);
    meter.memory().loadImage(fullImage());
    auto owned = std::make_unique<TimedPort>(platform, &meter);
    TimedPort *port = owned.get();
    MeterSession session(platform, std::move(owned));
    connectSession(session);
    platform.advance(2000);

    QByteArray image;
    int lastAddress = 0;
    TimedProgress progress(platform);
    DownloadResult result;
    {
        PortGuard guard(parts(session).context(), PortUse::Download);
        result = MemoryDownload(parts(session).context(), parts(session).sender())
                     .DownloadMemory(guard, image, lastAddress, progress);
    }
    if (result != DownloadResult::Complete || image != meter.memory().image()) {
        std::fprintf(stderr, "virtual download failed\n");
        return false;
    }
    const double toLastBlock = (progress.lastBlockMs - port->dumpStartMs) / 1000.0;
    const double toEnd = (progress.finishedMs - port->dumpStartMs) / 1000.0;
    bench::report("download_full_ratio", toLastBlock / kWireSeconds, "ratio");
    bench::report("download_full_virtual_s", toEnd, "s");
    bench::report("download_full_tail_s", toEnd - toLastBlock, "s");
    bench::report("download_full_total_ratio", toEnd / kWireSeconds, "ratio");
    return true;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The whole DownloadMemory call through the system's serial port and clock.
bool realDownload() {
    QTemporaryDir dir;
    const QString imagePath = dir.filePath("full.bin");
    QFile file(imagePath);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(fullImage()) != kFullSize)
        return false;
    file.close();

    QProcess simulator;
    simulator.start(LX742_METER_SIM, {"--image", imagePath, "--steady"});
    if (!simulator.waitForStarted(3000))
        return false;
    while (!simulator.canReadLine())
        if (!simulator.waitForReadyRead(3000))
            return false;
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();

    bool ok = false;
    {
        SystemPlatform platform;
        MeterSession session(platform, std::make_unique<QtSerialPort>());
        session.setPorts({device});
        connectSession(session);
        QByteArray image;
        int lastAddress = 0;
        RealProgress progress(platform);
        QElapsedTimer wall;
        wall.start();
        const double cpuStart = processCpuSeconds();
        DownloadResult result;
        {
            PortGuard guard(parts(session).context(), PortUse::Download);
            result = MemoryDownload(parts(session).context(), parts(session).sender())
                         .DownloadMemory(guard, image, lastAddress, progress);
        }
        const double cpu = processCpuSeconds() - cpuStart;
        ok = result == DownloadResult::Complete && image == fullImage();
        if (ok) {
            bench::report("download_full_cpu_s", cpu, "s");
            bench::report("download_full_real_s", wall.elapsed() / 1000.0, "s");
        } else {
            std::fprintf(stderr, "real download failed: result %d, %d bytes\n", int(result),
                         int(image.size()));
        }
    }
    simulator.terminate();
    simulator.waitForFinished(3000);
    return ok;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    bool ok = virtualDownload();
    if (!app.arguments().contains("--virtual-only"))
        ok = realDownload() && ok;
    return ok ? 0 : 1;
}
