// The hint: the card or the trump of the level this game is played at, from
// the person's own view, a few a game.

#include "ai/SearchPlayer.h"
#include "ai/TableCut.h"
#include "engine/SettingsStore.h"
#include "match/ComputerLevel.h"
#include "match/HintManager.h"
#include "match/LevelPlayer.h"
#include "tests/match/MatchFixture.h"

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vantor::matchtest {
namespace {

// A table in play with the person to move: a shuffled deal, then random legal
// cards until at least `moves` are played.
rules::TableState personToPlay(std::uint32_t seed, int moves) {
    // The shuffle and the moves draw from this one generator, so a seed and a move count name one
    // position.
    std::mt19937 rng(seed);
    auto deck = rules::freshDeckOrder();
    std::shuffle(deck.begin(), deck.end(), rng);
    // Seed 11, for example, gives 1 + 11 % 2 = 2 as the caller and 1 + 11 % 4 = 4 as the last
    // argument.
    rules::TableState t = rules::TableState::inPlay(deck, 1 + static_cast<int>(seed % 2), 1 + static_cast<int>(seed % 4));
    // Plays on past `moves` until it is player 2's turn, so even 0 moves may play a card or more.
    // The count has to leave the person a card to play: with no legal card, size() - 1 would wrap
    // around.
    for (int played = 0; played < moves || t.whoseTurn() != 2; ++played) {
        const std::vector<int> legal = t.legalCards(t.whoseTurn());
        t.play(t.whoseTurn(), legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)]);
    }
    return t;
}

// Adds the steps the hint tests share: storing a level, taking up a position, pressing the button
// and reading what it lit. Settings go in after restart() and before openGame(), so that the game
// opens with them.
class HintTest : public MatchFixture {
protected:
    // Two samples by default keep Hard's searches short; a test that works out the expected answer
    // itself has to search with the same stored count.
    void setLevel(const char* name, int samples = 2) {
        engine().settings().setString(ComputerLevel::kKey, name);
        engine().settings().setInt(ComputerLevel::kSamplesKey, samples);
    }

    // Reached through the game controller's object, so it can be used only once openGame() has
    // run.
    HintManager* hints() { return gc()->gameObject().getComponent<HintManager>(); }
    std::string caption() { return hints()->label ? hints()->label->text : std::string(); }

    // The search runs on its own thread, so the bound is real time.
    bool stepUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (pred()) return true;
            d().step();
        }
        // Looks once more after the deadline, because the last step may have brought the answer.
        return pred();
    }

    // The game at `level` taken up at `position`, the person to play.
    void playAt(const char* level, const rules::TableState& position) {
        // The order matters: the level is stored before the scene opens, and the position is put
        // in only when the opened game has come to the person's turn. A failed ASSERT leaves this
        // helper alone, and the calling test goes on.
        restart();
        setLevel(level);
        openGame(1);
        // Hard's first card is searched on the clock.
        ASSERT_TRUE(stepUntil([&] { return gc()->whoseTurn == 2; }));
        gc()->resumeFrom(position);
        ASSERT_EQ(gc()->whoseTurn, 2);
    }

    // Presses Hint and waits for what it lights.
    int hintedCard() {
        // 0 means no card, whether the button could not be clicked or the wait ran out.
        if (!d().click("HintButton")) return 0;
        stepUntil([&] { return hints()->shownCard() != 0; });
        return hints()->shownCard();
    }
    int hintedSuit() {
        // Here nothing lit is -1, since 0 is a real answer: the SuitAuto button.
        if (!d().click("HintButton")) return -1;
        stepUntil([&] { return hints()->shownSuit() != -1; });
        return hints()->shownSuit();
    }
};

TEST_F(HintTest, TheCardIsWhatThePlayerOfThisGamesLevelWouldPlayInThePersonsSeat) {
    struct Case {
        std::uint32_t seed;
        int moves;
    };
    const Case positions[] = {{3, 0}, {8, 1}, {11, 6}, {20, 9}, {31, 14}, {42, 19}};
    struct Level {
        const char* name;
        ComputerLevel::Value level;
        float draw;  // Easy's draw: below one half it plays any legal card, the range's
        int range;
    };
    // Easy stands here twice to cover both sides of its draw: 0.9 is above one half, 0.2 below it,
    // where the scripted range answer 1 comes into play.
    const Level levels[] = {{"Normal", ComputerLevel::Normal, 0.9f, 0},
                            {"Easy", ComputerLevel::Easy, 0.9f, 0},
                            {"Easy", ComputerLevel::Easy, 0.2f, 1}};
    std::set<bool> normalWasFirstLegal;
    for (const Case& p : positions) {
        const rules::TableState position = personToPlay(p.seed, p.moves);
        // Taken from the position itself and not from the running game, so a fault in resuming the
        // game would show up as a different card.
        const ai::InformationSet view = ai::informationSetOf(position, 2);
        for (const Level& l : levels) {
            SCOPED_TRACE("seed " + std::to_string(p.seed) + ", " + l.name + " drawing " + std::to_string(l.draw));
            playAt(l.name, position);
            // Two sources with the same script, because an answer is removed once drawn: `table`
            // serves the hint and `same` the direct call. `table` is installed only after playAt,
            // so the opening of the game cannot use up its answers.
            auto table = std::make_shared<ScriptedRandom>();
            table->values = {l.draw};
            table->ranges = {l.range};
            ScriptedRandom same;
            same.values = {l.draw};
            same.ranges = {l.range};
            Random::setSource(table);
            const int expected = LevelPlayer::chooseCard(l.level, view, same, ai::SearchOptions{});
            EXPECT_EQ(hintedCard(), expected);
            if (l.level == ComputerLevel::Normal) normalWasFirstLegal.insert(expected == view.legalCards().front());
        }
    }
    // The positions tell the level's rule from the first legal card.
    EXPECT_TRUE(normalWasFirstLegal.count(false));
}

TEST_F(HintTest, AtHardTheCardIsTheSearchsFromThePersonsView) {
    const rules::TableState position = personToPlay(11, 6);
    // Comes before the expected card is worked out, because it stores the sample count that the
    // search options use.
    playAt("Hard", position);
    const ai::InformationSet view = ai::informationSetOf(position, 2);
    // The hint's first search, with the stored sample count.
    const int expected = HintManager::cardFrom(ai::SearchPlayer::chooseCard(view, ComputerLevel::searchOptions(1)), view);
    EXPECT_EQ(hintedCard(), expected);
    EXPECT_TRUE(gc()->isValidPlayerMove(expected));
}

// Calls HintManager::cardFrom and trumpFrom directly with made-up search results, so no game is
// opened and no search runs.
TEST_F(HintTest, ASearchWithoutAnAnswerGivesNormalsCardNotTheFirstLegalOne) {
    // A position where Normal would not play the first legal card.
    rules::TableState position = personToPlay(3, 0);
    ai::InformationSet view = ai::informationSetOf(position, 2);
    // Tries further seeds until there are at least three legal cards and Normal's choice is not
    // the first of them. Otherwise falling back to Normal and falling back to the first legal card
    // would look the same.
    for (std::uint32_t seed = 4; view.legalCards().size() < 3 ||
                                 LevelPlayer::chooseCard(ComputerLevel::Normal, view, *Random::source(), {}) ==
                                     view.legalCards().front();
         ++seed) {
        // Ends the hunt with a failure instead of looping on if no seed fits.
        ASSERT_LT(seed, 200u);
        position = personToPlay(seed, 4);
        view = ai::informationSetOf(position, 2);
    }
    const std::vector<int> legal = view.legalCards();
    const int normal = LevelPlayer::chooseCard(ComputerLevel::Normal, view, *Random::source(), {});
    // A legal card that is not Normal's. With legal cards 2, 7 and 9, Normal's 7 gives 9 and
    // Normal's 9 gives 7; with only two cards legal[1] could be Normal's own, hence the three
    // asked for above.
    const int other = legal.back() != normal ? legal.back() : legal[1];
    // The lowest card number that is not legal: with 1, 2 and 4 legal it ends at 3.
    int illegal = 1;
    while (std::find(legal.begin(), legal.end(), illegal) != legal.end()) ++illegal;

    struct Case {
        const char* what;
        ai::CardChoice searched;
        int hinted;
    };
    // The second field is the number of deals solved. At 0 even a legal card is passed over for
    // Normal's, and at 5 the card is taken only if it may be played.
    const Case cases[] = {
        {"no answer at all", ai::CardChoice{}, normal},
        {"no deal solved, the first legal card", ai::CardChoice{legal.front(), 0, legal, {}}, normal},
        {"solved deals", ai::CardChoice{other, 5, legal, {}}, other},
        {"a card that may not be played", ai::CardChoice{illegal, 5, legal, {}}, normal},
    };
    for (const Case& c : cases) EXPECT_EQ(HintManager::cardFrom(c.searched, view), c.hinted) << c.what;

    // The trump likewise: Normal's rule when no deal was solved.
    rules::TableState dealt = rules::TableState::dealt(rules::freshDeckOrder(), 2);
    dealt.openTrumpChoice();
    const ai::InformationSet trumpView = ai::informationSetOf(dealt, 2);
    const int rule = LevelPlayer::chooseTrump(ComputerLevel::Normal, trumpView, {});
    ai::TrumpChoice none;
    // Any suit other than the rule's, so the result shows which of the two was used: 3 normally, 4
    // when the rule itself says 3.
    none.suite = rule == 3 ? 4 : 3;
    EXPECT_EQ(HintManager::trumpFrom(none, trumpView), rule);
    ai::TrumpChoice solved = none;
    // The same suit as before, now backed by solved deals, has to come through unchanged.
    solved.samples = 4;
    EXPECT_EQ(HintManager::trumpFrom(solved, trumpView), none.suite);
}

// Hearts 1, diamonds 2 (8 to 14), clubs 3, spades 4 (7 to 14).
TEST_F(HintTest, TheTrumpHintIsTheLevelsRuleOnTheHandAloneWhateverLiesFaceDown) {
    // Each pair is suit, then rank. A hand may not share a card with the rows fixed in the two
    // layouts below, since Layout::deck copies given rows as they are and a shared card would be
    // dealt twice.
    const std::vector<CardValue> strongHearts = {{1, 14}, {1, 13}, {2, 9}, {3, 7}, {4, 8}};
    const std::vector<CardValue> weak = {{1, 8}, {2, 8}, {3, 9}, {4, 10}, {3, 8}};
    Layout one;
    one.computerHand = {{2, 14}, {4, 14}, {3, 14}, {2, 13}, {4, 13}};
    one.personOpen = {{1, 12}, {1, 11}, {1, 10}, {3, 13}, {3, 12}};
    Layout other;  // the same hand, the face-down cards laid out otherwise
    other.computerOpen = {{2, 14}, {4, 14}, {3, 14}, {2, 13}, {4, 13}};
    other.personClosed = {{1, 12}, {1, 11}, {1, 10}, {3, 13}, {3, 12}};
    other.computerHand = {{2, 12}, {2, 11}, {4, 12}, {4, 11}, {2, 10}};

    struct Case {
        const char* level;
        std::vector<CardValue> hand;
        int suit;  // what the rule gives; -1: the search's, the same for both tables
    };
    // Suit 0 for the weak hand means that the rule names no suit and the SuitAuto button is lit.
    const Case cases[] = {{"Normal", strongHearts, 1}, {"Normal", weak, 0}, {"Easy", strongHearts, 1}, {"Hard", strongHearts, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.hand == weak ? ", a weak hand" : ", strong hearts"));
        std::vector<int> hinted;
        // Copied by value, so the hand set here does not stay in `one` or `other` for the next
        // case.
        for (Layout layout : {one, other}) {
            layout.personHand = c.hand;
            restart();
            setLevel(c.level);
            // The caller is 2 in both places: the dealing order depends on it, and a deck built
            // for the other caller would put the rows in the wrong hands.
            openGame(2, 10000, layout.deck(2));
            ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
            EXPECT_EQ(caption(), "Hint (3)");
            const int suit = hintedSuit();
            hinted.push_back(suit);
            if (c.suit >= 0) {
                EXPECT_EQ(suit, c.suit);
            } else {
                // Hard has no fixed answer to compare with, so the same search is run again here
                // from the person's view.
                ai::TrumpChoice searched =
                    ai::SearchPlayer::chooseTrump(gc()->informationSet(2), ComputerLevel::trumpSearchOptions(1));
                EXPECT_EQ(suit, HintManager::trumpFrom(searched, gc()->informationSet(2)));
            }
            // The button is lit and counted.
            GameObject* button = d().find(suit == 0 ? "SuitAuto" : "Suit" + std::to_string(suit));
            ASSERT_NE(button, nullptr);
            // White and this green are the two colours a button may have without the light, as the
            // next test accepts either, so a lit one must differ from both.
            EXPECT_NE(button->getComponent<Image>()->color, Color::rgb(40, 120, 70));
            EXPECT_NE(button->getComponent<Image>()->color, Color::white());
            EXPECT_EQ(caption(), "Hint (2)");
            // A little past the show time, so the light has gone out by itself.
            d().runSeconds(HintManager::kShowSeconds + 0.1);
            EXPECT_EQ(hints()->shownSuit(), -1);
        }
        // The two tables differ only outside the person's hand, so a difference here would mean
        // that the hint used cards the person cannot see.
        EXPECT_EQ(hinted[0], hinted[1]);
    }
}

TEST_F(HintTest, TheLightGoesOutOnceThePersonHasChosen) {
    // A card played other than the lit one.
    setLevel("Normal");
    openGame(1);
    ASSERT_TRUE(runUntilPersonTurn());
    const int lit = hintedCard();
    ASSERT_NE(lit, 0);
    Image* face = gc()->getPlayerSelectedCardObject(lit)->getComponent<Image>();
    const std::vector<int> legal = gc()->playableCards();
    // Another legal card than the lit one where there is one. With a single legal card both are
    // the same, and the colour check below is skipped.
    const int played = legal.front() != lit ? legal.front() : legal.back();
    ASSERT_TRUE(d().click(personSlot(played)));
    d().step();
    EXPECT_EQ(hints()->shownCard(), 0);
    if (played != lit) {
        EXPECT_EQ(face->color, Color::white());
    }

    // A suit chosen while another is lit.
    restart();
    setLevel("Normal");
    openGame(2);
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
    const int suit = hintedSuit();
    ASSERT_NE(suit, -1);
    GameObject* button = d().find(suit == 0 ? "SuitAuto" : "Suit" + std::to_string(suit));
    ASSERT_NE(button, nullptr);
    Image* image = button->getComponent<Image>();
    // Always a suit other than the lit one: Suit2 when 1 is lit, Suit1 for the rest, SuitAuto
    // included.
    ASSERT_TRUE(d().click(suit == 1 ? "Suit2" : "Suit1"));
    d().step();
    EXPECT_EQ(hints()->shownSuit(), -1);
    // The size has to be back to normal too, but the colour may be either of the unlit ones.
    EXPECT_EQ(button->transform().localScale, Vector3::one());
    EXPECT_TRUE(image->color == Color::white() || image->color == Color::rgb(40, 120, 70));
}

TEST_F(HintTest, AGameHasItsStoredNumberOfHintsAndTheButtonSaysWhenNoneAreLeft) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> store;
        int perGame;
        std::vector<std::string> captions;  // at the start and after each hint
        bool warned;
    };
    const std::vector<std::string> three = {"Hint (3)", "Hint (2)", "Hint (1)", "No hints left"};
    // A stored 0 is accepted and has its own caption, while -2, 16 and text give the usual three
    // with a warning that names the key.
    const Case cases[] = {
        {"nothing stored", [](SettingsStore&) {}, 3, three, false},
        {"one", [](SettingsStore& s) { s.setInt(HintManager::kPerGameKey, 1); }, 1, {"Hint (1)", "No hints left"}, false},
        {"none", [](SettingsStore& s) { s.setInt(HintManager::kPerGameKey, 0); }, 0, {"No hints"}, false},
        {"below none", [](SettingsStore& s) { s.setInt(HintManager::kPerGameKey, -2); }, 3, three, true},
        {"above the most", [](SettingsStore& s) { s.setInt(HintManager::kPerGameKey, 16); }, 3, three, true},
        {"not a number", [](SettingsStore& s) { s.setString(HintManager::kPerGameKey, "many"); }, 3, three, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        setLevel("Normal");
        c.store(engine().settings());
        openGame(1);
        EXPECT_EQ(HintManager::perGame(), c.perGame);
        EXPECT_EQ(log_->contains(LogLevel::Warning, HintManager::kPerGameKey), c.warned);
        EXPECT_EQ(caption(), c.captions.front());
        // Nothing to hint before the person's turn, and nothing counted.
        ASSERT_TRUE(d().click("HintButton"));
        d().step();
        EXPECT_EQ(caption(), c.captions.front());
        ASSERT_TRUE(runUntilPersonTurn());
        // There is one caption more than there are hints: three hints run this loop for 1, 2 and
        // 3, and a game without hints skips it.
        for (std::size_t used = 1; used < c.captions.size(); ++used) {
            EXPECT_NE(hintedCard(), 0) << "hint " << used;
            EXPECT_EQ(caption(), c.captions[used]);
            // Waits until the light is out. While the old card was still shown, the next
            // hintedCard() would return it at once without waiting for a new hint.
            d().runSeconds(HintManager::kShowSeconds + 0.1);
        }
        // One more press lights nothing and says why in the log.
        log_->clear();
        ASSERT_TRUE(d().click("HintButton"));
        d().runSeconds(0.5);
        EXPECT_EQ(hints()->shownCard(), 0);
        EXPECT_EQ(hints()->hintsLeft(), 0);
        EXPECT_EQ(caption(), c.captions.back());
        EXPECT_TRUE(log_->contains("Hint: none left"));
    }
    // The next game has its hints again.
    restart();
    openGame(2);
    EXPECT_EQ(caption(), "Hint (3)");
}

}  // namespace
}  // namespace vantor::matchtest
