/*
 * Tests the computer's card and trump choices by telling a bot who holds which card and recording
 * what it asks its host to do. BotTable wires a bot to a FakeHost and a log capture, and its
 * report() turns a State into the calls a match would make; myTurn then leads to a card number in
 * the host's list. The table-driven cases fix single decisions, while the playout runs the bot
 * through whole rounds on the real rules to show that its choices stay legal. The bot reads trump
 * from the host, so the host's suit must be set before a turn.
 */
#include "match/ComputerBot.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "match/BotBriefing.h"
#include "match/BotHost.h"
#include "rules/Deck.h"
#include "rules/PlayRules.h"
#include "rules/TableState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Records what the opponent does at the table.
class FakeHost : public BotHost {
public:
    // Stays 0 while no suit is fixed; the bot may also set 0 itself, which leaves the choice to
    // the automatic rule.
    int trump = 0;
    std::vector<int> plays;
    // Keeps each suit passed in, 0 included, so a test can tell one call from several.
    std::vector<int> trumpsSet;
    int checks = 0;

    int trumpSuite() const override { return trump; }
    void setTrumpSuite(int suite) override {
        trump = suite;
        trumpsSet.push_back(suite);
    }
    void onClickComputerCards(int cardNumber) override { plays.push_back(cardNumber); }
    void checkSelectedTrump() override { ++checks; }
};

// A card with the number of the slot it is played from. In these tests 1 to 5 are the hand and
// numbers from 11 up are open cards; the closed card under open card 11 has number 6.
struct Mine {
    CardValue card;
    int number;
};

// A table state as the computer knows it. Every card of the deck not listed
// has been reported as out of play.
struct State {
    const char* name;
    int trump = 3;
    int personHand = 3;          // cards left in the person's hand row
    CardValue led = {};          // the person's card in the trick; (0, 0) when the computer leads
    std::vector<Mine> mine = {};  // the computer's playable cards
    std::vector<CardValue> seen = {};    // the person's face-up cards
    std::vector<CardValue> unseen = {};  // cards the computer has not seen
    int expected = 0;               // card number played
    const char* logLine = nullptr;  // a line that must have been logged
};

// A bot with a fake host and a log capture.
class BotTable {
public:
    // The sink goes into a log shared by the whole program, so the destructor has to take it out
    // again; otherwise later tests would keep writing into this capture.
    BotTable() {
        Log::addSink(log);
        bot.setHost(&host);
    }
    ~BotTable() { Log::removeSink(log); }
    // A copied bot would still point at the first table's host, and both destructors would remove
    // the same sink.
    BotTable(const BotTable&) = delete;
    BotTable& operator=(const BotTable&) = delete;

    // Tells the bot the state the way the match would have.
    void report(const State& s) {
        auto listed = [](const std::vector<CardValue>& cards, CardValue c) {
            return std::find(cards.begin(), cards.end(), c) != cards.end();
        };
        // Written straight to the field, because setTrumpSuite would add an entry to trumpsSet
        // that the bot never made.
        host.trump = s.trump;
        for (CardValue c : rules::freshDeckOrder()) {
            auto own = std::find_if(s.mine.begin(), s.mine.end(), [&](const Mine& m) { return m.card == c; });
            if (own != s.mine.end())
                bot.cardAdded(c, own->number);
            else if (listed(s.seen, c))
                bot.addCardOwner(c, ComputerBot::kPersonSeen);
            else if (listed(s.unseen, c))
                bot.addCardOwner(c, ComputerBot::kUnseen);
            else
                bot.addCardOwner(c, ComputerBot::kOutOfPlay);
        }
        bot.personHandCount(s.personHand);
        // This has to follow the loop, which has just reported the led card as out of play unless
        // the case also lists it. Suit 0 stands for no led card, meaning that the computer leads.
        if (s.led.suite != 0) {
            bot.setCardOwner(s.led, ComputerBot::kPersonSeen);
            bot.personPlayed(s.led);
        }
    }

    std::vector<std::string> infoLines(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // Entries stay in the order they were logged.
        for (const auto& e : log->entries())
            if (e.level == LogLevel::Info && e.message.rfind(prefix, 0) == 0) out.push_back(e.message);
        return out;
    }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    FakeHost host;
    ComputerBot bot;
};

// Each case gets a fresh BotTable, so no card knowledge or log line carries over to the next. The
// whole list of plays is compared, which means that playing nothing or playing twice fails just as
// a wrong card does.
void runPlayCases(const std::vector<State>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BotTable t;
        t.report(c);
        t.bot.myTurn(c.led.suite != 0);
        EXPECT_EQ(t.host.plays, std::vector<int>{c.expected});
        if (c.logLine) {
            EXPECT_TRUE(t.log->contains(LogLevel::Info, c.logLine)) << c.logLine;
        }
    }
}

class ComputerBotTest : public ::testing::Test, public BotTable {};

// A card is led to win only if the person may hold a lower card of the suit and no higher one
// threatens it; trump is tried first, then the side suits. Failing that, the cheapest card of the
// longest side suit goes, the lower suit on equal length. In the fourth case nothing is left below
// the 14 of suit 2, hence "playing 0" in the log, and of three single-card suits suit 1 gives its
// 9, card 5.
TEST(ComputerBotLeadTest, ChoosesTheLead) {
    runPlayCases({
        {.name = "top trump led while a lower trump is unseen",
         .mine = {{{3, 14}, 1}, {{2, 9}, 2}},
         .unseen = {{3, 9}},
         .expected = 1,
         .logLine = "Can win trick using trump suite by playing 1"},
        {.name = "lower trumps all played or own: trump not led, the next suit is",
         .mine = {{{3, 14}, 1}, {{3, 13}, 12}, {{1, 12}, 3}},
         .seen = {{1, 9}},
         .expected = 3,
         .logLine = "Can win trick using suite: 1 by playing 3"},
        {.name = "a seen higher trump stops the lead; cheapest card of the longest suit",
         .mine = {{{3, 12}, 1}, {{2, 10}, 3}, {{2, 9}, 2}},
         .seen = {{3, 14}},
         .unseen = {{3, 8}},
         .expected = 2,
         .logLine = "Playing the card: 2"},
        {.name = "a 14 with every other card of its suit played is not led for that",
         .mine = {{{2, 14}, 4}, {{1, 9}, 5}, {{4, 8}, 6}},
         .unseen = {{3, 10}, {3, 11}},
         .expected = 5,
         .logLine = "Can win trick using suite: 2 by playing 0"},
        {.name = "person's hand empty: an unseen higher trump no longer stops the lead",
         .personHand = 0,
         .mine = {{{3, 12}, 1}, {{1, 9}, 2}},
         .seen = {{3, 9}},
         .unseen = {{3, 14}},
         .expected = 1},
        {.name = "person still has a hand: the same unseen higher trump stops it",
         .personHand = 2,
         .mine = {{{3, 12}, 1}, {{1, 9}, 2}},
         .seen = {{3, 9}},
         .unseen = {{3, 14}},
         .expected = 2},
        {.name = "person's hand empty: an unseen lower trump no longer justifies the lead",
         .personHand = 0,
         .mine = {{{3, 14}, 1}, {{1, 9}, 2}},
         .unseen = {{3, 9}},
         .expected = 2},
        {.name = "equally long side suits: the lower suit gives the cheap lead",
         .trump = 4,
         .mine = {{{2, 9}, 1}, {{2, 10}, 2}, {{1, 13}, 3}, {{1, 12}, 4}, {{4, 7}, 5}},
         .expected = 4},
        {.name = "only trumps left: the lowest trump",
         .trump = 4,
         .mine = {{{4, 12}, 2}, {{4, 9}, 1}},
         .expected = 1},
    });
}

// The bot follows suit with the cheapest card that beats the led one, or its lowest if none does;
// without the suit it plays its lowest trump. Otherwise it discards from the first side suit in
// which the person shows no lower card. In the last case suit 1 is empty and was not led, so that
// search ends at once and the longest suit, 3, gives its 10: card 2, although suit 2 holds a 9.
TEST(ComputerBotFollowTest, ChoosesTheFollow) {
    runPlayCases({
        {.name = "follows a 10 holding 9, 12 and 14 with the 12",
         .led = {1, 10},
         .mine = {{{1, 9}, 1}, {{1, 12}, 2}, {{1, 14}, 3}, {{3, 14}, 4}},
         .expected = 2,
         .logLine = "Following the suite: 2"},
        {.name = "follows a 10 holding only 8 and 9 with the 8",
         .led = {1, 10},
         .mine = {{{1, 9}, 7}, {{1, 8}, 6}, {{3, 14}, 4}},
         .expected = 6},
        {.name = "cannot follow, trumps 8 and 13: the 8 even on a low card",
         .led = {1, 8},
         .mine = {{{3, 13}, 2}, {{3, 8}, 1}, {{2, 9}, 3}},
         .expected = 1,
         .logLine = "Using trump to win the trick: 1"},
        {.name = "discard: lowest card of the first side suit",
         .trump = 4,
         .led = {1, 10},
         .mine = {{{2, 10}, 1}, {{2, 12}, 4}, {{3, 9}, 2}},
         .expected = 1,
         .logLine = "Throwing a loose card: "},
        {.name = "discard: a seen higher card of the suit does not skip it",
         .trump = 4,
         .led = {1, 10},
         .mine = {{{2, 10}, 1}, {{2, 12}, 4}, {{3, 9}, 2}},
         .seen = {{2, 13}},
         .expected = 1},
        {.name = "discard: a seen lower card of the person's skips the suit",
         .trump = 4,
         .led = {1, 10},
         .mine = {{{2, 10}, 1}, {{2, 12}, 4}, {{3, 9}, 2}},
         .seen = {{2, 8}},
         .expected = 2},
        {.name = "discard: every side suit skipped, cheapest of the longest suit",
         .trump = 4,
         .led = {1, 10},
         .mine = {{{2, 10}, 1}, {{2, 12}, 4}, {{3, 9}, 2}},
         .seen = {{2, 8}, {3, 7}},
         .expected = 1},
        {.name = "discard on a trump lead: first side suit empty, search stops",
         .trump = 4,
         .led = {4, 10},
         .mine = {{{2, 9}, 1}, {{3, 10}, 2}, {{3, 12}, 3}},
         .expected = 2},
    });
}

// The walk goes up the ranks from 7: five cards out of play (0), the bot's own 12 (1), then the
// person's visible 13 (2). That 13 beats the 12, so the answer is 0 and rank 14 is not looked at.
TEST_F(ComputerBotTest, LogsEveryRankVisitedUntilAHigherThreat) {
    report({.name = "", .mine = {{{3, 12}, 1}}, .seen = {{3, 13}}});
    EXPECT_EQ(bot.canWinTrick(3), 0);
    const std::vector<std::string> expected = {
        "cardOwner[suite - 1][r] 0", "cardOwner[suite - 1][r] 0", "cardOwner[suite - 1][r] 0",
        "cardOwner[suite - 1][r] 0", "cardOwner[suite - 1][r] 0", "cardOwner[suite - 1][r] 1",
        "cardOwner[suite - 1][r] 2"};
    EXPECT_EQ(infoLines("cardOwner["), expected);
}

TEST_F(ComputerBotTest, PlaysACardThatTurnedUpAndNeverOneAlreadyPlayed) {
    report({.name = "", .mine = {{{2, 9}, 11}}, .unseen = {{2, 13}}});
    bot.myTurn(false);
    // The match's report of that move: the open card goes, the closed card under it is ours.
    bot.cardRemoved({2, 9});
    // The 13 was reported as unseen before. Adding it with a number makes it the bot's own, and it
    // is then the only card left to play.
    bot.cardAdded({2, 13}, 6);
    bot.myTurn(false);
    EXPECT_EQ(host.plays, (std::vector<int>{11, 6}));
}

TEST_F(ComputerBotTest, NoPlayableCardIsLoggedAndNothingIsPlayed) {
    // With nothing listed, each card of the deck is reported as out of play and the bot holds
    // none.
    report({.name = ""});
    bot.myTurn(false);
    EXPECT_TRUE(host.plays.empty());
    EXPECT_TRUE(log->contains(LogLevel::Error, "may not be played"));
}

struct TrumpCase {
    const char* name;
    std::vector<Mine> cards;
    int expected;
};

TEST(ComputerBotTrumpTest, ChoosesTrumpFromTheHand) {
    // For the two-card suits here the score in the name is the sum of the ranks plus 2: 14 + 13 +
    // 2 = 29, and 8 + 10 + 2 = 20. A score must exceed 20 to name a suit, otherwise 0 is set. Suit
    // 4 in the first case would win if cards 11 to 13 counted.
    const std::vector<TrumpCase> cases = {
        {"29 in suit 3; strong open cards do not count",
         {{{3, 14}, 1}, {{3, 13}, 2}, {{1, 8}, 3}, {{2, 9}, 4}, {{4, 10}, 5},
          {{4, 14}, 11}, {{4, 13}, 12}, {{4, 12}, 13}},
         3},
        {"best score 20 is not enough: automatic choice",
         {{{1, 8}, 1}, {{1, 10}, 2}, {{2, 8}, 3}, {{3, 8}, 4}, {{4, 9}, 5}},
         0},
        {"21 is enough", {{{1, 10}, 1}, {{1, 9}, 2}, {{2, 8}, 3}, {{3, 7}, 4}, {{4, 7}, 5}}, 1},
        {"25 and 25: the lower suit",
         {{{1, 8}, 1}, {{4, 13}, 2}, {{2, 14}, 3}, {{4, 10}, 4}, {{2, 9}, 5}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        ComputerBot bot;
        bot.setHost(&host);
        for (const auto& m : c.cards) bot.cardAdded(m.card, m.number);
        bot.chooseTrumpSuite();
        EXPECT_EQ(host.trumpsSet, std::vector<int>{c.expected});
        // The check must be requested once even when the bot has set 0 and named no suit itself.
        EXPECT_EQ(host.checks, 1);
    }
}

// ---- random playout against the real table --------------------------------------

// The bot against random legal play on a real table, told what the table
// would tell it: its every choice must be a card it still holds and may play.
TEST(ComputerBotPlayoutTest, EveryChoiceIsLegalOnTheRealTable) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Returns 0 to bound - 1, both included. It draws from the seeded generator, so a failing
        // seed can be run again.
        auto below = [&rng](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng); };
        auto deck = rules::freshDeckOrder();
        rules::singleCycleShuffle(std::span<CardValue>(deck), below);
        const int caller = 1 + below(2);
        rules::TableState t = rules::TableState::dealt(deck, caller);
        t.openTrumpChoice();

        FakeHost host;
        ComputerBot bot;
        bot.setHost(&host);
        BotBriefing::dealtTable(bot, t);

        if (caller == 1) bot.chooseTrumpSuite();
        // Trump is still 0 if the person calls or if the bot left the choice open; both cases get
        // a random suit, since play needs one from 1 to 4.
        if (host.trump == 0) host.trump = 1 + below(4);
        t.chooseTrump(caller, host.trump);
        t.beginPlay();

        while (t.phase() == rules::TablePhase::Play) {
            const int p = t.whoseTurn();
            int n = 0;
            if (p == 2) {
                const std::vector<int> legal = t.legalCards(2);
                n = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
            } else {
                // Emptied before each turn so that the size check and front() speak of this turn's
                // choice alone.
                host.plays.clear();
                bot.myTurn(!t.leading());
                EXPECT_EQ(host.plays.size(), 1u);
                n = host.plays.empty() ? 0 : host.plays.front();
                EXPECT_TRUE(t.mayPlay(1, n)) << "card " << n << " on suit led " << t.ledCard().suite;
                // The expectation above records the failure but does not stop the test, so the
                // loop has to be left before an illegal card reaches the table. The phase check
                // after the loop then fails as well.
                if (!t.mayPlay(1, n)) break;
            }
            // Read while the card still lies in its slot; the briefing after the move has to name
            // it.
            const CardValue v = t.slot(p, n).card;
            const rules::PlayOutcome out = t.play(p, n);
            BotBriefing::played(bot, t, p, v, out);
            // The bot hears of the card first and of the finished trick second, the order in which
            // they happen.
            if (out.trickComplete) BotBriefing::trickOver(bot, t.completedTricks().back());
        }
        EXPECT_EQ(t.phase(), rules::TablePhase::Over);
    }
}

// The bot on the table finds its host on its own object.
class HostComponent : public Component, public FakeHost {};

// No setHost call is made here, so the play can reach the host only if the bot has found it on its
// own object. The raw pointers outlive the move, which hands over ownership without touching the
// object itself.
TEST(ComputerBotWiringTest, FindsTheHostOnItsObjectWhenWoken) {
    Engine engine;
    auto table = GameObject::create("Table");
    auto* host = table->addComponent<HostComponent>();
    auto* bot = table->addComponent<ComputerBot>();
    engine.addRoot(std::move(table));
    host->trump = 1;
    bot->cardAdded({1, 9}, 3);
    bot->myTurn(false);
    EXPECT_EQ(host->plays, std::vector<int>{3});
}

TEST(ComputerBotCountTest, CountsSlotsStillPresent) {
    auto a = GameObject::create("a");
    auto b = GameObject::create("b");
    // The row holds Ptr handles that do not own their objects, so destroying b empties its slot
    // without any change to the array.
    std::array<Ptr<GameObject>, 5> row = {a.get(), nullptr, b.get(), nullptr, nullptr};
    EXPECT_EQ(ComputerBot::countCards(row), 2);
    b.reset();  // a slot that has been destroyed reads as gone
    EXPECT_EQ(ComputerBot::countCards(row), 1);
}

}  // namespace
}  // namespace vantor
