// How much one display frame costs on its way from the port to the panel:
// cutting, checking, decoding and drawing decisions, the acknowledgement.
#include "BenchTiming.h"
#include "SilentDevice.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "display/PanelRecord.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"

using namespace lx742;

namespace {

// The level goes in high byte first: 400 tenths is 0x0190, so bytes 5 and 6 hold 0x01 and 0x90.
// Bytes not set here stay zero.
QByteArray frame(int tenths, int seconds) {
    std::uint8_t f[DisplayFrame::kSize] = {
        kStartByte, 0x10, 0x23, 0, 0, std::uint8_t(tenths >> 8), std::uint8_t(tenths)};
    f[DisplayFrame::kSeconds] = intToBcd(seconds % 60);
    // Computed from the array as it stands, so the level and seconds must already be in place.
    f[DisplayFrame::kChecksum] = DisplayFrame::checksum(f);
    f[DisplayFrame::kEnd] = kEndByte;
    return QByteArray(reinterpret_cast<const char *>(f), DisplayFrame::kSize);
}

} // namespace

int main() {
    sim::VirtualPlatform platform;
    sim::SilentDevice device;
    auto port = std::make_unique<sim::SimulatedPort>(platform, &device);
    port->open();
    MeterSession session(platform, std::move(port));
    PanelRecord panel;
    session.decoder().setPanel(&panel);
    session.link().MeterConnected = true;
    QList<QByteArray> frames;
    // Levels run from 400 to 841 tenths; the seconds wrap after 59, so the last four frames carry
    // 0 to 3.
    for (int i = 0; i < 64; ++i)
        frames << frame(400 + i * 7, i);

    constexpr int kFrames = 5000;
    // Carries on across the runs: 5000 % 64 is 8, so each run starts eight frames further round
    // the list.
    int next = 0;
    const double ns = bench::medianNs(
        9, [] {},
        [&] {
            for (int i = 0; i < kFrames; ++i) {
                // Put straight into the receive buffer, one whole frame per call, so the simulated
                // port's delivery is not in the figure.
                session.link().RxBuffer.append(frames[next++ % frames.size()]);
                parts(session).receiver().Comm1RxChar();
            }
        });
    bench::report("frame_road_us", ns / kFrames / 1000.0, "us");
    return 0;
}
