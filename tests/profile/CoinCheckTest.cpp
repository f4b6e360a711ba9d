/*
 * Checks what happens when a price exceeds the stored balance, and which panel each free-coins
 * button opens. The balance tests load real scenes, because HasCoin shows a notice in the menu but
 * asks for the menu scene elsewhere. The panel tests need no scenes: they hang plain objects under
 * one root and read which are active after each call.
 */
#include "profile/ChipsManager.h"
#include "profile/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/HeadlessDriver.h"
#include "scenes/SceneCatalog.h"
#include "tests/profile/ShownToasts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

using testsupport::shownToasts;

class CoinCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneCatalog::registerAll(d_.engine());
        d_.engine().settings().setInt("isFirstGameLaunch", 1);
    }

    // Tests call this before loading a scene, so the scene starts with the balance in place.
    void setStoredCoins(int coins) { d_.engine().settings().setInt("coins", coins); }

    HeadlessDriver d_;
};

TEST_F(CoinCheckTest, MenuShowsTheNoticeWhenTheBalanceIsShort) {
    setStoredCoins(499);
    ASSERT_TRUE(d_.loadScene("Menu"));
    auto* check = d_.findComponent<NotificationManager>("MainMenu");
    ASSERT_TRUE(check);
    ASSERT_FALSE(d_.find("Notice"));

    EXPECT_FALSE(check->HasCoin(500));
    EXPECT_TRUE(d_.find("Notice"));
    // A few frames pass so that a scene load, had one been asked for, would have taken effect.
    d_.step(3);
    EXPECT_EQ(d_.engine().activeSceneName(), "Menu");

    check->GetCoin();
    const auto toasts = shownToasts(d_.engine());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Watch a video for 1,000 free coins");
    EXPECT_EQ(toasts[0].position, Toast::BOTTOM);
    EXPECT_EQ(toasts[0].seconds, 3.0f);

    ASSERT_TRUE(d_.click("NoticeCloseButton"));
    EXPECT_FALSE(d_.find("Notice"));
    // A balance equal to the price is enough: 499 coins cover 499.
    EXPECT_TRUE(check->HasCoin(499));
    EXPECT_FALSE(d_.find("Notice"));
}

TEST_F(CoinCheckTest, ElsewhereAShortBalanceGoesBackToTheMenu) {
    // The two balances sit on either side of the limit for a price of 500.
    for (const int coins : {500, 499}) {
        SCOPED_TRACE(coins);
        setStoredCoins(coins);
        ASSERT_TRUE(d_.loadScene("Scorecard"));
        auto object = GameObject::create("CoinCheck");
        auto* check = object->addComponent<NotificationManager>();
        // The engine takes over the object here, while check still points at the component inside
        // it.
        d_.engine().addRoot(std::move(object));

        EXPECT_EQ(check->HasCoin(500), coins >= 500);
        // HasCoin only requests the load, so it is pending here and the active scene changes with
        // the step below.
        EXPECT_EQ(d_.engine().sceneLoadPending(), coins < 500);
        d_.step();
        EXPECT_EQ(d_.engine().activeSceneName(), coins < 500 ? "Menu" : "Scorecard");
    }
}

// The free-coins panel and its four panels, each a plain object.
class ChipsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = GameObject::create("Chips");
        chips_ = root->addComponent<ChipsManager>();
        // Makes a hidden child and returns a plain pointer to it; the root keeps the ownership.
        auto panel = [&](const char* name) {
            GameObject* o = root->addChild(GameObject::create(name));
            o->setActive(false);
            return o;
        };
        chips_->addChipsCanvas = panel("AddChipsCanvas");
        chips_->DailReward = panel("DailReward");
        chips_->Spinner = panel("Spinner");
        chips_->Achievement = panel("Achievement");
        chips_->DailyQuset = panel("DailyQuset");
        root_ = engine_.addRoot(std::move(root));
    }

    // The names of the panels on screen.
    std::string shown() const {
        // Names are joined in child order, so two open panels would give "Spinner Achievement" and
        // not match a single expected name.
        std::string out;
        for (const auto& c : root_->children())
            if (c->activeSelf()) out += (out.empty() ? "" : " ") + c->name();
        return out;
    }

    Engine engine_;
    GameObject* root_ = nullptr;
    ChipsManager* chips_ = nullptr;
};

TEST_F(ChipsPanelTest, EachButtonOpensItsPanelAndClosesTheChipsPanel) {
    // Numbers without a panel, such as 0, 5 and -1, open nothing but still close the free-coins
    // panel.
    const std::pair<int, const char*> cases[] = {{1, "DailReward"}, {2, "Spinner"},   {3, "Achievement"},
                                                 {4, "DailyQuset"}, {0, ""},          {5, ""},
                                                 {7, ""},           {-1, ""}};
    for (const auto& [button, expected] : cases) {
        SCOPED_TRACE(button);
        // Everything is hidden first, so a panel left open by the previous case cannot count.
        for (const auto& c : root_->children()) c->setActive(false);
        chips_->onClickAdd();
        EXPECT_EQ(shown(), "AddChipsCanvas");
        chips_->onClickBtn(button);
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(ChipsPanelTest, APanelNotBuiltYetOpensNothing) {
    engine_.destroy(chips_->Spinner.get());
    // The frame lets the destruction finish, after which the manager's reference tests as empty.
    engine_.frame(0.1f);
    ASSERT_FALSE(chips_->Spinner);
    chips_->onClickAdd();
    chips_->onClickBtn(2);
    // The free-coins panel closes even though button 2 has no panel left to open.
    EXPECT_EQ(shown(), "");
    chips_->onClickAdd();
    chips_->onClose();
    EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace vantor
