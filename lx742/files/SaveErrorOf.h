#pragma once

#include "FileSave.h"

namespace lx742 {

// The reason for a failed system call's errno, for code that writes files
// with its own calls (the monitor's day files append).
SaveError saveErrorOf(int errorNumber);

} // namespace lx742
