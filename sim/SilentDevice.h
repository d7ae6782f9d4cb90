#pragma once

#include "LineDevice.h"

namespace lx742::sim {

// A device that hears everything and says nothing: a port with no meter behind it.
class SilentDevice : public LineDevice {
public:
    void setSink(ByteSink *) override {}
    void received(const QByteArray &, qint64) override {}
    void advanceTo(qint64) override {}
    qint64 nextOutputAtMs() const override { return -1; }
};

} // namespace lx742::sim
