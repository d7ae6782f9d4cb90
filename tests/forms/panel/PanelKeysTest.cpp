#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "forms/panel/Upanel.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedDevice.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace lx742;
using lx742::test::packet;

namespace {

// The control panel on its own, over a connected session whose meter echoes
// every packet. Clicks go to the panel's window at a place, as a user's do,
// so the key that gets them is the one that lies there.
class PanelKeysTest : public ::testing::Test {
protected:
    PanelKeysTest() {
        auto owned = std::make_unique<sim::SimulatedPort>(platform, &meter, "/dev/ttyA");
        port = owned.get();
        session = std::make_unique<MeterSession>(platform, std::move(owned));
        session->setPorts({"/dev/ttyA"});
        port->open();
        parts(*session).connection().attachReceiver();
        session->link().MeterConnected = true;
        meter.echoAll();
        panel = std::make_unique<TfrmPanel>(*session, digitImages);
        panel->show();
    }
    QWindow *window() { return panel->windowHandle(); }
    // The user moves the mouse to the next key; the receiver takes the echoes
    // that no echo check read.
    void nextKey() {
        platform.advance(50);
        meter.log.clear();
    }
    QList<QByteArray> heard() const {
        QList<QByteArray> packets;
        for (const test::ScriptedDevice::Received &r : meter.log)
            packets << r.bytes;
        return packets;
    }

    sim::VirtualPlatform platform;
    test::ScriptedDevice meter;
    sim::SimulatedPort *port = nullptr;
    std::unique_ptr<MeterSession> session;
    QVector<QPixmap> digitImages;
    std::unique_ptr<TfrmPanel> panel;
};

// The keys where the meter's picture shows them, in client pixels.
struct KeyPlace {
    const char *name;
    QRect place;
    std::uint8_t code;
    bool echoed; // through the link echo check, which restarts the stream
};

const KeyPlace kKeys[] = {
    {"btnRECALL", {95, 239, 42, 27}, Cmd::KeyRecall, true},
    {"btnLevel", {153, 242, 30, 28}, Cmd::KeyUp, false},
    {"btnDown", {155, 280, 30, 28}, Cmd::KeyDown, false},
    {"btnREC", {61, 281, 33, 28}, Cmd::KeyRec, true},
    {"btnMEM", {103, 287, 41, 25}, Cmd::KeyMem, true},
    {"Label1", {49, 334, 41, 25}, Cmd::KeyClock, true},
    {"btnINTV", {99, 334, 41, 25}, Cmd::KeyIntv, true},
    {"btnMaxMin", {153, 329, 32, 25}, Cmd::KeyMaxMin, true},
    {"btnBackLight", {37, 378, 41, 25}, Cmd::KeyBacklight, false},
    {"btnAC", {84, 378, 41, 25}, Cmd::KeyAC, true},
    {"btnFast", {142, 376, 44, 25}, Cmd::KeyFastSlow, true},
};

TEST_F(PanelKeysTest, EachKeyAtItsPlaceSendsExactlyItsOnePacket) {
    for (const KeyPlace &k : kKeys) {
        QList<QByteArray> expected{packet(k.code)};
        if (k.echoed)
            expected << packet(Cmd::ResumeStream);
        // The centre, and the corners for a key that is shifted or too small.
        const QRect &r = k.place;
        for (QPoint at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            SCOPED_TRACE(testing::Message() << k.name << " at " << at.x() << "," << at.y());
            nextKey();
            QTest::mousePress(window(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
            EXPECT_EQ(heard(), expected);
        }
    }
}

TEST_F(PanelKeysTest, ReleasingOutsideTheKeySendsNothing) {
    const QPoint outside(10, 100); // the picture above the keys
    for (const KeyPlace &k : kKeys) {
        SCOPED_TRACE(k.name);
        nextKey();
        QTest::mousePress(window(), Qt::LeftButton, {}, k.place.center());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, outside);
        if (k.code == Cmd::KeyMaxMin) // the press has begun; releasing anywhere ends it
            EXPECT_EQ(heard(),
                      (QList<QByteArray>{packet(Cmd::KeyMaxMin), packet(Cmd::ResumeStream)}));
        else
            EXPECT_TRUE(heard().isEmpty());
    }
}

} // namespace
