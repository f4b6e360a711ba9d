// Where the local network cannot be used (a page in a browser), both ways
// into the game between two devices say why and stay where they are; with
// it back, both open the two-device game again.

#include "multiplayer/MultiPlayerGameController.h"
#include "platform/LocalNetwork.h"
#include "profile/UserProfileManager.h"
#include "tests/profile/ShownToasts.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

using LocalNetworkTest = shelltest::ShellFixture;
using testsupport::shownToasts;

constexpr const char* kReason = "No local network here";

struct Way {
    const char* scene;   // where the button is
    const char* button;
};
constexpr Way kWays[] = {{"Menu", "MultiplayerButton"}, {"CustomeTable", "PlayTwoDevicesButton"}};

TEST_F(LocalNetworkTest, WithoutItBothWaysToTheTwoDeviceGameSayWhyAndStay) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.button);
        ASSERT_TRUE(d().loadScene(way.scene));
        UserProfileManager::setCoins(10000);
        LocalNetwork::setUnavailable(kReason);
        const int bet = MultiPlayerGameController::BetCoins();
        ASSERT_TRUE(d().click(way.button));
        d().step(3);
        EXPECT_EQ(scene(), way.scene);
        EXPECT_FALSE(loadingScreenShown());
        EXPECT_EQ(MultiPlayerGameController::BetCoins(), bet);
        const auto toasts = shownToasts(engine());
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].text, kReason);
    }
}

TEST_F(LocalNetworkTest, WithItBackBothWaysOpenTheTwoDeviceGame) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.button);
        LocalNetwork::setUnavailable(kReason);
        LocalNetwork::setAvailable();
        ASSERT_TRUE(d().loadScene(way.scene));
        UserProfileManager::setCoins(10000);
        ASSERT_TRUE(d().click(way.button));
        ASSERT_TRUE(arriveAt("MultiplayerGame"));
        EXPECT_TRUE(shownToasts(engine()).empty());
    }
}

TEST(LocalNetwork, AnEmptyReasonStillSaysSomethingAndANewEngineMakesItAvailable) {
    LocalNetwork::setUnavailable("");
    EXPECT_FALSE(LocalNetwork::available());
    EXPECT_FALSE(LocalNetwork::reason().empty());
    {
        HeadlessDriver driver;
        EXPECT_TRUE(LocalNetwork::available());
        EXPECT_TRUE(LocalNetwork::reason().empty());
    }
}

}  // namespace
}  // namespace vantor
