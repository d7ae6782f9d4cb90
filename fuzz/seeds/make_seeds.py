#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs next to this file, from frames like
the tests' (tests/support/FrameBuilder.h). Run it again after changing it."""
from pathlib import Path

HERE = Path(__file__).resolve().parent

HOLD, REC, WEIGHT_C, SLOW, UNDER, OVER = 0x04, 0x01, 0x08, 0x10, 0x40, 0x80
SEL_MAX, SEL_MIN, SEL_BOTH, FULL, CLOCK, READ = 0x04, 0x08, 0x0C, 0x10, 0x20, 0x40


def frame(reading=555, s1=0, s2=CLOCK | 3, read_no=0, mx=0, mn=0,
          clock=(0x13, 0x45, 0x07, 0x15, 0x12, 0x26), start=0x02):
    b = [start, s1, s2, read_no, 0, reading >> 8, reading & 0xFF,
         mx >> 8, mx & 0xFF, mn >> 8, mn & 0xFF, *clock]
    b += [sum(b[1:17]) & 0xFF, 0x03]
    return bytes(b)


def seconds(n):
    return (0x13, 0x45, (n // 10) << 4 | n % 10, 0x15, 0x12, 0x26)


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / name).write_bytes(data)


# Frame cutter: the first byte sets the read size (value + 1 bytes).
good = frame()
bad = good[:17] + bytes([good[17] ^ 1]) + good[18:]
write("frame_cut", "frames-in-7-byte-reads", bytes([6]) + good + frame(600) + frame(700))
write("frame_cut", "garbage-then-frame", bytes([255]) + b"\x11\x22\x33" + good)
write("frame_cut", "bad-then-good", bytes([18]) + bad + good)
write("frame_cut", "lost-start-byte", bytes([0]) + good[1:] + frame(600))
write("frame_cut", "good-inside-bad", bytes([40]) + b"\x02\x11\x22\x33\x44" +
      frame(clock=seconds(3)))

# Display decoder: records of 19 bytes whose first byte steers the session
# (0x02: as received; 0x01: close the panel; 0x00: open a new one; bits 2-4:
# quarter seconds passing; bits 5-7: the locale).
def steer(f, control):
    return bytes([control]) + f[1:]

write("display_decoder", "readings-second-by-second",
      b"".join(frame(r, clock=seconds(s)) for s, r in enumerate([555, 600, 999, 1000, 1234, 11000])))
write("display_decoder", "hold-max-min-both-blinking",
      frame(800, HOLD, CLOCK | SEL_MAX, mx=950) + frame(800, HOLD, CLOCK | SEL_MIN, mn=420) +
      steer(frame(800, HOLD, CLOCK | SEL_BOTH), 0x02 | 4 << 2) +
      steer(frame(800, HOLD, CLOCK | SEL_BOTH), 0x02 | 6 << 2) + frame(800))
write("display_decoder", "recall-read-bcd",
      frame(0x0655, 0, READ | 2, read_no=12) + frame(0x1234, 0, READ | 1, read_no=0xF0))
write("display_decoder", "annunciators-and-battery",
      frame(300, REC | SLOW | WEIGHT_C, 0) + frame(1300, OVER, FULL | 1) +
      frame(200, UNDER, 2) + frame(555, 0, 3))
write("display_decoder", "panel-closed-and-reopened",
      frame(555) + steer(frame(600, HOLD, CLOCK | SEL_BOTH), 0x01) +
      steer(frame(700, REC), 0x01 | 4 << 2) + steer(frame(700, REC), 0x00 | 1 << 5) + frame(800))
