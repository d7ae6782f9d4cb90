#include "system/SystemAdapterFinder.h"
#include "PseudoTerminal.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lx742::SystemAdapterFinder;

namespace {

// A by-id folder of links to pseudo-terminals, as udev keeps
// /dev/serial/by-id for USB adapters: the link keeps its name, the device
// it points to changes when the adapter is plugged back.
TEST(SystemAdapterFinder, FollowsTheAdaptersByIdNameToWhateverDeviceItHasNow) {
    PseudoTerminal first;
    PseudoTerminal second;
    ASSERT_TRUE(first.ok() && second.ok());
    QTemporaryDir byId;
    const QString link = byId.filePath("usb-Maker_USB_Serial_A1B2C3-if00-port0");
    ASSERT_TRUE(QFile::link(first.slavePath(), link));
    SystemAdapterFinder finder(byId.path());

    // Named by its device or by its link, it is the same adapter.
    const QString identity = finder.identify(first.slavePath());
    EXPECT_EQ(identity, "by-id:usb-Maker_USB_Serial_A1B2C3-if00-port0");
    EXPECT_EQ(finder.identify(link), identity);
    EXPECT_EQ(finder.locate(identity), QFileInfo(first.slavePath()).canonicalFilePath());
    // A device without a name of its own cannot be found again.
    EXPECT_TRUE(finder.identify(second.slavePath()).isEmpty());

    // Pulled: away, though its by-id name still tells which adapter it is.
    ASSERT_TRUE(QFile::remove(link));
    EXPECT_TRUE(finder.locate(identity).isEmpty());
    EXPECT_EQ(finder.identify(link), identity);

    // Back under another device name.
    ASSERT_TRUE(QFile::link(second.slavePath(), link));
    EXPECT_EQ(finder.locate(identity), QFileInfo(second.slavePath()).canonicalFilePath());
    EXPECT_EQ(finder.identify(second.slavePath()), identity);
    EXPECT_TRUE(finder.locate("by-id:usb-Other_Adapter").isEmpty());
    EXPECT_TRUE(finder.locate("").isEmpty());
}

} // namespace
