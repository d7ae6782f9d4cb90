// Parses arbitrary bytes as a logger memory image, once with the end address
// the image's own header gives and once with a value taken from the header's
// unused bytes 0-2 (up to 131,071, past any image). A good parse must leave a
// consistent store; a failed one must leave the store it was given.
#include "FuzzCheck.h"
#include "logger/MemoryImageParser.h"
#include "logger/MemoryLayout.h"

#include <cstddef>
#include <cstdint>

using namespace lx742;

namespace {

void checkConsistent(const DataSetStore &store, int lastAddress) {
    const size_t sets = store.SetCount.size();
    FUZZ_CHECK(sets >= 1 && sets <= 4000);
    FUZZ_CHECK(store.SetStart.size() == sets && store.SetInterval.size() == sets);
    FUZZ_CHECK(store.SetWeighting.size() == sets && store.SetBegin.size() == sets);
    FUZZ_CHECK(store.SetEnd.size() == sets && store.SetMaxIndex.size() == sets);
    FUZZ_CHECK(store.SetMinIndex.size() == sets && store.SetAverage.size() == sets);
    size_t total = 0;
    int expectedBegin = MemoryLayout::kHeaderSize;
    for (size_t k = 0; k < sets; ++k) {
        const int count = store.SetCount[k];
        FUZZ_CHECK(count >= 0);
        FUZZ_CHECK(store.SetBegin[k] == expectedBegin);
        FUZZ_CHECK(store.SetEnd[k] <= lastAddress);
        FUZZ_CHECK(store.SetEnd[k] >= store.SetBegin[k] + 14);
        FUZZ_CHECK(store.SetInterval[k] >= 0 && store.SetInterval[k] <= 60);
        FUZZ_CHECK(count == 0 || (store.SetMaxIndex[k] < count && store.SetMinIndex[k] < count));
        expectedBegin = store.SetEnd[k] + 1;
        total += size_t(count);
    }
    FUZZ_CHECK(store.Levels.size() == total && store.Times.size() == total);
    for (float level : store.Levels)
        FUZZ_CHECK(level >= 20.0f && level <= 140.0f);
}

void parseWith(const QByteArray &image, int lastAddress) {
    DataSetStore store;
    store.SetCount = {42};
    BadSet bad;
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const ParseResult result = ParseMemoryImage(image, lastAddress, now, store, bad);
    if (result == ParseResult::Ok) {
        checkConsistent(store, lastAddress);
        return;
    }
    FUZZ_CHECK(store.SetCount == std::vector<int>{42} && store.Levels.empty());
    if (result == ParseResult::DataError)
        FUZZ_CHECK(bad.BadSetIndex >= 0 && bad.BadSetIndex < 4000 && bad.BadSetEnd >= 1023);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray image =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    parseWith(image, MemoryLayout::endAddressOf(image));
    if (size >= 3)
        parseWith(image, (data[0] & 1) << 16 | data[1] << 8 | data[2]);
    return 0;
}
