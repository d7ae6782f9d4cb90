/*
 * Turns a chart's content into a binary block and back. Encoding appends little-endian fields in a
 * fixed order: magic, version, settings, points, annotations, cursors and weighting; decoding
 * reads them in that same order, so the two sides must change together. The reader remembers its
 * first failure and from then on yields zeros, which lets the decoder read several fields and test
 * once. Counts are checked against limits and the bytes left before memory is reserved for them.
 * The caller's content is replaced only after the whole block has passed.
 */
#include "chart/ChartStateCodec.h"

#include "files/GraphFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <new>

namespace lx742 {

namespace {

const char kMagic[4] = {'L', 'X', 'C', 'S'};
// A point takes 12 bytes, 8 for X as a double and 4 for Y as a float. Raising either limit can
// break this bound.
static_assert(quint64(ChartStateCodec::kMaxSubsets) * ChartStateCodec::kMaxPoints * 12 <
                  GraphFile::kMaxBlockBytes,
              "a graph file holds full subsets");
// A UTF-16 unit takes at most 3 bytes of UTF-8 (a surrogate pair 4 for 2).
constexpr quint32 kMaxTextBytes = 3 * ChartStateCodec::kMaxTextLength;

// Appends values to a byte array it does not own, which must outlive it. Numbers are converted to
// little endian so that a block reads the same on any machine.
class Writer {
public:
    explicit Writer(QByteArray &out) : out(out) {}
    void raw(const void *p, int n) { out.append(static_cast<const char *>(p), n); }
    void u8(quint8 v) { out.append(char(v)); }
    void u16(quint16 v) {
        v = qToLittleEndian(v);
        raw(&v, 2);
    }
    void u32(quint32 v) {
        v = qToLittleEndian(v);
        raw(&v, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double d) {
        // The bits are copied into an integer because the byte order conversion works on integers;
        // the value itself is not rounded.
        quint64 v;
        std::memcpy(&v, &d, 8);
        v = qToLittleEndian(v);
        raw(&v, 8);
    }
    void f32(float f) {
        quint32 v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void string(const QString &s) {
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not characters, and no terminator follows: "é" is written
        // as length 2 and two bytes.
        u32(quint32(utf8.size()));
        out.append(utf8);
    }
    void color(const QColor &c) {
        // A colour takes 5 bytes, valid or not: a flag, then the RGBA value. The flag keeps an
        // invalid colour, which can mean "use the default", apart from transparent black.
        u8(c.isValid());
        u32(c.isValid() ? c.rgba() : 0);
    }

private:
    QByteArray &out;
};

// Walks over a block it does not own, which must stay alive and unchanged meanwhile. Once a read
// fails, ok() stays false and later reads fail too, so a zero returned by a getter means nothing
// until ok() has been checked.
class Reader {
public:
    explicit Reader(const QByteArray &in) : p(in.constData()), left(in.size()) {}
    bool ok() const { return good; }
    bool atEnd() const { return left == 0; }
    qsizetype remaining() const { return left; }
    bool raw(void *dst, qsizetype n) {
        // A read that does not fit leaves the target, the position and the bytes left untouched,
        // so the getters return the zero they started with.
        if (!good || n > left) {
            good = false;
            return false;
        }
        std::memcpy(dst, p, size_t(n));
        p += n;
        left -= n;
        return true;
    }
    quint8 u8() {
        quint8 v = 0;
        raw(&v, 1);
        return v;
    }
    quint16 u16() {
        quint16 v = 0;
        raw(&v, 2);
        return qFromLittleEndian(v);
    }
    quint32 u32() {
        quint32 v = 0;
        raw(&v, 4);
        return qFromLittleEndian(v);
    }
    qint32 i32() { return qint32(u32()); }
    double f64() {
        quint64 v = 0;
        raw(&v, 8);
        v = qFromLittleEndian(v);
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    float f32() {
        const quint32 v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    bool boolean() {
        const quint8 v = u8();
        // Only 0 and 1 are ever written, so another value is treated as damage rather than as
        // true.
        if (v > 1)
            good = false;
        return v == 1;
    }
    QString string() {
        const quint32 n = u32();
        // The length is tested before it is used, so a damaged one can neither read past the block
        // nor ask for a huge string.
        if (!good || n > quint64(left) || n > kMaxTextBytes) {
            good = false;
            return {};
        }
        const QString s = QString::fromUtf8(p, qsizetype(n));
        p += n;
        left -= n;
        // The byte limit alone is too loose: ASCII takes one byte per character, so it would let
        // through three times the permitted length.
        if (s.size() > ChartStateCodec::kMaxTextLength)
            good = false;
        return s;
    }
    // The program never writes NaN or infinity: such a number is damage.
    double finite() {
        const double d = f64();
        if (!std::isfinite(d))
            good = false;
        return d;
    }
    float finiteF32() {
        const float f = f32();
        if (!std::isfinite(f))
            good = false;
        return f;
    }
    QColor color() {
        const bool valid = boolean();
        // Read even when the flag says invalid, to stay in step with the 5 bytes written.
        const QRgb rgba = u32();
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    // Rejects a count whose items could not fit in the bytes left.
    bool fits(quint64 count, quint64 bytesEach) {
        // The product is formed in 64 bits. With 100 bytes left, 20 colours of 5 bytes fit and 21
        // do not.
        if (!good || count * bytesEach > quint64(left))
            good = false;
        return good;
    }
    void fail() { good = false; }

private:
    const char *p;
    qsizetype left;
    bool good = true;
};

// The order of these calls is the file format and readSettings() mirrors it. A field added,
// removed or moved here changes the layout of the block and needs a new version.
void writeSettings(Writer &w, const ChartSettings &s) {
    w.string(s.mainTitle);
    w.string(s.subTitle);
    w.string(s.xAxisLabel);
    w.string(s.yAxisLabel);
    w.color(s.graphForeColor);
    w.color(s.graphBackColor);
    w.color(s.deskColor);
    w.color(s.textColor);
    w.color(s.yAxisColor);
    w.u32(quint32(s.subsetLineColors.size()));
    for (const QColor &c : s.subsetLineColors)
        w.color(c);
    w.u8(quint8(s.gridStyle));
    w.i32(s.lineWidth);
    w.f64(s.nullValueY);
    w.u8(s.manualScaleX);
    w.f64(s.manualMinX);
    w.f64(s.manualMaxX);
    w.u8(s.manualScaleY);
    w.f64(s.manualMinY);
    w.f64(s.manualMaxY);
    w.u8(quint8(s.allowZooming));
    w.u8(s.showVertLineAnnotations);
    w.u8(s.showGraphAnnotations);
    w.u8(s.allowDataHotSpots);
}

// Returns false on the first count or value out of range and may leave s half filled, so the
// caller must discard it then. Reads cut short by the end of the block give zeros that can pass
// the range checks; the final ok() catches those.
bool readSettings(Reader &r, ChartSettings &s) {
    s.mainTitle = r.string();
    s.subTitle = r.string();
    s.xAxisLabel = r.string();
    s.yAxisLabel = r.string();
    s.graphForeColor = r.color();
    s.graphBackColor = r.color();
    s.deskColor = r.color();
    s.textColor = r.color();
    s.yAxisColor = r.color();
    const quint32 colors = r.u32();
    if (!r.fits(colors, 5) || colors > ChartStateCodec::kMaxLineColors)
        return false;
    s.subsetLineColors.clear();
    for (quint32 i = 0; i < colors; ++i)
        s.subsetLineColors.append(r.color());
    const quint8 grid = r.u8();
    // Checked before the cast, so that no value without an enumerator gets into the settings. The
    // test relies on None being the highest grid style.
    if (grid > quint8(GridStyle::None))
        return false;
    s.gridStyle = GridStyle(grid);
    s.lineWidth = r.i32();
    if (s.lineWidth < 0 || s.lineWidth > ChartStateCodec::kMaxLineWidth)
        return false;
    s.nullValueY = r.finite();
    s.manualScaleX = r.boolean();
    s.manualMinX = r.finite();
    s.manualMaxX = r.finite();
    s.manualScaleY = r.boolean();
    s.manualMinY = r.finite();
    s.manualMaxY = r.finite();
    const quint8 zoom = r.u8();
    if (zoom > quint8(ZoomMode::HorizontalPlusVertical))
        return false;
    s.allowZooming = ZoomMode(zoom);
    s.showVertLineAnnotations = r.boolean();
    s.showGraphAnnotations = r.boolean();
    s.allowDataHotSpots = r.boolean();
    return r.ok();
}

} // namespace

// Each subset must hold at least c.points values in both x and y, as they are indexed without a
// check. Limits are not applied here: content beyond those of decode() is still written, but
// cannot be read back.
QByteArray ChartStateCodec::encode(const ChartContent &c) {
    QByteArray out;
    // Reserving up front avoids repeated copying while the points are appended: 2 subsets of 1000
    // points give 24000 bytes. The extra 1024 is only an allowance for the rest, and the array
    // grows if that is not enough.
    const qsizetype pointBytes = qsizetype(c.subsets.size()) * c.points * 12;
    out.reserve(pointBytes + 1024);
    Writer w(out);
    w.raw(kMagic, 4);
    w.u16(kVersion);
    writeSettings(w, c.settings);
    w.u32(quint32(c.subsets.size()));
    w.u32(quint32(c.points));
    for (const Subset &s : c.subsets) {
        // A subset's X values come first as one run, then its Y values; they are not interleaved.
        for (int i = 0; i < c.points; ++i)
            w.f64(s.x[size_t(i)]);
        for (int i = 0; i < c.points; ++i)
            w.f32(s.y[size_t(i)]);
    }
    w.u32(quint32(c.annotations.size()));
    // The map is walked in ascending index order, so equal annotations give equal bytes whatever
    // order they were added in.
    for (auto it = c.annotations.cbegin(); it != c.annotations.cend(); ++it) {
        w.i32(it.key());
        w.i32(it->type);
        w.f64(it->x);
        w.f64(it->y);
        w.string(it->text);
        w.color(it->color);
    }
    // Both cursors are written even when not set, so no count is needed.
    for (const LineCursor &cursor : c.cursors) {
        w.u8(cursor.set);
        w.f64(cursor.x);
        w.string(cursor.text);
    }
    w.u8(quint8(c.weighting));
    return out;
}

// On false, out keeps its former content, also when memory runs out, because decodeChecked()
// assigns it as its last step.
bool ChartStateCodec::decode(const QByteArray &block, ChartContent &out) {
    // The limits keep a block small, but memory may still run out.
    try {
        return decodeChecked(block, out);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool ChartStateCodec::decodeChecked(const QByteArray &block, ChartContent &out) {
    if (block.size() > GraphFile::kMaxBlockBytes)
        return false;
    Reader r(block);
    char magic[4] = {};
    if (!r.raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    const quint16 version = r.u16();
    if (!r.ok() || version < kFirstVersion || version > kVersion)
        return false;

    ChartContent c;
    if (!readSettings(r, c.settings))
        return false;
    const quint32 subsets = r.u32();
    const quint32 points = r.u32();
    // The order of the tests matters: the limits come first and keep the product small enough for
    // fits() to multiply by 12 without overflow. For 2 subsets of 500 points, 12000 bytes must be
    // left before the vectors are resized.
    if (!r.ok() || subsets > kMaxSubsets || points > kMaxPoints ||
        !r.fits(quint64(subsets) * points, 12))
        return false;
    c.points = int(points);
    c.subsets.resize(subsets);
    for (Subset &s : c.subsets) {
        s.x.resize(points);
        s.y.resize(points);
        for (quint32 i = 0; i < points; ++i)
            s.x[i] = r.finite();
        for (quint32 i = 0; i < points; ++i)
            s.y[i] = r.finiteF32();
        // Stops after the first damaged subset instead of allocating and filling the remaining
        // ones with zeros.
        if (!r.ok())
            return false;
    }
    const quint32 annotations = r.u32();
    // An annotation takes at least 29 bytes: index, type, x, y, text length, colour.
    if (annotations > kMaxAnnotations || !r.fits(annotations, 29))
        return false;
    for (quint32 i = 0; i < annotations; ++i) {
        const qint32 index = r.i32();
        GraphAnnotation a;
        a.type = r.i32();
        a.x = r.finite();
        a.y = r.finite();
        a.text = r.string();
        a.color = r.color();
        if (!r.ok())
            return false;
        // If an index occurs twice, the later annotation replaces the earlier one.
        c.annotations.insert(index, a);
    }
    for (LineCursor &cursor : c.cursors) {
        cursor.set = r.boolean();
        cursor.x = r.finite();
        cursor.text = r.string();
    }
    // Version 1 blocks end after the cursors; their weighting stays Unknown, the default of
    // ChartContent.
    if (version >= 2) {
        const quint8 weighting = r.u8();
        if (weighting > quint8(Weighting::Mixed))
            return false;
        c.weighting = Weighting(weighting);
    }
    // Bytes left over are refused as well, so a field appended to the format must come with a new
    // version and be read only for it.
    if (!r.ok() || !r.atEnd())
        return false;
    out = std::move(c);
    return true;
}

} // namespace lx742
