#pragma once

// The whole app headless: every scene of the catalogue, booted on the menu.

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "shell/NamePrompt.h"
#include "shell/SceneController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vantor::shelltest {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.seed = 424242;
        driver_ = std::make_unique<HeadlessDriver>(std::move(options));
        SceneCatalog::registerAll(driver_->engine());
        StorageUtilities::StorageHandler::setDataFolder(temp_.path());
        Log::addSink(log_);
        // The first start's name question is answered; NamePromptTest asks it.
        engine().settings().setInt(NamePrompt::kAskedKey, 1);
    }

    void TearDown() override {
        Log::removeSink(log_);
        driver_.reset();
        StorageUtilities::StorageHandler::setDataFolder({});
    }

    HeadlessDriver& d() { return *driver_; }
    Engine& engine() { return driver_->engine(); }
    const std::string& scene() { return engine().activeSceneName(); }

    // The home scene, as a fresh start opens it (a new player: 10000 coins).
    void openMenu() { ASSERT_TRUE(d().loadScene(SceneCatalog::homeScene())); }

    bool loadingScreenShown() {
        SceneController* loader = SceneController::instance.get();
        return loader && loader->loadingScreen && loader->loadingScreen->activeSelf();
    }

    bool active(const char* name) { return d().find(name) != nullptr; }

    // Steps until the scene is there and the loading screen has gone.
    bool arriveAt(const std::string& name, double maxSeconds = 5) {
        return d().runUntil([&] { return scene() == name && !loadingScreenShown(); }, maxSeconds);
    }

    // Plays the round of the scene "Game" as a person would, a random legal
    // card or suit at a time, until the score card is there.
    bool playRoundToScorecard(double maxSeconds = 600) {
        static const std::array<const char*, 5> suits = {"Suit1", "Suit2", "Suit3", "Suit4", "SuitAuto"};
        const double end = engine().time().unscaledTime() + maxSeconds;
        int turn = 0;
        while (engine().time().unscaledTime() < end) {
            if (scene() == "Scorecard") return true;
            auto* gc = engine().findObjectOfType<GameController>();
            auto* trump = engine().findObjectOfType<TrumpSelectionManager>();
            if (scene() == "Game" && gc && trump) {
                if (trump->isPlayerTrumpSelector) {
                    d().click(suits[static_cast<std::size_t>(turn++ % 5)]);
                } else if (gc->whoseTurn == 2) {
                    for (int n = 1; n <= 15; ++n) {
                        if (gc->getPlayerSelectedCardObject(n) && gc->isValidPlayerMove(n)) {
                            d().click(personSlot(n));
                            break;
                        }
                    }
                }
            }
            d().step();
        }
        return false;
    }

    static std::string personSlot(int n) {
        if (n <= 5) return "PlayerTwoHand" + std::to_string(n);
        if (n <= 10) return "PlayerTwoClosed" + std::to_string(n - 5);
        return "PlayerTwoOpen" + std::to_string(n - 10);
    }

    test::TempDir temp_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

}  // namespace vantor::shelltest
