#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs next to this file, from frames like
the tests' (tests/support/FrameBuilder.h), and the logger memory images that
the parser tests load and the memory image target takes as its seeds
(tests/fixtures/logger). Run it again after changing it."""
from pathlib import Path

HERE = Path(__file__).resolve().parent
LOGGER_FIXTURES = HERE.parents[1] / "tests" / "fixtures" / "logger"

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
    folder = LOGGER_FIXTURES if target == "memory_image" else HERE / target
    folder.mkdir(parents=True, exist_ok=True)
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


# Chart state blocks, laid out as lx742/chart/ChartStateCodec.cpp writes them.
# Without a weighting the block is of the first version, as earlier builds
# wrote it; with one (1 A, 2 C, 3 both) of the second.
def chart_state(points, annotations=(), cursors=((0, 0.0, ""), (0, 0.0, "")), weighting=None):
    import struct
    def string(s):
        b = s.encode()
        return struct.pack("<I", len(b)) + b
    def color(rgba=None):
        return struct.pack("<BI", rgba is not None, rgba or 0)
    out = b"LXCS" + struct.pack("<H", 1 if weighting is None else 2)
    out += string("Main") + string(" ") + string("Time") + string("dB")
    out += color(0xFFBEBEBE) + color(0xFF000000) + color(0xFFBEBEBE) + color(0xFF000000)
    out += color(0xFFFF0000) + struct.pack("<I", 2) + color(0xFFFFFF00) + color(0xFFFF0000)
    out += struct.pack("<BidBddBddBBBB", 2, 1, 9999.0, 1, 46000.5, 46000.6, 1, 30.0, 130.0,
                       2, 1, 1, 0)
    out += struct.pack("<II", 1, len(points))
    out += b"".join(struct.pack("<d", x) for x, _ in points)
    out += b"".join(struct.pack("<f", y) for _, y in points)
    out += struct.pack("<I", len(annotations))
    for index, kind, x, y, text, rgba in annotations:
        out += struct.pack("<iidd", index, kind, x, y) + string(text) + color(rgba)
    for shown, x, text in cursors:
        out += struct.pack("<Bd", shown, x) + string(text)
    if weighting is not None:
        out += bytes([weighting])
    return out


second = 1 / 86400
write("chart_state", "empty-chart", chart_state([]))
write("chart_state", "points-with-nulls",
      chart_state([(46000.5 + i * second, 9999.0 if i == 3 else 60.0 + i) for i in range(8)]))
write("chart_state", "annotations-and-cursors",
      chart_state([(46000.5, 70.0), (46000.5 + second, 71.0)],
                  [(2, 2, 46000.5, 70.0, "12:00:00\r70.0 dB", 0xFFFFFF00),
                   (5, 0, 46000.5, 80.0, "note", None), (6, 0, 0.0, 0.0, "", None)],
                  ((1, 46000.5, "|t12:00:00\n70.0dB"), (1, 46000.5 + second, "|t12:00:01\n71.0dB"))))
lceq = chart_state([(46000.5, 70.0), (46000.5 + second, 71.0)], weighting=2)
write("chart_state", "weighting-c", lceq)
# A graph file of a C-weighted recording: the length prefix and the block.
(HERE.parents[1] / "tests" / "fixtures" / "graph" / "two-points-lceq.ghf").write_bytes(
    len(lceq).to_bytes(4, "little") + lceq)


# Logger memory images, the parser tests' hand-made fixtures (they keep their
# expected values by hand): a header with the set count (bytes 9-10) and the
# end address (12-13), data sets from 1024 on.
def memory(sets, end, body):
    head = bytearray(1024)
    head[9:11] = sets.to_bytes(2, "big")
    head[12:14] = end.to_bytes(2, "big")
    return bytes(head) + body


EXAMPLE_SET = bytes([0xA5, 0x5A, 0x08, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05,
                     0x00, 0x00, 0x03, 0x01, 0xF4, 0x02, 0x58, 0x03, 0x20, 0x5A, 0xA5])


def data_set(count, reading=b"\x02\x58"):
    return (bytes([0xA5, 0x5A, 0x08, 0x24, 0x03, 0x15, 0x10, 0x30, 0x00, 0x00, 0x05]) +
            count.to_bytes(3, "big") + reading * count + b"\x5A\xA5")


example = memory(1, 1045, EXAMPLE_SET)
write("memory_image", "one-set", example)
write("memory_image", "count-field-on-page-boundary",
      memory(2, 1289, data_set(114) + data_set(3)[:16] + b"\x5A\xA5" + data_set(3)[18:]))
write("memory_image", "start-damage-at-1280",
      memory(2, 1301, data_set(120) + b"\x00" + data_set(3)[1:]))
write("memory_image", "cut-in-second-set", memory(2, 0xFFFF, EXAMPLE_SET + b"\xA5\x5A\x08\x24"))
write("memory_image", "three-sets", memory(3, 1141, data_set(10) + data_set(20) + data_set(5)))

# Collection files (the image with its filler up to EndAddress + 257) and
# capture files.
write("collection_capture", "collection.rec", example + b"\x33" * 400)
write("collection_capture", "collection-without-sets.rec", memory(0, 1045, EXAMPLE_SET))
write("collection_capture", "readings.CAP",
      b"85.3\t2024-03-15\t10:30:05\tdBA\tFAST\t\r\n" +
      b"----\t2024-03-15\t10:30:06\tdBC\tSLOW\t\r\n" + b"\t\t\t\t\t\r\n" * 97)
write("collection_capture", "capture-long-line.CAP", b"x\t" + b"y" * 198 + b"\r\nz\tz\r\n")


# Text files as reading lists: the first byte sets the bytes a read (0xFF: all at once).
write("text_file", "graph-text-in-7-byte-reads",
      bytes([6]) + b"12/15/26\t23:59:59\t85.3\r\n12/16/26\t00:00:00\t86.0\r\n")
write("text_file", "csv-then-empty-line",
      bytes([0xFF]) + b"2026-12-15,10:00:00,60.1\n2026-12-15,10:00:01,60.2\n\nafter,the,end\n")
write("text_file", "header-more-fields-utf8",
      bytes([40]) + b"Date\tTime\tLevel\r\n1\t2\t3\t4\t5\t6\t7\t8\r\nStra\xc3\x9fe\t\xe2\x82\r\n")
write("text_file", "long-line", bytes([255]) + b"x\t" + b"y" * 198 + b"\r\nz\tz\r\n")
# Past 64 KiB without a line end: the reader stops looking for one.
write("text_file", "line-past-64k", bytes([255]) + b"a\t" + b"b" * 66000 + b"\n")
