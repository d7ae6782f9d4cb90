/*
 * Checks how given paths and the system's ports are joined into one list. merge() is compared with
 * fixed tables, while ports() and systemPorts() depend on the machine and so are held only against
 * each other.
 */
#include "system/PortEnumerator.h"

#include <gtest/gtest.h>

using lx742::PortEnumerator;

namespace {

TEST(SystemPortEnumerator, CommandLinePathsComeFirstAndNoNameTwice) {
    struct Case {
        const char *what;
        QStringList extra, system, expected;
    };
    const QStringList usb{"/dev/ttyUSB0", "/dev/ttyS0"};
    const Case cases[] = {
        {"nothing at all", {}, {}, {}},
        {"system only, order kept", {}, usb, usb},
        {"extra first", {"/dev/pts/3"}, usb, {"/dev/pts/3", "/dev/ttyUSB0", "/dev/ttyS0"}},
        {"extra also enumerated keeps its first place",
         {"/dev/ttyS0"},
         usb,
         {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"repeated extra", {"/dev/pts/3", "/dev/pts/3"}, {}, {"/dev/pts/3"}},
        {"empty names dropped", {"", "/dev/pts/4"}, {""}, {"/dev/pts/4"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortEnumerator::merge(c.extra, c.system), c.expected) << c.what;
}

TEST(SystemPortEnumerator, PortsAreSystemLocationsAfterTheGivenPaths) {
    const QStringList ports = PortEnumerator::ports({"/dev/pts/77"});
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports.first(), "/dev/pts/77");
    for (const QString &name : ports)
        EXPECT_TRUE(name.startsWith('/')) << name.toStdString();
    // The machine may really have a pts/77. ports() lists it just once, at the front, so it is
    // taken out here before the rest is compared in order.
    QStringList system = PortEnumerator::systemPorts();
    system.removeAll("/dev/pts/77");
    EXPECT_EQ(ports.mid(1), system);
}

} // namespace
