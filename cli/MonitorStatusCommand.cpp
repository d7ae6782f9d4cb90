// The monitor-status command: what the monitor running on a folder last said
// of itself.
#include "CommandSupport.h"
#include "Commands.h"

#include "monitor/FolderLock.h"
#include "monitor/StatusFile.h"

namespace lx742::cli {

int runMonitorStatus(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {}, {}, a, &why))
        return usageError(env, "monitor-status", why);
    // An empty answer means exactly the one DIR was given, which reading positional[0] below
    // relies on.
    why = a.unexpected(1, "DIR");
    if (!why.isEmpty())
        return usageError(env, "monitor-status", why);
    const QString dir = a.positional[0];
    // Asked before the file is read, so a status left behind by a monitor that has ended is not
    // shown as current.
    if (!FolderLock::isHeld(dir))
        return failure(env, QString("no monitor is running on %1").arg(dir));
    const std::optional<QByteArray> status = StatusFile::read(dir);
    // A held lock without a status still counts as success.
    if (!status) {
        line(env.out, QString("a monitor is running on %1; it has not said more yet").arg(dir));
        return Done;
    }
    *env.out << status->constData();
    env.out->flush();
    return Done;
}

} // namespace lx742::cli
