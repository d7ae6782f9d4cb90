#pragma once

#include "FileSave.h"

namespace lx742 {

// The reason for a failed system call's errno, for code that writes files
// with its own calls (the monitor's day files append).
SaveError saveErrorOf(int errorNumber);

// Writes every byte to the descriptor, going on after a signal. Returns 0, or
// the errno of the failure (ENOSPC for a write that took no bytes: no room).
int writeEveryByte(int fd, const char *data, qint64 size);

} // namespace lx742
