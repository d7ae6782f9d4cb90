#include "PortEnumerator.h"

#include <QSerialPortInfo>
#include <QSet>

namespace lx742 {

QStringList PortEnumerator::ports(const QStringList &extraPaths) {
    return merge(extraPaths, systemPorts());
}

QStringList PortEnumerator::systemPorts() {
    QStringList names;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        names.append(info.systemLocation());
    return names;
}

QStringList PortEnumerator::merge(const QStringList &extraPaths, const QStringList &systemPorts) {
    QStringList merged;
    QSet<QString> seen;
    for (const QStringList *list : {&extraPaths, &systemPorts}) {
        for (const QString &name : *list) {
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.insert(name);
            merged.append(name);
        }
    }
    return merged;
}

} // namespace lx742
