/*
 * Tests the computer's difficulty levels, first in the running game and then in the arena, which
 * plays levels against each other without a scene. The game tests store a level in the settings,
 * open a table, and drive it by clicks and frames while the search works on its own thread.
 * Because of that thread, waits for a search are bounded by real time, and each loop must allow
 * for the scene ending during a step. The arena tests cover repeatable results, the model of
 * Normal's play that Hard relies on, and the parsing of contestant names.
 */
#include "ai/SearchTask.h"
#include "match/ComputerLevel.h"
#include "match/HintManager.h"
#include "match/ScoreCardManager.h"
#include "ai/OpponentReading.h"
#include "ai/TableCut.h"
#include "engine/MersenneRandomSource.h"
#include "modes/Arena.h"
#include "match/LevelPlayer.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include "MatchFixture.h"

#include <chrono>
#include <functional>

namespace vantor::matchtest {
namespace {

class ComputerLevelTest : public MatchFixture {
protected:
    // Called before openGame, so that the table finds the level in the settings when it is set up.
    // One sample keeps a search short; a test that needs a long one passes more.
    void setLevel(const char* name, int samples = 1) {
        engine().settings().setString(ComputerLevel::kKey, name);
        engine().settings().setInt(ComputerLevel::kSamplesKey, samples);
    }

    // Steps frames until pred holds. The search runs on its own thread, so
    // the bound is real time, not game time.
    bool stepUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (pred()) return true;
            d().step();
        }
        // Asks once more, because the last step may have made the condition true just as the time
        // ran out.
        return pred();
    }

    // Numbers whose card is gone are passed over before the rules are asked. The result is in
    // ascending order, and the comparison with the information set's own list relies on that.
    std::vector<int> legalPersonCards() {
        std::vector<int> legal;
        for (int n = 1; n <= 15; ++n)
            if (gc()->getPlayerSelectedCardObject(n) && gc()->isValidPlayerMove(n)) legal.push_back(n);
        return legal;
    }
};

TEST_F(ComputerLevelTest, StoredNamesAreReadAndAnUnknownOneFallsBackToNormal) {
    const struct {
        const char* stored;
        ComputerLevel::Value level;
        bool warned;
    } cases[] = {
        {"Easy", ComputerLevel::Easy, false},   {"hard", ComputerLevel::Hard, false},
        {"NORMAL", ComputerLevel::Normal, false}, {"Expert", ComputerLevel::Normal, true},
        {"", ComputerLevel::Normal, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a warning from an earlier name cannot count for this one.
        log_->clear();
        engine().settings().setString(ComputerLevel::kKey, c.stored);
        EXPECT_EQ(ComputerLevel::stored(), c.level) << c.stored;
        EXPECT_EQ(log_->contains("is not known"), c.warned) << c.stored;
    }
    // A missing key is a case of its own, separate from a stored name that cannot be read.
    engine().settings().deleteKey(ComputerLevel::kKey);
    EXPECT_EQ(ComputerLevel::stored(), ComputerLevel::Normal);
    EXPECT_EQ(ComputerLevel::tableName(ComputerLevel::Hard), "Computer (Hard)");
    EXPECT_EQ(ComputerLevel::scoreCardName(ComputerLevel::Normal), "Computer");
}

TEST_F(ComputerLevelTest, HardPlaysAWholeRoundFromItsOwnViewWithoutHoldingUpTheFrames) {
    setLevel("Hard");
    openGame(1);
    EXPECT_EQ(bot()->level, ComputerLevel::Hard);
    EXPECT_EQ(gc()->computerNameText->text, "Computer (Hard)");
    int searchedWhileFramesRan = 0;
    int viewsChecked = 0;
    while (engine().activeSceneName() == "Game") {
        // Waits for whichever comes first: the round ends, the person is to move, or a search
        // begins. Leaving one out would let the wait run into its time limit.
        ASSERT_TRUE(stepUntil([&] {
            return engine().activeSceneName() != "Game" || gc()->whoseTurn == 2 || bot()->thinking();
        }));
        if (engine().activeSceneName() != "Game") break;
        if (bot()->thinking()) {
            // The turn stays open while the search runs; frames go on.
            const int turn = gc()->whoseTurn;
            // Both values are taken before the step, since the step may finish the search and pass
            // the turn on. During the trump choice no suit is set yet, and whoseTurn need not be
            // 1.
            const bool inTrumpChoice = gc()->TrumpSuite == 0;
            d().step();
            // A short search may end within that single frame, so only a search that outlasts it
            // counts as evidence that frames went on.
            if (bot()->thinking()) {
                ++searchedWhileFramesRan;
                EXPECT_TRUE(inTrumpChoice || turn == 1);
            }
            ASSERT_TRUE(stepUntil([&] { return !bot()->thinking(); }));
            // The finished search may have played a card or ended the round, so the state has to
            // be looked at afresh.
            continue;
        }
        // The person's turn: both seats' views hold no hidden card.
        for (int seat = 1; seat <= 2; ++seat) {
            const ai::InformationSet v = gc()->informationSet(seat);
            EXPECT_EQ(v.inconsistency(), "") << "seat " << seat;
            for (int n = 1; n <= 5; ++n) {
                // An empty slot has no card to hide; a hand card of the other seat that is still
                // there must show as hidden.
                if (!v.otherSlot(n).isEmpty()) {
                    EXPECT_TRUE(v.otherSlot(n).isHidden());
                }
            }
            ++viewsChecked;
        }
        const std::vector<int> legal = legalPersonCards();
        ASSERT_FALSE(legal.empty());
        // The view built for the person's seat must allow the same cards as the table itself, in
        // the same order.
        EXPECT_EQ(gc()->informationSet(2).legalCards(), legal);
        ASSERT_TRUE(d().click(personSlot(legal[static_cast<std::size_t>(Random::Range(0, static_cast<int>(legal.size())))])));
        d().step();
    }
    ASSERT_TRUE(d().runUntil([&] { return engine().activeSceneName() == "Scorecard"; }, 10));
    // Without these two counts the test could pass although no search was ever observed and no
    // view examined.
    EXPECT_GT(searchedWhileFramesRan, 0);
    EXPECT_GT(viewsChecked, 0);
    EXPECT_FALSE(log_->contains("which may not be played"));
    EXPECT_FALSE(log_->contains("which the rules do not allow"));
    // The number of stored scores serves as the number of the round just played, which looks up
    // the opponent's name for that line.
    EXPECT_EQ(ScoreCardManager::opponentName(static_cast<int>(ScoreCardManager::playerOneScores().size())),
              "Computer (Hard)");
}

// The open rows are face down until the trump is known: neither seat's view
// of the trump choice holds their cards, so a trump caller decides without them.
TEST_F(ComputerLevelTest, NeitherSeatSeesTheOpenRowsBeforePlayBegins) {
    openGame(2);
    // The person calls trump in this round, so the table waits here until a suit is clicked and
    // both views can be examined at leisure.
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
    for (int seat = 1; seat <= 2; ++seat) {
        const ai::InformationSet v = gc()->informationSet(seat);
        EXPECT_EQ(v.inconsistency(), "") << "seat " << seat;
        for (int n = 11; n <= 15; ++n) {
            EXPECT_TRUE(v.ownSlot(n).isHidden()) << "seat " << seat << " card " << n;
            EXPECT_TRUE(v.otherSlot(n).isHidden()) << "seat " << seat << " card " << n;
        }
        for (int n = 1; n <= 5; ++n) EXPECT_TRUE(v.ownSlot(n).isShown()) << "seat " << seat << " card " << n;
    }
    ASSERT_TRUE(d().click("Suit2"));
    ASSERT_TRUE(runUntilPlayBegins());
    for (int seat = 1; seat <= 2; ++seat) {
        const ai::InformationSet v = gc()->informationSet(seat);
        for (int n = 11; n <= 15; ++n) {
            EXPECT_TRUE(v.ownSlot(n).isShown()) << "seat " << seat << " card " << n;
            EXPECT_TRUE(v.otherSlot(n).isShown()) << "seat " << seat << " card " << n;
        }
    }
}

TEST_F(ComputerLevelTest, LeavingTheTableWhileTheSearchThinksStopsIt) {
    // Enough samples that the search is still running when the table goes.
    setLevel("Hard", 400);
    openGame(1);
    ASSERT_TRUE(stepUntil([&] { return bot()->thinking(); }));
    engine().loadScene("Scorecard");
    // Gives the scene change a few frames to take effect. The count of running searches must then
    // be 0: the search has to end, not merely lose its table.
    d().step(3);
    EXPECT_EQ(engine().activeSceneName(), "Scorecard");
    EXPECT_EQ(ai::SearchTask::running(), 0);
}

TEST_F(ComputerLevelTest, TheHintLightsALegalCardForTwoSecondsOnlyOnThePersonsTurn) {
    setLevel("Normal", 2);
    openGame(1);
    auto* hints = gc()->gameObject().getComponent<HintManager>();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(gc()->computerNameText->text, "Computer (Normal)");
    // Before play begins the button does nothing.
    ASSERT_TRUE(d().click("HintButton"));
    EXPECT_FALSE(hints->thinking());
    ASSERT_TRUE(runUntilPersonTurn());
    const int coins = UserProfileManager::Coins();
    ASSERT_TRUE(d().click("HintButton"));
    // The hint comes from a search too, so it may take any number of frames to appear.
    ASSERT_TRUE(stepUntil([&] { return hints->shownCard() != 0; }));
    const int card = hints->shownCard();
    EXPECT_TRUE(gc()->isValidPlayerMove(card));
    Image* image = gc()->getPlayerSelectedCardObject(card)->getComponent<Image>();
    EXPECT_NE(image->color, Color::white());
    d().runSeconds(1.0);
    EXPECT_EQ(hints->shownCard(), card);
    // 1.0 and 1.1 seconds together pass the two-second mark, while the check in between falls well
    // before it.
    d().runSeconds(1.1);
    EXPECT_EQ(hints->shownCard(), 0);
    EXPECT_EQ(image->color, Color::white());
    // It costs nothing.
    EXPECT_EQ(UserProfileManager::Coins(), coins);
}

TEST_F(ComputerLevelTest, EasyStillPlaysOnlyLegalCardsToTheEnd) {
    setLevel("Easy");
    openGame(2);
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 30));
    ASSERT_TRUE(d().click("Suit1"));
    while (engine().activeSceneName() == "Game") {
        // On a timeout the loop is left instead of clicking out of turn, and the wait for the
        // score card below then decides the test.
        if (!d().runUntil([&] { return engine().activeSceneName() != "Game" || gc()->whoseTurn == 2; }, 60)) break;
        if (engine().activeSceneName() != "Game") break;
        const std::vector<int> legal = legalPersonCards();
        ASSERT_FALSE(legal.empty());
        ASSERT_TRUE(d().click(personSlot(legal.front())));
        d().step();
    }
    ASSERT_TRUE(d().runUntil([&] { return engine().activeSceneName() == "Scorecard"; }, 10));
    EXPECT_FALSE(log_->contains("which the rules do not allow"));
    EXPECT_EQ(ScoreCardManager::opponentName(static_cast<int>(ScoreCardManager::playerOneScores().size())),
              "Computer (Easy)");
}

// ---- the arena ----------------------------------------------------------------

TEST(Arena, ResultsAddUpAndRepeatForTheSameSeedWhateverTheJobs) {
    // Three deals give six rounds, two for each deal, so a's wins, draws and losses must add up to
    // 6. What one side wins the other loses, and draws count for both.
    Arena::Options o;
    o.a = *Arena::contestant("hard");
    o.b = *Arena::contestant("Normal");
    o.deals = 3;
    o.samples = 1;
    o.seed = 5;
    const Arena::Report one = Arena::run(o);
    // Only the number of jobs changes between the two runs; splitting the work must not alter a
    // result for the same seed.
    o.jobs = 3;
    const Arena::Report three = Arena::run(o);
    EXPECT_EQ(one.illegal, 0);
    EXPECT_EQ(one.a.won + one.a.drawn + one.a.lost, 6);
    EXPECT_EQ(one.a.won, one.b.lost);
    EXPECT_EQ(one.a.drawn, one.b.drawn);
    EXPECT_EQ(one.a.won, three.a.won);
    EXPECT_EQ(one.a.lost, three.a.lost);
    EXPECT_NE(one.a.line().find("hard: won "), std::string::npos);
    EXPECT_NE(one.a.line().find(" of 6 rounds; win rate "), std::string::npos);
}

// Against Normal, Hard's reading is exact: Normal's own plays on the actual
// deal are all just what its rule says.
TEST(Arena, NormalsPlaysAreExactlyItsRule) {
    std::mt19937_64 random(9);
    MersenneRandomSource slips(3);
    for (int game = 0; game < 12; ++game) {
        const auto fresh = rules::freshDeckOrder();
        std::array<CardValue, 30> deck;
        std::copy(fresh.begin(), fresh.end(), deck.begin());
        std::shuffle(deck.begin(), deck.end(), random);
        // The last two arguments alternate between 1 and 2 and run through 1 to 4, so the twelve
        // games vary the caller and the trump suit. The stop below grows from 6 to 17 plays, which
        // probes early and late positions alike.
        rules::TableState t = rules::TableState::inPlay(deck, 1 + game % 2, 1 + game % 4);
        const ComputerLevel::Value level = ComputerLevel::Normal;
        const int stop = 6 + game;
        for (int i = 0; i < stop && t.phase() != rules::TablePhase::Over; ++i) {
            const int p = t.whoseTurn();
            const std::vector<int> legal = t.legalCards(p);
            // Seat 2 plays by Normal's rule from its own view, while seat 1 plays any legal card,
            // so the rule is met in positions it did not steer towards itself.
            t.play(p, p == 2 ? LevelPlayer::chooseCard(level, ai::informationSetOf(t, 2), slips, {})
                             : legal[random() % legal.size()]);
        }
        // The likelihood is taken from seat 1's view when that seat is to move, so a game that
        // stops elsewhere is passed over.
        if (t.phase() == rules::TablePhase::Over || t.whoseTurn() != 1) continue;
        // Asks how well seat 2's plays so far fit the model if the cards lie as they really do. A
        // single play that departs from the rule would bring the result below 1.
        const double w = ai::OpponentReading::likelihood(ai::informationSetOf(t, 1), ai::solverInputOf(t).deal,
                                                         LevelPlayer::playModel(level));
        EXPECT_DOUBLE_EQ(w, 1.0) << "game " << game;
    }
    // Hard has no such play model, so the returned value is empty and tests false.
    EXPECT_FALSE(LevelPlayer::playModel(ComputerLevel::Hard));
}

TEST(Arena, ReadsLevelPairsAndRefusesMalformedOnes) {
    EXPECT_TRUE(Arena::parsePair("hard,normal"));
    EXPECT_TRUE(Arena::parsePair("Easy,random"));
    // A pair is exactly two known names with one comma between them; a missing, extra or unknown
    // name refuses the whole text.
    for (const char* bad : {"hard", "hard,", ",normal", "hard,normal,easy", "hard,expert", ""})
        EXPECT_FALSE(Arena::parsePair(bad)) << bad;
    // The all-seeing measure is the arena's alone: no level a player can
    // choose, store or name on the command line.
    const auto seeing = Arena::contestant("AllSeeing");
    ASSERT_TRUE(seeing);
    EXPECT_TRUE(seeing->allSeeing);
    EXPECT_TRUE(Arena::parsePair("allseeing,hard"));
    EXPECT_FALSE(ComputerLevel::parse("allseeing"));
    EXPECT_FALSE(Arena::contestant("hard")->allSeeing);
    // Hard's cards with Normal's trump rule, to measure the trump choice alone.
    const auto byHand = Arena::contestant("Hard+NormalTrump");
    ASSERT_TRUE(byHand);
    EXPECT_TRUE(byHand->trumpByHand);
    EXPECT_EQ(byHand->level, ComputerLevel::Hard);
    EXPECT_FALSE(Arena::contestant("hard")->trumpByHand);
    EXPECT_TRUE(Arena::contestant("hard")->readsOpponent);
    const auto both = Arena::contestant("hard+noreading+normaltrump");
    ASSERT_TRUE(both);
    EXPECT_FALSE(both->readsOpponent);
    EXPECT_TRUE(both->trumpByHand);
    // The learned hand evaluation for the trump, against either other rule.
    const auto learned = Arena::contestant("hard+LearnedTrump");
    ASSERT_TRUE(learned);
    EXPECT_TRUE(learned->learnedTrump);
    EXPECT_FALSE(learned->trumpByHand);
    EXPECT_FALSE(Arena::contestant("hard")->learnedTrump);
    // The two options name rival rules for the same trump choice, so together they are refused.
    EXPECT_FALSE(Arena::contestant("hard+normaltrump+learnedtrump"));
    EXPECT_FALSE(Arena::contestant("hard+peeking"));
    // Normal does no reading that could be switched off, so the option is refused instead of being
    // ignored.
    EXPECT_FALSE(Arena::contestant("normal+noreading"));
    // For 60 of 100 the interval is not centred on 0.60: it reaches about 0.098 down and 0.091 up.
    // The plain form, 0.60 plus or minus 1.96 times 0.049, would give 0.504 to 0.696, and its
    // upper end falls outside the tolerance of 0.002.
    const auto [lo, hi] = Arena::interval(60, 100);
    EXPECT_NEAR(lo, 0.502, 0.002);
    EXPECT_NEAR(hi, 0.691, 0.002);
}

}  // namespace
}  // namespace vantor::matchtest
