// Feeds arbitrary bytes to the frame receiver, as a damaged line or another
// device would: it must never crash, hang or read outside its buffer.
#include "SilentDevice.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "session/MeterSession.h"

#include <cstddef>
#include <cstdint>

using namespace lx742;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    sim::VirtualPlatform platform;
    sim::SilentDevice device;
    auto port = std::make_unique<sim::SimulatedPort>(platform, &device);
    port->open();
    MeterSession session(platform, std::move(port));
    // The first byte chooses whether a meter is already identified.
    session.link().MeterConnected = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    for (int at = 0; at < bytes.size(); at += 37) {
        session.link().RxBuffer.append(bytes.mid(at, 37));
        session.receiver().Comm1RxChar();
    }
    return 0;
}
