#pragma once

#include <QString>

namespace lx742 {

// How long a recording of count samples at rate seconds a sample lasts,
// rounded to whole seconds.
qint64 recordingSeconds(qint64 count, double rate);
// "h:mm:ss", as the setup dialog shows the period while the user edits.
QString paddedPeriodText(qint64 seconds);
// "h:m:s" without padding, as the period is first put into the setup dialog.
QString plainPeriodText(qint64 seconds);

} // namespace lx742
