#pragma once

#include <QStringList>
#include <iterator>
#include <optional>

class QLocale;

namespace lx742 {

// The sampling-rate list: 0.1, 0.2, 0.5, 1, 2, 5, 10, 20 and 30 seconds.
// Each item also says up to which rate (not included) a recording shows as
// it, so that a rate read from a file or typed in still selects its item.
struct SamplingRate {
    double seconds;
    float upTo;
};
inline constexpr SamplingRate kSamplingRates[] = {
    {0.1, 0.15f}, {0.2, 0.25f}, {0.5, 0.55f}, {1, 1.5f},   {2, 2.5f},
    {5, 5.5f},    {10, 10.5f},  {20, 20.5f},  {30, 30.5f},
};
inline constexpr int kSamplingRateItems = int(std::size(kSamplingRates));

// The list item for a rate: none for 30.5 s and more.
std::optional<int> samplingRateItem(float rate);
// The list's texts, one decimal with the locale's separator.
QStringList samplingRateTexts(const QLocale &locale);
// A rate as the list writes its items (one decimal), or with as many decimals
// as it needs when one would change it.
QString rateText(float rate, const QLocale &locale);

} // namespace lx742
