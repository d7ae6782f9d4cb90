#include "SystemAdapterFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace lx742 {

namespace {

const QString kByIdPrefix = "by-id:";
const QString kUsbPrefix = "usb:";

QString usbIdentity(const QSerialPortInfo &info) {
    // Without a serial number two adapters of one make cannot be told apart.
    if (!info.hasVendorIdentifier() || !info.hasProductIdentifier() ||
        info.serialNumber().isEmpty())
        return {};
    return kUsbPrefix + QString("%1:%2:%3")
                            .arg(info.vendorIdentifier(), 4, 16, QChar('0'))
                            .arg(info.productIdentifier(), 4, 16, QChar('0'))
                            .arg(info.serialNumber());
}

} // namespace

SystemAdapterFinder::SystemAdapterFinder(QString byIdFolder) : byIdFolder_(std::move(byIdFolder)) {}

QString SystemAdapterFinder::identify(const QString &path) {
    const QDir byId(byIdFolder_);
    if (QFileInfo(path).absolutePath() == byId.absolutePath())
        return kByIdPrefix + QFileInfo(path).fileName();
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty())
        return {};
    for (const QFileInfo &link : byId.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        if (link.canonicalFilePath() == device)
            return kByIdPrefix + link.fileName();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == device)
            return usbIdentity(info);
    return {};
}

QString SystemAdapterFinder::locate(const QString &identity) {
    if (identity.startsWith(kByIdPrefix))
        return QFileInfo(QDir(byIdFolder_).filePath(identity.mid(kByIdPrefix.size())))
            .canonicalFilePath();
    if (identity.startsWith(kUsbPrefix))
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            if (usbIdentity(info) == identity)
                return info.systemLocation();
    return {};
}

} // namespace lx742
