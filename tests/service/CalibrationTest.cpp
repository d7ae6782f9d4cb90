/*
 * Checks the bytes of a calibration packet and then a Calibration object at work on a live
 * session: the session's main timer rests while the object exists, and the link is back in order
 * once it is destroyed.
 */
#include "SetupFixture.h"

#include "service/Calibration.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

TEST(CalibrationPacketTest, LoBeforeHiEachOneByte) {
    EXPECT_EQ(Calibration::packet(7, 3).toBytes(), bytes({0x02, 0x4A, 0x03, 0x07, 0, 0, 0, 0x03}));
    EXPECT_EQ(Calibration::packet(1, 11).toBytes(), bytes({0x02, 0x4A, 0x0B, 0x01, 0, 0, 0, 0x03}));
    // 257 is 0x101; only its low byte 0x01 goes out, and the byte beside it is untouched.
    EXPECT_EQ(Calibration::packet(257, 1).toBytes(),
              bytes({0x02, 0x4A, 0x01, 0x01, 0, 0, 0, 0x03}));
}

TEST_F(SetupFixture, CalibrationRestsTheWatchdogWhileOpen) {
    {
        Calibration calibration(parts(*session).context());
        EXPECT_FALSE(parts(*session).mainTimer().isActive());
        // The receiver stays attached.
        EXPECT_TRUE(bool(parts(*session).port().rxHandler()));
        port->clearWritten();
        EXPECT_TRUE(calibration.write(7, 3));
        EXPECT_TRUE(calibration.write(2, 9));
        // The exact bytes of both packets: nothing else may be sent between them.
        EXPECT_EQ(port->written(),
                  Calibration::packet(7, 3).toBytes() + Calibration::packet(2, 9).toBytes());
        settle();
        EXPECT_EQ(meter.calibration().hi, 2);
        EXPECT_EQ(meter.calibration().lo, 9);
        EXPECT_EQ(meter.calibration().writes, 2);
        port->failIo(true);
        EXPECT_FALSE(calibration.write(1, 1));
        // Lifted before the block ends, so that the destructor works on a sound port.
        port->failIo(false);
    }
    EXPECT_TRUE(linkGivenBack());
}

} // namespace
