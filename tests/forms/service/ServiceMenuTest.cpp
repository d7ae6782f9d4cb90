/*
 * Starts the main window once without and once with the service option and checks that the two
 * service items exist both times, show only with the option, and are enabled only while no other
 * exchange owns the port.
 */
#include "forms/service/Usetup.h"
#include "forms/shell/MainWindowFixture.h"

namespace {

// The service items of the Data Logger menu, shown by --service.
class ServiceMenuTest : public MainWindowTest {
protected:
    void startService(bool service) {
        MainWindowSetup setup = prepare();
        setup.service = service;
        window = std::make_unique<TfrmMain>(std::move(setup));
        window->show();
        window->FormShow();
    }
};

TEST_F(ServiceMenuTest, ItemsShowOnlyWithTheOptionAndOpenTheSetupWindow) {
    for (bool service : {false, true}) {
        SCOPED_TRACE(service);
        startService(service);
        ASSERT_TRUE(menu("DataLogger1")->actions().contains(action("Setup1")));
        EXPECT_EQ(action("Setup1")->isVisible(), service);
        EXPECT_EQ(action("Cali1")->isVisible(), service);
        if (service) {
            action("Setup1")->trigger();
            TfrmSetup *setup = window->findChild<TfrmSetup *>("frmSetup");
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->windowTitle(), "Data Logger Setup");
            // While another exchange owns the port, neither item can start.
            session->link().PortOwned = true;
            window->linkChanged();
            EXPECT_FALSE(action("Setup1")->isEnabled());
            EXPECT_FALSE(action("Cali1")->isEnabled());
            session->link().PortOwned = false;
            window->linkChanged();
            EXPECT_TRUE(action("Setup1")->isEnabled());
            EXPECT_TRUE(action("Cali1")->isEnabled());
        }
        // startService calls prepare before it assigns the new window, so without this reset the
        // old window would still stand, with its session in use, while the setup for the next
        // round is being made.
        window.reset();
    }
}

} // namespace
