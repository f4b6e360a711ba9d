#pragma once

// A round against the computer through the real scenes, driven headless.

#include "cards/Card.h"
#include "cards/Dealer.h"
#include "engine/AudioOutput.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/Text.h"
#include "match/ComputerBot.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "profile/UserProfileManager.h"
#include "rules/Deck.h"
#include "rules/TableState.h"
#include "scenes/GameScene.h"
#include "scenes/ScorecardScene.h"
#include "scenes/SetupGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vantor::matchtest {

// Answers from a script first, then from a seeded generator; counts the draws.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<int> ranges;
    std::deque<float> values;
    std::vector<std::pair<int, int>> rangeCalls;  // the bounds asked for
    int valueCalls = 0;

    int range(int minInclusive, int maxExclusive) override {
        rangeCalls.emplace_back(minInclusive, maxExclusive);
        if (!ranges.empty()) {
            const int r = ranges.front();
            ranges.pop_front();
            return r;
        }
        return fallback_->range(minInclusive, maxExclusive);
    }
    float value() override {
        ++valueCalls;
        if (!values.empty()) {
            const float v = values.front();
            values.pop_front();
            return v;
        }
        return fallback_->value();
    }

private:
    std::shared_ptr<RandomSource> fallback_ = Random::source();
};

// The six rows of a deal, by whom they go to. Rows left short are filled with
// the remaining cards in fresh order.
struct Layout {
    std::vector<CardValue> computerHand, personHand, computerClosed, personClosed, computerOpen, personOpen;

    // The deck, top first, that deals these rows when `caller` calls trump.
    std::vector<CardValue> deck(int caller) const {
        std::vector<CardValue> rest;
        for (CardValue c : rules::freshDeckOrder()) {
            bool used = false;
            for (const auto* row : rows())
                used = used || std::find(row->begin(), row->end(), c) != row->end();
            if (!used) rest.push_back(c);
        }
        auto full = [&](const std::vector<CardValue>& row) {
            std::vector<CardValue> out = row;
            while (out.size() < 5) {
                out.push_back(rest.front());
                rest.erase(rest.begin());
            }
            return out;
        };
        const auto ch = full(computerHand), ph = full(personHand), cc = full(computerClosed),
                   pc = full(personClosed), co = full(computerOpen), po = full(personOpen);
        std::vector<CardValue> out;
        for (const rules::DealRun& run : rules::dealingOrder(caller)) {
            const bool computer = run.player == 1;
            const std::vector<CardValue>& row = run.row == rules::TableRow::Hand     ? (computer ? ch : ph)
                                                : run.row == rules::TableRow::Closed ? (computer ? cc : pc)
                                                                                     : (computer ? co : po);
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }

private:
    std::vector<const std::vector<CardValue>*> rows() const {
        return {&computerHand, &personHand, &computerClosed, &personClosed, &computerOpen, &personOpen};
    }
};

// A table played to its end by random legal cards, on which player one took
// playerOneTricks of the 15 tricks (found among seeded random games).
inline rules::TableState finishedTable(int caller, int playerOneTricks, int carriedScore = 0) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
        std::mt19937 rng(seed);
        auto deck = rules::freshDeckOrder();
        std::shuffle(deck.begin(), deck.end(), rng);
        rules::TableState t = rules::TableState::inPlay(deck, caller, 1 + static_cast<int>(seed % 4), carriedScore);
        while (t.phase() == rules::TablePhase::Play) {
            const std::vector<int> legal = t.legalCards(t.whoseTurn());
            t.play(t.whoseTurn(), legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)]);
        }
        if (t.tricksWon(1) == playerOneTricks) return t;
    }
    throw std::runtime_error("no random game gives player one " + std::to_string(playerOneTricks) + " tricks");
}

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override { begin(); }
    void TearDown() override { end(); }

    // A fresh application: for tests that run several rounds from scratch.
    void restart() {
        end();
        begin();
    }

    void begin() {
        EngineOptions options;
        options.seed = 20240611;
        driver_ = std::make_unique<HeadlessDriver>(std::move(options));
        driver_->registerScene("SetupGame", &SetupGameScene::build);
        driver_->registerScene("Game", &GameScene::build);
        driver_->registerScene("Scorecard", &ScorecardScene::build);
        Log::addSink(log_);
        UserProfileManager::loadProfile();
    }

    void end() {
        Log::removeSink(log_);
        log_->clear();
        Random::setSource(nullptr);
        gc_ = nullptr;
        driver_.reset();
    }

    HeadlessDriver& d() { return *driver_; }
    Engine& engine() { return driver_->engine(); }

    // Opens "Game" for this caller and balance. A deck, when given, replaces
    // the shuffled one before the first card is dealt; a random source, when
    // given, is installed after the shuffle, so it only answers the round.
    void openGame(int caller, int coins = 10000, std::optional<std::vector<CardValue>> deck = std::nullopt,
                  std::shared_ptr<RandomSource> random = nullptr) {
        GameController::TrumpCaller = caller;
        UserProfileManager::setCoins(coins);
        engine().loadScene("Game");
        d().step();  // built and awake; nothing has started
        ASSERT_EQ(engine().activeSceneName(), "Game");
        gc_ = engine().find("GameController")->getComponent<GameController>();
        if (deck) gc_->dealer->getComponent<Dealer>()->deck->cardValues = *deck;
        if (random) Random::setSource(random);
        d().step();  // the round starts
    }

    GameController* gc() { return gc_.get(); }
    ComputerBot* bot() { return gc_ ? gc_->gameObject().getComponent<ComputerBot>() : nullptr; }
    TrumpSelectionManager* tsm() {
        return gc_ ? gc_->gameObject().getComponent<TrumpSelectionManager>() : nullptr;
    }

    // The person's slot for a card number, as named in the scene.
    static std::string personSlot(int n) {
        const char* row = rules::isHandCard(n) ? "PlayerTwoHand" : rules::isClosedCard(n) ? "PlayerTwoClosed" : "PlayerTwoOpen";
        return row + std::to_string(rules::placeInRow(n) + 1);
    }

    static Card* cardOf(GameObject* o) { return o ? o->getComponent<Card>() : nullptr; }
    Card* personCard(int n) { return cardOf(gc_->getPlayerSelectedCardObject(n)); }
    Card* computerCard(int n) { return cardOf(gc_->getComputerSelectedCardObject(n)); }

    bool runUntilPersonTurn(double maxSeconds = 30) {
        return d().runUntil([&] { return gc_ && gc_->whoseTurn == 2; }, maxSeconds);
    }
    bool runUntilPlayBegins(double maxSeconds = 30) {
        return d().runUntil([&] { return gc_ && gc_->whoseTurn != -1; }, maxSeconds);
    }

    static int soundCount(int index) {
        const auto plays = AudioOutput::defaultOutput().plays();
        return static_cast<int>(std::count(plays.begin(), plays.end(), "sfx/" + std::to_string(index)));
    }

    int owner(CardValue c) {
        auto& owners = bot()->cardOwner[static_cast<std::size_t>(c.suite - 1)];
        auto it = owners.find(c.rank);
        return it == owners.end() ? -1 : it->second;
    }
    int myCardNumber(CardValue c) {
        auto& mine = bot()->myCards[static_cast<std::size_t>(c.suite - 1)];
        auto it = mine.find(c.rank);
        return it == mine.end() ? 0 : it->second;
    }

    std::unique_ptr<HeadlessDriver> driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Ptr<GameController> gc_;
};

}  // namespace vantor::matchtest
