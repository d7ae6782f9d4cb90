#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace lx742 {

// Command codes: byte 1 of a CommandPacket.
namespace Cmd {
// Link control and the meter's keys (the LinkPacket).
constexpr std::uint8_t Identify = 'K';
constexpr std::uint8_t ResumeStream = 'a';
constexpr std::uint8_t LinkProbe = 'A';
constexpr std::uint8_t FrameAck = 'X';
constexpr std::uint8_t EraseMemory = 'e';
constexpr std::uint8_t KeyFastSlow = 'F';
constexpr std::uint8_t KeyAC = 'C';
constexpr std::uint8_t KeyRec = 'E';
constexpr std::uint8_t KeyMaxMin = 'M';
constexpr std::uint8_t KeyMaxMinExit = 'N';
constexpr std::uint8_t KeyIntv = 'T';
constexpr std::uint8_t KeyMem = 'R';
constexpr std::uint8_t KeyRecall = 'Q';
constexpr std::uint8_t KeyClock = 'S';
constexpr std::uint8_t KeyUp = 'l';
constexpr std::uint8_t KeyDown = 'L';
constexpr std::uint8_t KeyBacklight = 'W';
// Data logger transfers (PacketSender::loggerPacket).
constexpr std::uint8_t DumpStart = 'P';
constexpr std::uint8_t BlockAck = 'y';
constexpr std::uint8_t BlockNak = 'n';
constexpr std::uint8_t DumpStop = 'Q';
constexpr std::uint8_t RecallEnd = 'X';
constexpr std::uint8_t ReadByte = 'r';
constexpr std::uint8_t WriteByte = 'w';
// Own packets of the setup and calibration windows.
constexpr std::uint8_t CommandMode = 'c';
constexpr std::uint8_t ReadVersion = 'V';
constexpr std::uint8_t Calibrate = 'J';
} // namespace Cmd

constexpr std::uint8_t kStartByte = 0x02;
constexpr std::uint8_t kEndByte = 0x03;

// 8 bytes: 0x02, command code, five argument bytes, 0x03. No checksum.
struct CommandPacket {
    static constexpr int kSize = 8;
    std::array<std::uint8_t, kSize> bytes{kStartByte, 0, 0, 0, 0, 0, 0, kEndByte};

    CommandPacket() = default;
    explicit CommandPacket(std::uint8_t code) { bytes[1] = code; }
    CommandPacket(std::uint8_t code, std::array<std::uint8_t, 5> args) {
        bytes[1] = code;
        for (int i = 0; i < 5; ++i)
            bytes[2 + i] = args[i];
    }
    // A packet whose bytes 1..6 are the given text padded with zeros ("ti", "rtc", "erase").
    static CommandPacket fromText(const char *text);

    std::uint8_t code() const { return bytes[1]; }
    void setCode(std::uint8_t code) { bytes[1] = code; }
    QByteArray toBytes() const {
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), kSize);
    }
    bool operator==(const CommandPacket &o) const { return bytes == o.bytes; }
};

// The meter's 19-byte display frame.
namespace DisplayFrame {
constexpr int kSize = 19;
constexpr int kStatus1 = 1;
constexpr int kStatus2 = 2;
constexpr int kReadNumber = 3;
constexpr int kReading = 5;
constexpr int kMax = 7;
constexpr int kMin = 9;
constexpr int kHours = 11;
constexpr int kMinutes = 12;
constexpr int kSeconds = 13;
constexpr int kDate = 14;
constexpr int kChecksum = 17;
constexpr int kEnd = 18;

// Status 1 bits.
constexpr std::uint8_t kRec = 0x01;
constexpr std::uint8_t kHold = 0x04;
constexpr std::uint8_t kWeightC = 0x08;
constexpr std::uint8_t kSlow = 0x10;
constexpr std::uint8_t kUnder = 0x40;
constexpr std::uint8_t kOver = 0x80;
// Status 2 bits.
constexpr std::uint8_t kBatteryMask = 0x03;
constexpr std::uint8_t kSelectorMask = 0x0C;
constexpr std::uint8_t kSelectMax = 0x04;
constexpr std::uint8_t kSelectMin = 0x08;
constexpr std::uint8_t kSelectBoth = 0x0C;
constexpr std::uint8_t kFull = 0x10;
constexpr std::uint8_t kClockShown = 0x20;
constexpr std::uint8_t kRead = 0x40;

// Low 8 bits of the sum of bytes 1..16, taken as unsigned.
std::uint8_t checksum(const std::uint8_t *frame);
// Byte 18 is the end byte and byte 17 the checksum (byte 0 is the caller's business).
bool passesCheck(const std::uint8_t *frame);
} // namespace DisplayFrame

// The 4 characters the meter answers an Identify with.
namespace IdentReply {
constexpr int kSize = 4;
// True when "742" stands anywhere in the reply.
bool identifiesMeter(const QByteArray &reply);
constexpr int kModel = 742;
} // namespace IdentReply

// A BCD byte read as its two hexadecimal digits taken as a decimal number (0x45 -> 45).
inline int bcdToInt(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}
inline std::uint8_t intToBcd(int v) {
    return std::uint8_t(((v / 10) % 10) << 4 | (v % 10));
}

} // namespace lx742
