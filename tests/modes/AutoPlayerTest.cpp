#include "modes/AutoPlayer.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Selectable.h"
#include "match/GameRecord.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Whole rounds played by the AutoPlayer's clicks alone, through the real
// scenes and the engine's click routing.
TEST(AutoPlayerTest, PlaysWholeRoundsAndStartsTheNextFromTheScoreCard) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EngineOptions options;
        options.seed = seed;
        HeadlessDriver driver(std::move(options));
        SceneCatalog::registerAll(driver.engine());
        Engine& engine = driver.engine();

        std::vector<nlohmann::json> events;
        GameRecord::setListener([&](const nlohmann::json& e) { events.push_back(e); });
        int clicks = 0;
        int missed = 0;
        auto player = GameObject::create("AutoPlayer");
        player->addComponent<AutoPlayer>(
            [&](Vector2 point) {
                ++clicks;
                if (!EventSystem::click(engine, point)) ++missed;
            },
            seed);
        engine.dontDestroyOnLoad(engine.addRoot(std::move(player)));

        driver.loadScene("SetupGame");
        auto starts = [&] {
            int n = 0;
            for (const auto& e : events) n += e.value("event", "") == "start";
            return n;
        };
        const bool secondRound = driver.runUntil([&] { return starts() == 2; }, 300);
        GameRecord::setListener(nullptr);
        ASSERT_TRUE(secondRound);

        int personPlays = 0;
        int ends = 0;
        for (const auto& e : events) {
            if (ends == 0 && e.value("event", "") == "play" && e.value("player", 0) == 2) ++personPlays;
            ends += e.value("event", "") == "end";
        }
        EXPECT_EQ(personPlays, 15);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(missed, 0);  // every click reached a control
        EXPECT_GE(clicks, 16);  // 15 cards and the score card, and a suit when the person called
    }
}

TEST(AutoPlayerTest, DoesNothingWhereThereIsNothingToPlay) {
    HeadlessDriver driver;
    SceneCatalog::registerAll(driver.engine());
    int clicks = 0;
    auto player = GameObject::create("AutoPlayer");
    AutoPlayer* auto_ = player->addComponent<AutoPlayer>([&](Vector2) { ++clicks; }, 1);
    driver.engine().dontDestroyOnLoad(driver.engine().addRoot(std::move(player)));
    driver.loadScene("SetupGame");
    driver.runSeconds(1);  // the trump caller's flicker
    Vector2 point;
    EXPECT_FALSE(auto_->nextMove(point));
    EXPECT_EQ(clicks, 0);
}

// A long demo does not stop at an empty purse: the score card's notice
// offers a video for coins, the player watches it to its end (a skipped one pays
// nothing, and the next game could not start), closes it, collects the day's
// reward over the menu, and plays.
TEST(AutoPlayerTest, OutOfCoinsItWatchesTheVideoForCoinsAndPlaysOn) {
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "by keys" : "by clicks");
        HeadlessDriver driver;
        SceneCatalog::registerAll(driver.engine());
        Engine& engine = driver.engine();
        std::vector<std::string> pressed;  // clicks: the control under the pointer
        auto player = GameObject::create("AutoPlayer");
        AutoPlayer* autoPlayer = player->addComponent<AutoPlayer>(
            [&](Vector2 point) {
                if (const Selectable* s = EventSystem::selectableAt(engine, point))
                    pressed.push_back(s->gameObject().name());
                EventSystem::click(engine, point);
            },
            1);
        if (keys) autoPlayer->useKeys([&](Key key, unsigned mods) { engine.input().pressKey(key, mods); });
        engine.dontDestroyOnLoad(engine.addRoot(std::move(player)));
        UserProfileManager::loadProfile();
        UserProfileManager::setCoins(0);
        // The menu first, as in a real session: it brings the advert manager
        // that stays for the whole run.
        driver.loadScene("Menu");
        driver.loadScene("Scorecard");  // "Play Again" with too few coins opens the notice there

        bool started = false;
        bool videoShown = false;
        GameRecord::setListener([&](const nlohmann::json& e) { started = started || e.value("event", "") == "start"; });
        const bool played = driver.runUntil(
            [&] {
                if (GameObject* v = engine.find("HouseRewardedVideo/AdScreen")) videoShown = videoShown || v->activeInHierarchy();
                return started;
            },
            300);
        GameRecord::setListener(nullptr);
        ASSERT_TRUE(played) << "pressed: " << ::testing::PrintToString(pressed) << " in " << engine.activeSceneName();
        EXPECT_TRUE(videoShown);
        if (keys) continue;
        auto at = [&](const std::string& name) { return std::find(pressed.begin(), pressed.end(), name) - pressed.begin(); };
        ASSERT_LT(at("NoticeVideoButton"), static_cast<std::ptrdiff_t>(pressed.size()));
        EXPECT_EQ(pressed.front(), "PlayAgainButton");
        EXPECT_LT(at("NoticeVideoButton"), at("AdCloseButton"));
    }
}

}  // namespace
}  // namespace vantor
