/*
 * Lists serial ports through QSerialPortInfo, as bare paths or with descriptions and USB ids. Each
 * listing asks the system afresh and nothing is kept between calls. Command-line paths join only
 * in the bare list, through merge.
 */
#include "PortEnumerator.h"

#include <QSerialPortInfo>
#include <QSet>

namespace lx742 {

QStringList PortEnumerator::ports(const QStringList &extraPaths) {
    return merge(extraPaths, systemPorts());
}

QList<PortFacts> PortEnumerator::describedPorts() {
    QList<PortFacts> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PortFacts facts;
        facts.path = info.systemLocation();
        facts.description = info.description();
        // Both ids must be present; with one missing this is false, though the other is still
        // copied below.
        facts.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        facts.vendorId = info.vendorIdentifier();
        facts.productId = info.productIdentifier();
        ports.append(facts);
    }
    return ports;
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
    // The order of the two lists decides the places: "b", "" merged with "a", "b" gives "b", "a".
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
