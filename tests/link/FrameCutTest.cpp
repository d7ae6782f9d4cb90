/*
 * Checks how cutFrame judges the head of a byte buffer: wait for more, skip some bytes, or take a
 * whole frame as good or bad. cutAll plays the receiver's part, removing the reported length after
 * each answer and asking again, so a case lists the full run of answers for its bytes.
 */
#include "link/FrameCut.h"
#include "support/FrameBuilder.h"

#include <gtest/gtest.h>

#include <QList>

using namespace lx742;
using namespace lx742::test;

namespace {

struct CutCase {
    const char *name;
    QByteArray bytes;
    QList<FrameCut> cuts; // until the cutter asks for more
};

// Cuts the whole of bytes, dropping what each answer says, as the receiver does.
QList<FrameCut> cutAll(QByteArray bytes) {
    QList<FrameCut> cuts;
    // The final NeedMore is recorded as well. An answer without progress, or more than 100
    // answers, also ends the loop, so a faulty cutter gives a failed comparison instead of a hang.
    for (;;) {
        const FrameCut cut = cutFrame(bytes);
        cuts << cut;
        if (cut.kind == FrameCut::NeedMore || cut.length <= 0 || cuts.size() > 100)
            return cuts;
        bytes.remove(0, cut.length);
    }
}

QByteArray noStart(int n) {
    return QByteArray(n, '\x55');
}

TEST(FrameCut, DropsWhatCannotBeAFrameAndNoMore) {
    const QByteArray frame = FrameBuilder().withReading(768).bytes(); // no 0x02 inside
    QByteArray wrongEnd = frame;
    wrongEnd[DisplayFrame::kEnd] = '\x04';
    QByteArray badSum = frame;
    badSum[DisplayFrame::kChecksum] = char(badSum[DisplayFrame::kChecksum] ^ 0x80);
    const FrameCut more{FrameCut::NeedMore, 0};
    const FrameCut good{FrameCut::Good, DisplayFrame::kSize};
    const FrameCut bad{FrameCut::BadFrame, DisplayFrame::kSize};
    auto skip = [](int n) { return FrameCut{FrameCut::Skip, n}; };

    // The wrong end byte case has 20 bytes. Skipping the start byte leaves 19 without another one,
    // which go together; without the added byte, 18 would be left and the cutter would wait.
    const QList<CutCase> cases = {
        // Nothing is judged below a frame's length, not even bytes without a start byte.
        {"18 bytes without a start byte wait", noStart(18), {more}},
        {"19 bytes without a start byte go at once", noStart(19), {skip(19), more}},
        {"bytes before a start byte go even when its frame is incomplete",
         noStart(3) + frame.left(16),
         {skip(3), more}},
        {"a doubled start byte: the first goes alone", "\x02" + frame, {skip(1), good, more}},
        {"a wrong end byte costs one byte, even with a right checksum",
         wrongEnd + noStart(1),
         {skip(1), skip(19), more}},
        {"a wrong checksum costs the frame", badSum + frame, {bad, good, more}},
        {"a good frame keeps the bytes after it", frame + frame.left(18), {good, more}},
    };
    for (const CutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<FrameCut> cuts = cutAll(c.bytes);
        // Must stop the case on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(cuts.size(), c.cuts.size());
        for (int i = 0; i < cuts.size(); ++i) {
            EXPECT_EQ(cuts[i].kind, c.cuts[i].kind) << "cut " << i;
            EXPECT_EQ(cuts[i].length, c.cuts[i].length) << "cut " << i;
        }
    }
}

} // namespace
