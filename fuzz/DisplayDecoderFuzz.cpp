// Decodes a stream of display frames into a panel that checks every drawing
// call, while the panel is opened and closed and time passes between frames,
// so that the change caches, a new panel's full redraw and the MAX/MIN blink
// all run. After each frame an open panel must show what a new panel shows for
// that frame alone, except where the display keeps older state on purpose.
//
// The input is a run of 19-byte records shaped like frames. Byte 0, the start
// byte's place, steers the session: bits 0-1 open a new panel (0, when none is
// open) or close it (1); bits 2-4 let 0..7 quarter seconds pass before the
// frame; bits 5-7 pick the locale. Bytes 1..16 are the frame's payload; the
// target writes the start byte, checksum and end byte, so a captured stream of
// frames is an input as it is (0x02 leaves the panel open and the clock still).
#include "FuzzCheck.h"
#include "VirtualPlatform.h"
#include "display/DisplayDecoder.h"
#include "display/PanelRecord.h"
#include "link/FrameCut.h"
#include "link/Packets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lx742;

namespace {

constexpr int kBlinkMs = 500;
constexpr int kStepMs = 250;

// Keeps what the panel shows; fails on digit and battery images the panel does not have.
struct CheckedPanel : PanelRecord {
    void setDigitImage(int position, int index) override {
        FUZZ_CHECK(position >= 0 && position < 4);
        FUZZ_CHECK(index >= 0 && index <= DisplayDecoder::kBlankDigit);
        PanelRecord::setDigitImage(position, index);
    }
    void setBatteryLevel(int level) override {
        FUZZ_CHECK(level >= 0 && level <= 3);
        PanelRecord::setBatteryLevel(level);
    }
};

// A decoder with its own state and clock, as the program has it.
struct Display {
    Display() : timer(platform.createTimer(kBlinkMs)), decoder(platform, state, *timer, blinkBusy) {
        timer->setHandler([this] { decoder.MaxMinTimerTimer(); });
    }
    sim::VirtualPlatform platform;
    DisplayState state;
    bool blinkBusy = false;
    std::unique_ptr<Timer> timer;
    DisplayDecoder decoder;
};

const QLocale &localeFor(std::uint8_t control) {
    static const std::array<QLocale, 8> locales{
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Finnish, QLocale::Finland),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Korean, QLocale::SouthKorea),
        QLocale(QLocale::Italian, QLocale::Italy),
    };
    return locales[control >> 5];
}

// The open panel against a new one given only this frame. The reference
// decoder is reused with its state reset, which is all a new panel starts from.
void compareWithNewPanel(const CheckedPanel &shown, const QByteArray &frame,
                         const QLocale &locale) {
    static Display fresh;
    fresh.state = DisplayState();
    fresh.timer->stop();
    // The clock text is not compared (it changes only with the seconds byte): skip drawing it.
    fresh.state.LastSeconds = std::uint8_t(frame[DisplayFrame::kSeconds]);
    fresh.decoder.setLocale(locale);
    CheckedPanel expected;
    fresh.decoder.setPanel(&expected);
    fresh.decoder.DecodeDisplayFrame(frame);
    fresh.decoder.setPanel(nullptr);

    // Numbers the digits cannot show leave older digits in place.
    if (expected.digits[0] >= 0)
        FUZZ_CHECK(shown.digits == expected.digits);
    // Holding without a selection, or blinking, leaves MAX and MIN as they were.
    const DecodedFrame d = DecodedFrame::fromBytes(frame);
    if (!d.hold || d.selector == DisplayFrame::kSelectMax ||
        d.selector == DisplayFrame::kSelectMin) {
        FUZZ_CHECK(shown.max == expected.max);
        FUZZ_CHECK(shown.min == expected.min);
    }
    FUZZ_CHECK(shown.rec == expected.rec);
    FUZZ_CHECK(shown.speed == expected.speed);
    FUZZ_CHECK(shown.weighting == expected.weighting);
    FUZZ_CHECK(shown.under == expected.under);
    FUZZ_CHECK(shown.over == expected.over);
    FUZZ_CHECK(shown.autoOff == expected.autoOff);
    FUZZ_CHECK(shown.battery == expected.battery);
    FUZZ_CHECK(shown.clock == expected.clock);
    FUZZ_CHECK(shown.read == expected.read);
    if (expected.read)
        FUZZ_CHECK(shown.readNumber == expected.readNumber);
    FUZZ_CHECK(shown.bar == expected.bar);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Frame times in local time would look up the time zone file at every frame.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Display display;
    std::unique_ptr<CheckedPanel> panel = std::make_unique<CheckedPanel>();
    display.decoder.setPanel(panel.get());
    display.decoder.setRealTimeSampler([](float, const QDateTime &) {});

    for (std::size_t at = 0; at + DisplayFrame::kSize <= size; at += DisplayFrame::kSize) {
        const std::uint8_t control = data[at];
        switch (control & 3) {
        case 0:
            if (!panel) {
                // As View, Control Panel does.
                panel = std::make_unique<CheckedPanel>();
                display.decoder.setPanel(panel.get());
                display.state.PanelRefreshAll = true;
            }
            break;
        case 1:
            display.decoder.setPanel(nullptr);
            panel.reset();
            break;
        }
        display.platform.advance(((control >> 2) & 7) * kStepMs);
        display.decoder.setLocale(localeFor(control));

        QByteArray frame(reinterpret_cast<const char *>(data + at), DisplayFrame::kSize);
        frame[0] = char(kStartByte);
        frame[DisplayFrame::kChecksum] =
            char(DisplayFrame::checksum(reinterpret_cast<const std::uint8_t *>(frame.data())));
        frame[DisplayFrame::kEnd] = char(kEndByte);
        FUZZ_CHECK(cutFrame(frame).kind == FrameCut::Good);
        display.decoder.DecodeDisplayFrame(frame);
        FUZZ_CHECK(!display.blinkBusy);
        if (panel) {
            // MAX and MIN blink exactly while both are held, whatever came before.
            const DecodedFrame d = DecodedFrame::fromBytes(frame);
            FUZZ_CHECK(display.timer->isActive() ==
                       (d.hold && d.selector == DisplayFrame::kSelectBoth));
            compareWithNewPanel(*panel, frame, localeFor(control));
        }
    }
    return 0;
}
