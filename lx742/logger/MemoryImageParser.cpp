#include "MemoryImageParser.h"

#include "MemoryLayout.h"
#include "graph/DateTimeValue.h"

#include <QDate>
#include <QTime>

namespace lx742 {

namespace {

constexpr int kBytesPerReading = 2;
constexpr int kStartMarker1 = 0xA5;
constexpr int kStartMarker2 = 0x5A;
constexpr int kEndMarker1 = 0x5A;
constexpr int kEndMarker2 = 0xA5;
constexpr int kDefaultInterval = 2;
constexpr float kFallbackLevel = 50.0f;

// Reads of the image never go past its end. A marker byte beyond it is -1 and
// matches nothing; any other field byte beyond it reads as 0.
class ImageReader {
public:
    explicit ImageReader(const QByteArray &image)
        : data_(reinterpret_cast<const unsigned char *>(image.constData())), size_(image.size()) {}

    int marker(qint64 address) const {
        return address >= 0 && address < size_ ? data_[address] : -1;
    }
    int byte(qint64 address) const { return address >= 0 && address < size_ ? data_[address] : 0; }
    qint64 size() const { return size_; }

private:
    const unsigned char *data_;
    qint64 size_;
};

// -1 when either digit is no decimal digit.
int bcd(int value) {
    const int high = value >> 4;
    const int low = value & 0x0F;
    return high <= 9 && low <= 9 ? high * 10 + low : -1;
}

// The set header's start time; now when the fields hold no valid moment. The
// value is the calendar reading itself, whatever daylight saving does.
double startTime(const ImageReader &in, qint64 b, double now) {
    int field[6];
    for (int i = 0; i < 6; ++i) {
        field[i] = bcd(in.byte(b + 3 + i));
        if (field[i] < 0)
            return now;
    }
    const QDate date(2000 + field[0], field[1], field[2]);
    const QTime time(field[3], field[4], field[5]);
    if (!date.isValid() || !time.isValid())
        return now;
    return double(QDate(1899, 12, 30).daysTo(date)) +
           double(time.msecsSinceStartOfDay()) / (kSecondsPerDay * 1000.0);
}

int interval(const ImageReader &in, qint64 b) {
    const int seconds = in.byte(b + 10);
    const int value = (in.byte(b + 9) & 0x0F) * 60 + (seconds >> 4) * 10 + (seconds & 0x0F);
    return value > 60 || value < 0 ? kDefaultInterval : value;
}

// The second end marker byte of the set at b. The stored count is trusted
// only when it does not straddle a page boundary and its end markers are
// where it says; otherwise the readings are scanned for the end marker.
qint64 findEnd(const ImageReader &in, qint64 b, qint64 lastAddress) {
    qint64 e = b + 14;
    if ((b + 11) % 256 != 255) {
        const qint64 n = qint64(in.byte(b + 11)) << 16 | in.byte(b + 12) << 8 | in.byte(b + 13);
        e = n * kBytesPerReading + b + 15;
        if (e <= lastAddress && in.marker(e - 1) == kEndMarker1 && in.marker(e) == kEndMarker2)
            return e;
    }
    // Past the image no pair can match, so the scan stops there too.
    const qint64 scanEnd = qMin(lastAddress, in.size() - 2);
    for (qint64 p = b + 14; p <= scanEnd; p += 2) {
        if (in.marker(p) == kEndMarker1 && in.marker(p + 1) == kEndMarker2)
            return p + 1;
    }
    return e;
}

// Marker damage at a page boundary is excused: the meter's page writes can
// leave a boundary byte behind.
bool markersHold(const ImageReader &in, qint64 b, qint64 e) {
    if (in.marker(b) != kStartMarker1 || in.marker(b + 1) != kStartMarker2)
        return b % 256 == 0;
    if (in.marker(e - 1) != kEndMarker1 || in.marker(e) != kEndMarker2)
        return (e - 1) % 256 == 0;
    return true;
}

void addReadings(const ImageReader &in, int k, DataSetStore &store) {
    const double t0 = store.SetStart[k];
    const double step = store.SetInterval[k] / kSecondsPerDay;
    float max = -99999.0f;
    float min = 99999.0f;
    int maxIndex = 0;
    int minIndex = 0;
    double sum = 0.0;
    int j = 0;
    for (qint64 p = qint64(store.SetBegin[k]) + 14; p < qint64(store.SetEnd[k]) - 1; p += 2) {
        float level = float(((in.byte(p) & 0x0F) * 256 + in.byte(p + 1)) * 0.1);
        if (level < 20.0f || level > 140.0f) {
            level = kFallbackLevel;
            store.Replaced.push_back(int(store.Levels.size()));
        }
        store.Levels.push_back(level);
        store.Times.push_back(t0 + j * step);
        sum += level;
        if (level > max) {
            max = level;
            maxIndex = j;
        }
        if (level < min) {
            min = level;
            minIndex = j;
        }
        ++j;
    }
    const int count = store.SetCount[k];
    store.SetMaxIndex.push_back(maxIndex);
    store.SetMinIndex.push_back(minIndex);
    store.SetAverage.push_back(count != 0 ? sum / count : sum);
}

} // namespace

ParseResult ParseMemoryImage(const QByteArray &MemoryImage, int LastAddress, const QDateTime &now,
                             DataSetStore &store, BadSet &bad) {
    const ImageReader in(MemoryImage);
    const int sets = in.byte(MemoryLayout::kSetCount) * 256 + in.byte(MemoryLayout::kSetCount + 1);
    if (sets == 0)
        return ParseResult::NoSets;
    if (sets > MemoryLayout::kMaxDataSets)
        return ParseResult::TooManySets;

    const double nowValue = toDateTimeValue(now);
    DataSetStore parsed;
    qint64 b = MemoryLayout::kHeaderSize;
    for (int k = 0; k < sets; ++k) {
        const qint64 e = findEnd(in, b, LastAddress);
        if (!markersHold(in, b, e) || e > LastAddress) {
            bad.BadSetIndex = k;
            bad.BadSetEnd = int(b - 1);
            return ParseResult::DataError;
        }
        const qint64 n = (e - b - 15) / kBytesPerReading;
        parsed.SetCount.push_back(n > 0 ? int(n) : 0);
        parsed.SetBegin.push_back(int(b));
        parsed.SetEnd.push_back(int(e));
        parsed.SetWeighting.push_back(std::uint8_t(in.byte(b + 2)));
        parsed.SetStart.push_back(startTime(in, b, nowValue));
        parsed.SetInterval.push_back(interval(in, b));
        b = e + 1;
    }

    qint64 total = 0;
    for (int count : parsed.SetCount)
        total += count;
    parsed.Levels.reserve(size_t(total));
    parsed.Times.reserve(size_t(total));
    for (int k = 0; k < sets; ++k)
        addReadings(in, k, parsed);
    store = std::move(parsed);
    return ParseResult::Ok;
}

} // namespace lx742
