// Trick play and the settlement of a round against the computer.

#include "cards/CardModel.h"
#include "profile/CoinAmount.h"
#include "match/GameRecord.h"
#include "match/ScoreCardManager.h"
#include "profile/AchievementRecord.h"
#include "rules/PlayRules.h"
#include "match/TableTexts.h"
#include "tests/match/MatchFixture.h"
#include "tests/support/KillPoints.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>

namespace vantor::matchtest {
namespace {

class GameControllerTest : public MatchFixture {
protected:
    Color statusColor() { return gc()->turnStatusText->color; }
    // A moment where the round waits for the person (the trump panel, or his
    // first card after the computer led): a finished table can be taken up.
    bool waitForThePerson(int caller) {
        return caller == 2 ? d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10) : runUntilPersonTurn();
    }
};

// The computer calls trump 3 with a strong hand and leads; the person holds a
// card of every suit, so whatever is led must be followed.
Layout followLayout() {
    Layout l;
    l.computerHand = {{3, 14}, {3, 13}, {1, 8}, {2, 9}, {4, 10}};
    l.personHand = {{3, 7}, {1, 9}, {1, 10}, {2, 8}, {4, 7}};
    return l;
}

TEST_F(GameControllerTest, IllegalMoveIsRefusedAndASecondOneRestartsTheBlink) {
    openGame(1, 10000, followLayout().deck(1));
    ASSERT_TRUE(runUntilPersonTurn());
    ASSERT_TRUE(gc()->playerOnePlayed);
    const int led = cardOf(gc()->handOne.get())->cardValue.suite;

    int illegal = 0;
    int legal = 0;
    for (int n = 1; n <= 5; ++n) (personCard(n)->cardValue.suite == led ? legal : illegal) = n;
    ASSERT_NE(legal, 0);
    ASSERT_NE(illegal, 0);

    ASSERT_TRUE(d().click(personSlot(illegal)));
    EXPECT_EQ(gc()->whoseTurn, 2);
    EXPECT_TRUE(gc()->turnStatusText->visible());
    EXPECT_EQ(d().text("TurnStatusText"), "Illegal Move");
    EXPECT_EQ(soundCount(5), 1);
    EXPECT_EQ(soundCount(7), 1);  // only the computer's card has been played
    EXPECT_NE(personCard(illegal), nullptr);

    // Into the first blink's third step, then a second illegal click: the
    // blink starts over at its first colour. Had the first one kept running,
    // it would turn the text to the second again 0.2 s later.
    const Color first = TableTexts::kIllegalMoveColors[0];
    d().runSeconds(0.7);
    ASSERT_TRUE(d().click(personSlot(illegal)));
    EXPECT_EQ(soundCount(5), 2);
    EXPECT_EQ(statusColor(), first);
    d().runSeconds(0.25);
    EXPECT_EQ(statusColor(), first);
    d().runSeconds(0.1);
    EXPECT_NE(statusColor(), first);

    // A legal card is taken and the warning goes; the blink stops with the turn.
    ASSERT_TRUE(d().click(personSlot(legal)));
    EXPECT_EQ(gc()->whoseTurn, -1);
    EXPECT_FALSE(gc()->turnStatusText->visible());
    d().step();
    const Color settled = statusColor();
    d().runSeconds(0.7);
    EXPECT_EQ(statusColor(), settled);
    EXPECT_EQ(soundCount(5), 2);
}

// Each trick shows who took it: the winner's card raised, the other dimmed,
// then both go into the winner's trick count before the table is cleared,
// and the next card flies to the trick's usual place. "Your Turn" is up only
// while the person may play: not during the deal, nor while a trick settles.
TEST_F(GameControllerTest, AWonTrickGoesToItsWinnerAndYourTurnShowsOnlyOnTheTurn) {
    openGame(1);
    Text* turn = gc()->whoseTurnText.get();
    const auto yourTurnShown = [&] { return turn->visible() && turn->text == "Your Turn"; };
    const auto invariant = [&] {
        if (yourTurnShown() && gc()->whoseTurn != 2) ADD_FAILURE() << "\"Your Turn\" at " << engine().time().time();
        return false;
    };
    // The deal, the trump and the computer's lead.
    d().runUntil([&] { return invariant() || gc()->whoseTurn == 2; }, 30);
    ASSERT_EQ(gc()->whoseTurn, 2);
    EXPECT_TRUE(yourTurnShown());

    GameObject* slotOf[3] = {nullptr, gc()->handOne.get(), gc()->handTwo.get()};
    const Vector3 rest[3] = {{}, slotOf[1]->transform().position(), slotOf[2]->transform().position()};
    int tricksChecked = 0;
    while (engine().activeSceneName() == "Game" && engine().time().time() < 120 && tricksChecked < 15) {
        if (gc()->whoseTurn == 2) {
            ASSERT_TRUE(d().click(personSlot(gc()->playableCards().front())));
            EXPECT_FALSE(yourTurnShown()) << "the card is played";
        }
        const std::size_t before = tricksChecked;
        // Both cards are in: the winner is marked as the count goes up.
        if (!d().runUntil([&] {
                invariant();
                return slotOf[1]->transform().localScale.x > 1 || slotOf[2]->transform().localScale.x > 1 ||
                       gc()->whoseTurn == 2;
            }, 10))
            break;
        if (gc()->whoseTurn == 2) continue;
        const int winner = gc()->table()->completedTricks().back().winner;
        ASSERT_EQ(gc()->table()->completedTricks().size(), before + 1);
        SCOPED_TRACE("trick " + std::to_string(before + 1) + " won by " + std::to_string(winner));
        GameObject* won = slotOf[winner];
        GameObject* lost = slotOf[3 - winner];
        EXPECT_GT(won->transform().localScale.x, 1.0f);
        EXPECT_EQ(lost->transform().localScale.x, 1.0f);
        EXPECT_EQ(lost->getComponent<Image>()->color, TableTexts::kDimmedCard);
        EXPECT_EQ(won->getComponent<Image>()->color, Color::white());
        EXPECT_FALSE(turn->visible()) << "nobody's turn while the trick is on show";
        // Still in place, then on its way to the winner's count.
        d().runSeconds(0.5);
        EXPECT_EQ(won->transform().position(), rest[winner]);
        const Vector3 count = (winner == 2 ? gc()->playerTwoScoreText : gc()->playerOneScoreText)->gameObject().transform().position();
        d().runSeconds(0.35);
        for (GameObject* card : {won, lost}) {
            const Vector3 p = card->transform().position();
            const Vector3 from = rest[card == slotOf[1] ? 1 : 2];
            EXPECT_LT(Vector3::distance(p, count), Vector3::distance(from, count)) << card->name();
            EXPECT_LT(card->transform().localScale.x, 1.0f) << card->name();
        }
        // Cleared and unmarked; a slot not already taking the next lead
        // lies hidden in its place. (The next trick's check above finds the
        // leader's card landing there too.)
        ASSERT_TRUE(d().runUntil([&] { return won->transform().localScale.x == 1.0f; }, 1));
        for (int p : {1, 2}) {
            EXPECT_EQ(slotOf[p]->getComponent<Image>()->color, Color::white());
            EXPECT_EQ(slotOf[p]->transform().localScale.x, 1.0f);
            if (!slotOf[p]->getComponent<Image>()->visible()) {
                EXPECT_EQ(slotOf[p]->transform().position(), rest[p]);
            }
        }
        ++tricksChecked;
    }
    EXPECT_EQ(tricksChecked, 15);
    EXPECT_FALSE(turn->visible()) << "after the last trick";
}

TEST_F(GameControllerTest, PlayingAnOpenCardTurnsTheClosedCardUnderItFaceUp) {
    openGame(2);
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));

    // Not the person's turn yet: a tap on a card changes nothing.
    ASSERT_TRUE(d().click(personSlot(1)));
    EXPECT_NE(personCard(1), nullptr);
    EXPECT_EQ(cardOf(gc()->handTwo.get())->cardValue, CardValue{});
    EXPECT_FALSE(gc()->turnStatusText->visible());

    ASSERT_TRUE(d().click("Suit1"));
    ASSERT_TRUE(runUntilPersonTurn());

    // A face-down closed card may not be led, even though leading allows any
    // face-up card. It lies under its open card, so only code can tap it.
    EXPECT_FALSE(d().clickable(personSlot(8)));
    gc()->onClickPlayerCards(8);
    EXPECT_EQ(d().text("TurnStatusText"), "Illegal Move");
    EXPECT_EQ(gc()->whoseTurn, 2);

    Card* closed = personCard(8);
    const CardValue under = closed->cardValue;
    ASSERT_TRUE(d().click(personSlot(13)));
    // At once, before the played card reaches the trick.
    EXPECT_TRUE(closed->isFaceUp);
    EXPECT_EQ(closed->gameObject().getComponent<Image>()->sprite,
              CardModel::instance->getCardFace(under.suite, under.rank));
    EXPECT_EQ(owner(under), ComputerBot::kPersonSeen);
    EXPECT_FALSE(gc()->turnStatusText->visible());

    d().step();  // the open card is gone now, and the closed one can be tapped
    EXPECT_EQ(personCard(13), nullptr);
    EXPECT_TRUE(d().clickable(personSlot(8)));
}

// The result table: coins, message, sound, streak counters and achievements.
TEST_F(GameControllerTest, EndGameSettlesTheRound) {
    struct Streaks {
        std::optional<int> three, six, nine;  // nullopt: never stored
    };
    struct Case {
        const char* name;
        int caller;
        int computerTricks, personTricks;  // including the carry-in
        Streaks before;
        int result;
        const char* message;
        int sound;
        int coinsAfter;  // 10000 before the bet of 500
        int three, six, nine;
        int achievement5;  // from 20: +1 on a win, -10 when the streak breaks
        int achievement108;
    };
    const Case cases[] = {
        {"caller makes exactly 8", 2, 7, 8, {2, 2, 2}, 0, "Game Over!\nIt's a Draw", 4, 10000, 2, 2, 2, 20, 21},
        {"computer caller makes 8", 1, 8, 7, {}, 0, "Game Over!\nIt's a Draw", 4, 10000, 0, 0, 0, 20, 21},
        {"person wins", 2, 6, 9, {5, std::nullopt, 8}, 2, "Game Over!\nYou Win...", 2, 10500, 6, 1, 9, 21, 20},
        {"loss at the 3 limit", 2, 8, 7, {6, 6, 2}, 1, "Game Over!\nYou Lose...", 3, 9500, 3, 6, 0, 20, 20},
        {"loss below every limit", 1, 9, 6, {2, 4, 9}, 1, "Game Over!\nYou Lose...", 3, 9500, 0, 0, 9, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        SettingsStore& settings = engine().settings();
        const std::pair<const char*, std::optional<int>> streaks[] = {
            {"3roundOff", c.before.three}, {"6roundOff", c.before.six}, {"9roundOff", c.before.nine}};
        for (const auto& [key, value] : streaks)
            if (value) settings.setInt(key, *value);
        for (int id : {5, 108}) settings.setString(std::to_string(id), R"({"progress":"20","isClaimed":"True"})");

        openGame(2);
        ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
        ASSERT_EQ(c.computerTricks + c.personTricks, 15);
        gc()->resumeFrom(finishedTable(c.caller, c.computerTricks));
        const int soundsBefore = soundCount(c.sound);
        EXPECT_NE(d().find("HintButton"), nullptr);
        gc()->startRoutine(gc()->endGame());

        EXPECT_EQ(d().find("HintButton"), nullptr) << "no hint left to give over the result";
        EXPECT_EQ(d().text("GameOverText"), c.message);
        EXPECT_TRUE(gc()->gameOverText->visible());
        EXPECT_EQ(soundCount(c.sound), soundsBefore + 1);
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(d().text("MyCoinText"), "Coins: " + CoinAmount::format(c.coinsAfter));
        EXPECT_EQ(d().text("BetCoinText"), "Coins: 0");
        // Under the result: what the round did to the coins, and the balance.
        EXPECT_TRUE(gc()->gameOverCoinsText->visible());
        const std::string coinsLine = d().text("GameOverCoinsText");
        EXPECT_NE(coinsLine.find(c.result == 2 ? "You won 500" : c.result == 1 ? "You lost 500" : "come back"),
                  std::string::npos)
            << coinsLine;
        EXPECT_NE(coinsLine.find("balance " + CoinAmount::format(c.coinsAfter)), std::string::npos) << coinsLine;
        EXPECT_EQ(settings.getInt("3roundOff"), c.three);
        EXPECT_EQ(settings.getInt("6roundOff"), c.six);
        EXPECT_EQ(settings.getInt("9roundOff"), c.nine);
        EXPECT_EQ(AchievementRecord::parse(settings.getString("5")).progress, c.achievement5);
        EXPECT_EQ(AchievementRecord::parse(settings.getString("108")).progress, c.achievement108);

        const int computerScore = gc()->playerOneScore;
        EXPECT_EQ(computerScore + gc()->playerTwoScore, 0);
        EXPECT_EQ(d().text("PlayerOneScoreText"), "Score: " + std::to_string(computerScore));
        EXPECT_EQ(d().text("PlayerTwoScoreText"), "Score: " + std::to_string(-computerScore));
        ASSERT_EQ(ScoreCardManager::playerOneScores().size(), 1u);
        EXPECT_EQ(ScoreCardManager::playerOneScores().at(1), computerScore);

        d().runSeconds(1.9);
        EXPECT_EQ(engine().activeSceneName(), "Game");
        d().runSeconds(0.2);
        EXPECT_EQ(engine().activeSceneName(), "Scorecard");
    }
}

// Three games played to their end, each starting from the running score the
// one before left: the score card shows each round's own result beside the
// running totals, and the table opened each game with this game's tricks only.
TEST_F(GameControllerTest, ThreeGamesFillTheScoreCardWithEachRoundBesideTheRunningTotal) {
    engine().settings().setString("UeserName", "Ann");
    struct Game {
        int caller;
        int computerTricks;
    };
    // Person calls and takes 10: +2. Computer calls and takes 11: the person
    // (7 needed) took 4: -3, total -1. Person calls and takes 9: +1, total 0.
    const Game games[] = {{2, 5}, {1, 11}, {2, 6}};
    int carried = 0;
    for (const Game& g : games) {
        openGame(g.caller);
        EXPECT_EQ(d().text("PlayerTwoScoreText"), std::string("Tricks Won 0/") + (g.caller == 2 ? "8" : "7"));
        ASSERT_TRUE(waitForThePerson(g.caller));
        gc()->resumeFrom(finishedTable(g.caller, g.computerTricks, carried));
        gc()->startRoutine(gc()->endGame());
        ASSERT_TRUE(d().runUntil([&] { return engine().activeSceneName() == "Scorecard"; }, 5));
        carried = ScoreCardManager::playerOneScores().rbegin()->second;
    }
    d().step();
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : d().find("Content")->children()) {
        if (!row->activeInHierarchy()) continue;
        std::vector<std::string> texts;
        for (const Text* t : row->getComponentsInChildren<Text>(true)) texts.push_back(t->text);
        rows.push_back(texts);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"  1.", "Ann", "+2", "2", "Computer", "-2"},
        {"  2.", "Ann", "-3", "-1", "Computer", "1"},
        {"  3.", "Ann", "+1", "0", "Computer", "0"},
    };
    EXPECT_EQ(rows, expected);
}

// A win is celebrated for a moment, then the result stands as it was; a draw
// says how it came about and that the bet comes back.
TEST_F(GameControllerTest, AWinIsCelebratedAndADrawSaysWhatHappened) {
    openGame(2);
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
    gc()->resumeFrom(finishedTable(2, 5));
    Text* result = gc()->gameOverText.get();
    const Color plain = result->color;
    const int plainSize = result->fontSize;
    gc()->startRoutine(gc()->endGame());
    float largest = 1;
    int largestFont = plainSize;
    bool gold = false;
    for (int frame = 0; frame < 60; ++frame) {
        d().step();
        largest = std::max(largest, result->gameObject().transform().localScale.x);
        largestFont = std::max(largestFont, result->fontSize);
        gold |= result->color == TablePresenter::kCelebrationGold;
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_GT(largestFont, plainSize * 6 / 5);
    EXPECT_TRUE(gold);
    d().runSeconds(TablePresenter::kCelebration - 0.9);
    EXPECT_EQ(result->gameObject().transform().localScale, Vector3::one());
    EXPECT_EQ(result->fontSize, plainSize);
    EXPECT_EQ(result->color, plain);
    EXPECT_EQ(d().text("GameOverText"), "Game Over!\nYou Win...");

    struct Draw {
        int carried;  // the computer's running score
        int caller;
        int computerTricks;
        const char* line;
    };
    const Draw draws[] = {
        {0, 2, 7, "Draw: you took 8 tricks, the computer 7, both on target\nYour 500 coins come back"},
        {3, 1, 5, "Draw: your 10 tricks made up the 3 you were behind\nYour 500 coins come back"},
    };
    for (const Draw& c : draws) {
        SCOPED_TRACE(c.line);
        restart();
        openGame(c.caller);
        ASSERT_TRUE(waitForThePerson(c.caller));
        gc()->resumeFrom(finishedTable(c.caller, c.computerTricks, c.carried));
        gc()->startRoutine(gc()->endGame());
        EXPECT_EQ(d().text("GameOverText"), "Game Over!\nIt's a Draw");
        EXPECT_EQ(d().text("GameOverCoinsText").rfind(c.line, 0), 0u) << d().text("GameOverCoinsText");
        d().runSeconds(0.5);
        EXPECT_EQ(gc()->gameOverText->gameObject().transform().localScale, Vector3::one());
    }
}

// A balance and streaks at the top of their range stop there instead of
// wrapping to zero or below.
TEST_F(GameControllerTest, AWinAtTheTopOfTheRangeStopsThereInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        int coinsBefore;  // before the bet of 500 is taken
        int coinsAfter;
    };
    const Case cases[] = {
        {"at the top", kMax, kMax},
        {"a bet short of it", kMax - 500, kMax},
        {"just below", kMax - 2000, kMax - 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        SettingsStore& settings = engine().settings();
        for (const char* key : {"3roundOff", "6roundOff", "9roundOff"}) settings.setInt(key, kMax);
        openGame(2, c.coinsBefore);
        ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
        gc()->resumeFrom(finishedTable(2, 6));
        gc()->startRoutine(gc()->endGame());

        EXPECT_EQ(d().text("GameOverText"), "Game Over!\nYou Win...");
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(settings.getInt("coins"), c.coinsAfter);
        for (const char* key : {"3roundOff", "6roundOff", "9roundOff"}) EXPECT_EQ(settings.getInt(key), kMax);
    }
}

// A won round killed at every write, from the bet to the payout: the file
// holds the balance before the bet, after the bet, or after the payout with
// its streaks and achievement, never a payout without its counters.
TEST(GameControllerKillTest, APayoutAndItsCountersLandTogether) {
    test::TempDir dir;
    const std::filesystem::path database = dir.path() / "prefs.sqlite";
    const char* kRecord = R"({"progress":"20","isClaimed":"True"})";
    int beforeBet = 0, betTaken = 0, paid = 0;
    const int kills = test::forEachKillPoint(
        database,
        [&] {
            SqliteSettingsStore s(database);
            s.setInt("isFirstGameLaunch", 1);
            s.setInt("coins", 10000);
            s.setInt("3roundOff", 1);
            s.setString("5", kRecord);
        },
        [](std::unique_ptr<SqliteSettingsStore> store) {
            EngineOptions options{std::move(store), 20240611};
            HeadlessDriver driver(std::move(options));
            driver.registerScene("Game", &GameScene::build);
            driver.registerScene("Scorecard", &ScorecardScene::build);
            UserProfileManager::loadProfile();
            GameController::TrumpCaller = 2;
            driver.loadScene("Game");
            driver.step();
            auto* trump = driver.engine().findObjectOfType<TrumpSelectionManager>();
            driver.runUntil([&] { return trump->isPlayerTrumpSelector; }, 10);
            auto* gc = driver.engine().findObjectOfType<GameController>();
            gc->resumeFrom(matchtest::finishedTable(2, 6));
            gc->startRoutine(gc->endGame());
            driver.step();
        },
        [&](bool finished) {
            SqliteSettingsStore s(database);
            const int coins = s.getInt("coins");
            const bool streaked = s.getInt("3roundOff") == 2;
            const int progress = AchievementRecord::parse(s.getString("5")).progress;
            if (coins == 10500) {
                ++paid;
                EXPECT_TRUE(streaked);
                EXPECT_EQ(progress, 21);
            } else {
                EXPECT_TRUE(coins == 10000 || coins == 9500) << coins;
                ++(coins == 10000 ? beforeBet : betTaken);
                EXPECT_FALSE(streaked);
                EXPECT_EQ(progress, 20);
                EXPECT_FALSE(finished);
            }
        });
    EXPECT_GE(kills, 2);
    EXPECT_GE(beforeBet, 1);
    EXPECT_GE(betTaken, 1);
    EXPECT_EQ(paid, 1);  // the run that got through
}

// Whole rounds, the person tapping random legal cards: every round runs its
// 15 tricks to the score card, the coins add up, and the open-card rule holds
// for both sides.
TEST_F(GameControllerTest, RandomRoundsPlayToTheScoreCard) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart();
        std::mt19937 rng(seed);
        Random::seed(seed);
        std::vector<nlohmann::json> events;
        int revealFaults = 0;
        GameRecord::setListener([&](const nlohmann::json& e) {
            events.push_back(e);
            // When a card is played from an open slot, the closed card under
            // it is face up by then and, for the computer, playable.
            if (e["event"] != "play" || e["cardNumber"].get<int>() < 11) return;
            const int player = e["player"].get<int>();
            const int under = e["cardNumber"].get<int>() - 5;
            Card* closed = player == 1 ? computerCard(under) : personCard(under);
            if (!closed || !closed->isFaceUp) ++revealFaults;
            if (closed && player == 1 && myCardNumber(closed->cardValue) != under) ++revealFaults;
            if (closed && player == 2 && owner(closed->cardValue) != ComputerBot::kPersonSeen) ++revealFaults;
        });

        const int caller = seed % 2 ? 1 : 2;
        openGame(caller);
        if (caller == 2) {
            ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
            const char* buttons[] = {"SuitAuto", "Suit1", "Suit2", "Suit3", "Suit4"};
            ASSERT_TRUE(d().click(buttons[rng() % 5]));
        }

        double gameOverAt = -1;
        int personPlays = 0;
        while (engine().activeSceneName() == "Game" && engine().time().time() < 120) {
            if (gc()->whoseTurn == 2) {
                std::vector<int> legal;
                for (int n = 1; n <= 15; ++n)
                    if (gc()->getPlayerSelectedCardObject(n) && gc()->isValidPlayerMove(n)) legal.push_back(n);
                ASSERT_FALSE(legal.empty());
                const int n = legal[rng() % legal.size()];
                ASSERT_TRUE(d().click(personSlot(n))) << "card " << n;
                ASSERT_EQ(gc()->whoseTurn, -1);
                ++personPlays;
            }
            if (gameOverAt < 0 && gc()->gameOverText->visible() && gc()->isTerminal())
                gameOverAt = engine().time().time();
            d().step();
        }
        ASSERT_EQ(engine().activeSceneName(), "Scorecard");
        EXPECT_EQ(personPlays, 15);
        EXPECT_NEAR(engine().time().time() - gameOverAt, 2.0, 2.5 * d().dt());
        EXPECT_EQ(revealFaults, 0);
        EXPECT_FALSE(log_->contains("which the rules do not allow"));

        std::map<std::string, int> counts;
        for (const auto& e : events) ++counts[e["event"].get<std::string>()];

        // Each trick goes to whoever the rules say, and its winner leads the next.
        int trump = 0;
        std::vector<nlohmann::json> trick;
        int nextLeader = caller;
        for (const auto& e : events) {
            if (e["event"] == "trump") trump = e["suite"].get<int>();
            if (e["event"] == "play") trick.push_back(e);
            if (e["event"] != "trick") continue;
            ASSERT_EQ(trick.size(), 2u);
            const int leader = trick[0]["player"].get<int>();
            EXPECT_EQ(leader, nextLeader);
            const CardValue lead(trick[0]["card"][0].get<int>(), trick[0]["card"][1].get<int>());
            const CardValue follow(trick[1]["card"][0].get<int>(), trick[1]["card"][1].get<int>());
            const int expectedWinner =
                rules::trickWinner(lead, follow, trump) == rules::TrickSide::Leader ? leader : 3 - leader;
            EXPECT_EQ(e["winner"].get<int>(), expectedWinner);
            nextLeader = expectedWinner;
            trick.clear();
        }
        EXPECT_EQ(counts["start"], 1);
        EXPECT_EQ(counts["deal"], 30);
        EXPECT_EQ(counts["trump"], 1);
        EXPECT_EQ(counts["play"], 30);
        EXPECT_EQ(counts["trick"], 15);
        ASSERT_EQ(counts["end"], 1);
        const nlohmann::json& last = events.back();
        ASSERT_EQ(last["event"], "end");
        const int computerScore = last["playerOneScore"].get<int>();
        EXPECT_EQ(computerScore + last["playerTwoScore"].get<int>(), 0);
        EXPECT_EQ(ScoreCardManager::playerOneScores().at(1), computerScore);

        // The bet went in and the payout came back: nothing else moved.
        const int result = last["result"].get<int>();
        const int expected = 10000 - 500 + (result == 2 ? 1000 : result == 0 ? 500 : 0);
        EXPECT_EQ(UserProfileManager::Coins(), expected);
        EXPECT_EQ(result, computerScore > 0 ? 1 : computerScore < 0 ? 2 : 0);
    }
}

}  // namespace
}  // namespace vantor::matchtest
