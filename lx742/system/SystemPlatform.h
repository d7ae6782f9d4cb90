#pragma once

#include "link/Platform.h"

namespace lx742 {

// The real clock, QTimer and the Qt event loop.
class SystemPlatform : public Platform {
public:
    qint64 tickMs() override;
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void sleepMs(int ms) override;
    std::unique_ptr<Timer> createTimer(int intervalMs) override;
    void processEvents() override;
    void processEventsExceptUserInput() override;
};

} // namespace lx742
