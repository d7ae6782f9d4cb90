#pragma once

#include "LinkContext.h"

namespace lx742 {

// Pauses the watchdog and the receiver and drains the input, with the
// hourglass meanwhile. The caller attaches the receiver and starts the
// watchdog again when done.
void QuiesceLink(LinkContext &link);

} // namespace lx742
