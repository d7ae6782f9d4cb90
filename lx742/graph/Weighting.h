#pragma once

namespace lx742 {

// The frequency weighting readings were taken with, where it is known. A
// recording during which the meter's weighting was switched holds both: its
// figures have no single weighting to be named after.
enum class Weighting { Unknown, A, C, Mixed };

} // namespace lx742
