#pragma once

#include "LineDevice.h"

#include <QList>
#include <functional>
#include <map>

namespace lx742::test {

// A device for exact timing cases: it records what it receives, answers
// through a callback, and sends scheduled bytes at given moments.
class ScriptedDevice : public sim::LineDevice {
public:
    struct Received {
        QByteArray bytes;
        qint64 atMs;
    };
    // Called for every write of the computer; may call reply().
    std::function<void(const QByteArray &bytes, qint64 atMs)> onReceive;
    QList<Received> log;

    void setSink(sim::ByteSink *sink) override { sink_ = sink; }
    void received(const QByteArray &bytes, qint64 atMs) override {
        log.append({bytes, atMs});
        if (onReceive)
            onReceive(bytes, atMs);
    }
    void advanceTo(qint64 nowMs) override {
        while (!scheduled_.empty() && scheduled_.begin()->first <= nowMs) {
            auto item = scheduled_.extract(scheduled_.begin());
            reply(item.mapped(), item.key());
        }
    }
    qint64 nextOutputAtMs() const override {
        return scheduled_.empty() ? -1 : scheduled_.begin()->first;
    }

    void reply(const QByteArray &bytes, qint64 atMs) {
        if (sink_)
            sink_->send(bytes, atMs);
    }
    void schedule(qint64 atMs, const QByteArray &bytes) { scheduled_.emplace(atMs, bytes); }

    // Echoes every 8-byte packet after delayMs.
    void echoAll(qint64 delayMs = 2) {
        onReceive = [this, delayMs](const QByteArray &b, qint64 at) { reply(b, at + delayMs); };
    }
    int countReceived(const QByteArray &bytes) const {
        int n = 0;
        for (const Received &r : log)
            n += r.bytes == bytes;
        return n;
    }

private:
    sim::ByteSink *sink_ = nullptr;
    std::multimap<qint64, QByteArray> scheduled_;
};

} // namespace lx742::test
