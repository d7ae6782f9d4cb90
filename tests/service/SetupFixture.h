#pragma once

#include "service/SetupExchanges.h"
#include "session/MeterSessionParts.h"
#include "support/SessionOnMeter.h"

#include <vector>

namespace lx742::test {

// Remembers what the setup's exchanges reported.
struct RecordingSetupReport : SetupReport {
    std::vector<SetupStage> stages;
    MeterInformation last;
    int testsStarted = 0;
    std::vector<QByteArray> logged;
    void stage(SetupStage s) override { stages.push_back(s); }
    void information(const MeterInformation &info) override { last = info; }
    void memoryTestStarted() override {
        ++testsStarted;
        logged.clear();
    }
    void memoryTestLogged(const QByteArray &reply, qint64) override { logged.push_back(reply); }
};

// The setup's exchanges over a connected session with the simulated meter.
class SetupFixture : public SessionOnMeter {
protected:
    SetupExchanges setup() {
        return SetupExchanges(parts(*session).context(), parts(*session).sender(), &report);
    }

    // A memory whose bytes up to end are a pattern that differs from block
    // to block, with end as the header's end address.
    QByteArray recordUpTo(int end) {
        QByteArray image(sim::LoggerMemory::kLoggerSize, 0);
        for (int a = 1024; a <= end; ++a)
            image[a] = char((a * 7 + a / 256) & 0xFF);
        image[9] = 0;
        image[10] = 3;
        image[11] = char(end >> 16);
        image[12] = char(end >> 8);
        image[13] = char(end & 0xFF);
        image[14] = 0x00;
        image[15] = 0x05;
        meter.memory().loadImage(image);
        return image;
    }

    // The packets the meter heard from the index given on.
    std::vector<CommandPacket> heardFrom(std::size_t from) {
        settle();
        return {meter.heard().begin() + std::min(from, meter.heard().size()), meter.heard().end()};
    }
    // The packet heard right after the first one equal to before.
    std::optional<CommandPacket> heardAfter(const CommandPacket &before) {
        const std::vector<CommandPacket> all = heardFrom(0);
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i] == before)
                return all[i + 1];
        return std::nullopt;
    }
    bool linkGivenBack() {
        return !session->link().PortOwned && parts(*session).mainTimer().isActive() &&
               bool(parts(*session).port().rxHandler());
    }

    RecordingSetupReport report;
};

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace lx742::test
