/*
 * Checks byte-level rules of the link's packets: when a received display frame counts as valid,
 * which identification replies name the meter, and how commands are laid out in eight bytes.
 */
#include "link/Packets.h"

#include <gtest/gtest.h>

using namespace lx742;

TEST(DisplayFrameCheck, ChecksumIsTheLowByteOfTheUnsignedSum) {
    std::uint8_t frame[DisplayFrame::kSize] = {0x02, 0x80, 0x80};
    frame[DisplayFrame::kEnd] = 0x03;
    frame[DisplayFrame::kChecksum] = 0x00; // 0x80 + 0x80 = 256: a checksum of 0 matches
    EXPECT_TRUE(DisplayFrame::passesCheck(frame));
    frame[DisplayFrame::kChecksum] = 0x01;
    EXPECT_FALSE(DisplayFrame::passesCheck(frame));
    frame[DisplayFrame::kChecksum] = 0x00;
    // The checksum fits again here, so the wrong end byte alone must cause the refusal.
    frame[DisplayFrame::kEnd] = 0x02;
    EXPECT_FALSE(DisplayFrame::passesCheck(frame));
}

TEST(IdentReply, IdentifiesTheMeterWhen742StandsAnywhere) {
    EXPECT_TRUE(IdentReply::identifiesMeter("742A"));
    EXPECT_TRUE(IdentReply::identifiesMeter("A742"));
    EXPECT_FALSE(IdentReply::identifiesMeter("7A42"));
    EXPECT_FALSE(IdentReply::identifiesMeter("74 2"));
    EXPECT_FALSE(IdentReply::identifiesMeter(QByteArray("\x00\x00\x00\x00", 4)));
}

TEST(CommandPacket, TextPacketsFillTheArgumentBytes) {
    // The literal is split because a hex escape takes in every hex digit after it: "\x02e" would
    // be the single byte 0x2E. The K below is no hex digit and can follow directly.
    EXPECT_EQ(CommandPacket::fromText("erase").toBytes(), QByteArray("\x02"
                                                                     "erase"
                                                                     "\x00\x03",
                                                                     8));
    EXPECT_EQ(CommandPacket(Cmd::Identify).toBytes(),
              QByteArray("\x02K\x00\x00\x00\x00\x00\x03", 8));
}
