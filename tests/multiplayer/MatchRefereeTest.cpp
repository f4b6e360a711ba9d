/*
 * Checks both sides of the trust between the two devices: which moves, trump choices and
 * vibrations of the joining player the host's referee accepts, and which values from the host the
 * joining device accepts. A game runs through startGame, dealEnded, chooseTrump and beginPlay
 * before cards can be played. The host's cards then go straight to play(), while the joining
 * player's move arrives as separate commands that the referee joins into one. Throughout, an empty
 * Verdict means accepted and a filled one carries the reason for the refusal.
 */
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MatchReferee.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Deck = std::array<CardValue, rules::kDeckSize>;

// The four commands of one card play by the joining device, as an honest
// device sends them.
struct Parts {
    // True when the move passes the turn to player 1, which a lead must do and a following card
    // does not.
    bool setTurn;
    // Index 0..4 of the closed card to turn, or -1 to send no such command.
    int viewCard;
    CardValue card;
    int cardNumber;
    // The joining device is player 2, so honest moves leave this alone; one hostile case sets it
    // to 1.
    int pid = 2;
};

// Slots 1..5 are the hand, 6..10 the closed cards and 11..15 the open cards lying on them. Open
// card n covers slot n - 5, whose closed index is n - 11: playing 13 uncovers slot 8, index 2.
// With no closed card there, viewCard stays -1.
Parts honestParts(const rules::TableState& t, int n) {
    const bool opens = n >= 11 && t.slot(2, n - 5).present;
    return {t.leading(), opens ? n - 11 : -1, t.slot(2, n).card, n};
}

// Sends the parts in order; the first refusal ends it.
MatchReferee::Verdict send(MatchReferee& ref, const Parts& p) {
    // A Verdict that tests true is a refusal, so each early return stops before the later
    // commands. The order is turn, closed card, thrown card, then the animation command, which
    // completes the move.
    if (p.setTurn)
        if (auto v = ref.onSetTurn(1)) return v;
    if (p.viewCard >= 0)
        if (auto v = ref.onViewCard(p.viewCard)) return v;
    if (auto v = ref.onThrowCard(p.card)) return v;
    return ref.onAnimateMovePlayer(p.cardNumber, p.pid);
}

// Caller 2 (the joining player) with the fresh deck: player two's hand is
// suit 1 8..12, player one's hand suit 1 13, 14 and suit 2 8..10; player
// two's closed cards 2/11..2/14, 3/7; player one's closed 3/8..3/12; player
// two's open 3/13, 3/14, 4/7..4/9; player one's open 4/10..4/14.
MatchReferee playing(int caller = 2, int trump = 4) {
    // The deck is not shuffled, so the slots and cards written out in the tests below hold for any
    // caller or trump. The calls follow the phases of a game, with the trump chosen after the deal
    // has ended and before play begins.
    MatchReferee ref;
    const Deck deck = rules::freshDeckOrder();
    ref.startGame(deck, caller);
    ref.dealEnded();
    ref.chooseTrump(caller, trump);
    ref.beginPlay();
    return ref;
}

TEST(MatchRefereeTest, HostileMovesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        // Brings the table to the position the case needs; it runs before the snapshot, so its
        // changes are not mistaken for effects of the refused move.
        std::function<void(MatchReferee&)> before;  // honest moves first
        std::function<MatchReferee::Verdict(MatchReferee&)> move;
        // A fragment of the expected reason, so that a move refused for some other cause fails the
        // case.
        const char* reasonPart;
    };
    const auto none = [](MatchReferee&) {};
    const auto hostLeads = [](MatchReferee& r) {  // caller 2 leads 1/8, host follows 1/13, host leads next
        // 1/13 beats 1/8, so the host wins the trick and has the turn when player two tries to
        // play.
        ASSERT_FALSE(send(r, honestParts(r.table(), 1)));
        r.play(1, 1);
    };
    // Most cases bend one detail of an honest lead. For example, open card 11 covers slot 6, index
    // 0, so sending index 3 with it names slot 9 and is refused; card number 2 is 1/9, so it does
    // not fit a thrown 1/8.
    const std::vector<Case> cases = {
        {"out of turn", hostLeads,
         [](MatchReferee& r) { return send(r, honestParts(r.table(), 2)); }, "not that player's turn"},
        {"a card it does not hold", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(1, 13), 1}); }, "does not hold"},
        {"a card that is not in the deck", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(7, 3), 1}); }, "not a card of the deck"},
        {"a face-down card", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(2, 11), 6}); }, "face down"},
        {"the other player's card number", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(1, 8), 1, 1}); }, "its own cards"},
        {"a card number that does not match the card", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(1, 8), 2}); }, "not the card thrown"},
        {"a card number of 16", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(1, 8), 16}); }, "no such card number"},
        {"a lead that keeps the turn", none,
         [](MatchReferee& r) { return send(r, {false, -1, CardValue(1, 8), 1}); }, "must pass the turn"},
        {"a turn passed to itself", none, [](MatchReferee& r) { return r.onSetTurn(2); }, "only pass to player 1"},
        {"an open card without its closed card", none,
         [](MatchReferee& r) { return send(r, {true, -1, CardValue(3, 13), 11}); }, "not the one under it"},
        {"an open card turning another closed card", none,
         [](MatchReferee& r) { return send(r, {true, 3, CardValue(3, 13), 11}); }, "not the one under it"},
        {"a closed card index of 5", none, [](MatchReferee& r) { return r.onViewCard(5); }, "no such closed card"},
        {"a card that breaks the follow rule",
         [](MatchReferee& r) {
             ASSERT_FALSE(send(r, honestParts(r.table(), 1)));  // 1/8 led, the host takes it with 1/13
             r.play(1, 1);
             // The answer 1/9 is sent without passing the turn, as a following card should be, so
             // the suit is the one thing wrong with it.
             r.play(1, 11);  // the host leads 4/10; player two has 4/7..4/9 face up
         },
         [](MatchReferee& r) { return send(r, {false, -1, CardValue(1, 9), 2}); }, "must be followed"},
        {"a second card within one move", none,
         [](MatchReferee& r) {
             // These two parts are accepted and the move is left open, so the next throw falls
             // within the same move instead of starting a new one.
             EXPECT_FALSE(r.onSetTurn(1));
             EXPECT_FALSE(r.onThrowCard(CardValue(1, 8)));
             return r.onThrowCard(CardValue(1, 9));
         },
         "second card"},
        {"a move with no card thrown", none, [](MatchReferee& r) { return r.onAnimateMovePlayer(1, 2); },
         "no card was thrown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchReferee ref = playing();
        c.before(ref);
        // A copy, not a reference, so it keeps the position from before the move while ref goes
        // on.
        const rules::TableState before = ref.table();
        const MatchReferee::Verdict v = c.move(ref);
        ASSERT_TRUE(v.has_value());
        EXPECT_NE(v->find(c.reasonPart), std::string::npos) << *v;
        // Nothing moved on the table.
        for (int p = 1; p <= 2; ++p)
            for (int n = 1; n <= 15; ++n) {
                EXPECT_EQ(ref.table().slot(p, n).present, before.slot(p, n).present);
                EXPECT_EQ(ref.table().slot(p, n).faceUp, before.slot(p, n).faceUp);
            }
        // This also holds for the case whose onSetTurn(1) was accepted before the refusal: an
        // unfinished move must not leave the turn with player 1.
        EXPECT_EQ(ref.table().whoseTurn(), before.whoseTurn());
        EXPECT_EQ(ref.table().ledCard(), before.ledCard());
        // A refused part leaves nothing behind: the honest move still goes through.
        if (ref.table().whoseTurn() == 2) {
            // Skipped in the out-of-turn case, where the host is to play. Elsewhere the first
            // legal card is sent as a complete honest move, which would fail if the referee still
            // held parts of the refused one.
            for (int n = 1; n <= 15; ++n)
                if (ref.table().mayPlay(2, n)) {
                    EXPECT_FALSE(send(ref, honestParts(ref.table(), n)));
                    break;
                }
        }
    }
}

TEST(MatchRefereeTest, AnHonestOpenCardTurnsItsClosedCard) {
    MatchReferee ref = playing();
    // Card number 11 is an open card over slot 6, which is still present, so honestParts sends
    // closed index 11 - 11 = 0. Player two is leading, so the move also passes the turn.
    ASSERT_FALSE(send(ref, honestParts(ref.table(), 11)));
    const MatchReferee::Move& m = ref.completedMove();
    EXPECT_EQ(m.cardNumber, 11);
    EXPECT_EQ(m.card, CardValue(3, 13));
    EXPECT_TRUE(m.passesTurn);
    EXPECT_EQ(m.viewCard, 0);
    EXPECT_TRUE(m.outcome.revealedClosed);
    EXPECT_TRUE(ref.table().slot(2, 6).faceUp);
    EXPECT_EQ(ref.table().whoseTurn(), 1);
}

TEST(MatchRefereeTest, TrumpChoices) {
    struct Case {
        const char* name;
        // False leaves the referee in the deal, when no trump may be chosen yet.
        bool dealEnded;
        int firstChoice;  // -1: none before
        int player, suite;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"the caller's suit", true, -1, 2, 3, true},
        {"the caller's automatic choice", true, -1, 2, 0, true},
        {"a suit of 7", true, -1, 2, 7, false},
        {"the other player's choice", true, -1, 1, 3, false},
        {"a second choice", true, 2, 2, 3, false},
        {"a choice while the choice is closed", false, -1, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchReferee ref;
        ref.startGame(rules::freshDeckOrder(), 2);
        if (c.dealEnded) ref.dealEnded();
        if (c.firstChoice >= 0) ref.chooseTrump(2, c.firstChoice);
        // checkTrump() gives the answer under test, while chooseTrump() above makes the earlier
        // choice that must block a second one.
        EXPECT_EQ(!ref.checkTrump(c.player, c.suite).has_value(), c.allowed);
    }
}

TEST(MatchRefereeTest, VibrationsOnlyOnTheOtherTurnAndOnceASecond) {
    MatchReferee ref = playing(1);  // the host's player leads
    struct Step {
        double at;
        bool allowed;
    };
    // The second is counted from the last accepted vibration. 10.2 and 10.99 come too soon after
    // 10.0, yet 11.0 passes, which shows that a refused attempt does not restart the wait.
    const std::vector<Step> steps = {{10.0, true}, {10.2, false}, {10.99, false}, {11.0, true}, {13.5, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        EXPECT_EQ(!ref.onVibrate(s.at).has_value(), s.allowed);
    }
    ref.play(1, 1);  // now it is the joining player's own turn
    // 20.0 is long after the accepted 13.5, so the refusal comes from the turn and not from the
    // interval.
    EXPECT_TRUE(ref.onVibrate(20.0).has_value());
    MatchReferee idle;
    // A referee with no game started refuses as well.
    EXPECT_TRUE(idle.onVibrate(0.0).has_value());
}

// The moments the joining player waits for the host's: his trump choice and
// the next game; not the joining player's own trump choice nor the deal.
TEST(MatchRefereeTest, VibrationsWhileWaitingForTheHostsTrumpOrNextGame) {
    struct Case {
        const char* name;
        int caller;
        bool dealEnded;
        bool over;
        bool allowed;
    };
    const Case cases[] = {
        {"the deal", 1, false, false, false},
        {"the host's trump choice", 1, true, false, true},
        {"the joining player's trump choice", 2, true, false, false},
        {"a game over", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchReferee ref;
        if (c.over) {
            ref = playing(1);
            // Reaches the end of a game by playing the first legal card for whichever player has
            // the turn. Both players go through play() here, since the command parts are not what
            // this test is about.
            while (ref.table().phase() == rules::TablePhase::Play) {
                const int p = ref.table().whoseTurn();
                const std::vector<int> legal = ref.table().legalCards(p);
                ASSERT_FALSE(legal.empty());
                ref.play(p, legal.front());
            }
            ASSERT_EQ(ref.table().phase(), rules::TablePhase::Over);
        } else {
            ref.startGame(rules::freshDeckOrder(), c.caller);
            // No trump is chosen afterwards, so the referee stays at the caller's choice; without
            // this call it stays in the deal.
            if (c.dealEnded) ref.dealEnded();
        }
        EXPECT_EQ(!ref.onVibrate(5.0).has_value(), c.allowed);
    }
}

// Guards against a referee that is too strict: over 300 shuffled games with random callers and
// trumps, each legal card picked for player two must pass as a full set of commands. The fixed
// seed and the game number in the trace let a failure be repeated.
TEST(MatchRefereeTest, HonestRandomGamesAreAlwaysAccepted) {
    const std::uint32_t seed = 0xc0ffeeu;
    std::mt19937 rng(seed);
    for (int game = 0; game < 300; ++game) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " game " + std::to_string(game));
        Deck deck = rules::freshDeckOrder();
        std::shuffle(deck.begin(), deck.end(), rng);
        const int caller = 1 + static_cast<int>(rng() % 2);
        MatchReferee ref;
        ref.startGame(deck, caller);
        ref.dealEnded();
        ref.chooseTrump(caller, 1 + static_cast<int>(rng() % 4));
        ref.beginPlay();
        while (ref.table().phase() == rules::TablePhase::Play) {
            const int p = ref.table().whoseTurn();
            std::vector<int> legal;
            for (int n = 1; n <= 15; ++n)
                if (ref.table().mayPlay(p, n)) legal.push_back(n);
            // Also protects the modulo below, which would divide by zero on an empty list.
            ASSERT_FALSE(legal.empty());
            const int n = legal[rng() % legal.size()];
            if (p == 1) {
                ref.play(1, n);
            } else {
                const MatchReferee::Verdict v = send(ref, honestParts(ref.table(), n));
                ASSERT_FALSE(v) << *v;
            }
        }
        // Thirty cards at two a trick make fifteen tricks, so none may be lost or counted twice.
        EXPECT_EQ(ref.table().tricksWon(1) + ref.table().tricksWon(2), 15);
    }
}

// ---- the joining device's checks -----------------------------------------------

TEST(HostMessageChecksTest, Ranges) {
    struct Case {
        const char* name;
        MatchReferee::Verdict verdict;
        bool allowed;
    };
    // The pairs sit on the edges of each range, such as 499 and 500 or 50000 and 50001 for a bet.
    // Some values depend on their use: 0 is a valid winner but no player, suit 0 passes where the
    // flag allows the automatic choice, and -1 is a valid turn while 0 is not. Card 1/7 is refused
    // though 3/7 passes, because suit 1 starts at 8.
    const std::vector<Case> cases = {
        {"bet 500", HostMessageChecks::bet(500), true},
        {"bet 50000", HostMessageChecks::bet(50000), true},
        {"bet 499", HostMessageChecks::bet(499), false},
        {"negative bet", HostMessageChecks::bet(-500), false},
        {"bet 50001", HostMessageChecks::bet(50001), false},
        {"card 3/7", HostMessageChecks::card({3, 7}), true},
        {"card 1/7", HostMessageChecks::card({1, 7}), false},
        {"card 0/0", HostMessageChecks::card({}), false},
        {"card 5/9", HostMessageChecks::card({5, 9}), false},
        {"player 2", HostMessageChecks::player(2), true},
        {"player 0", HostMessageChecks::player(0), false},
        {"player 3", HostMessageChecks::player(3), false},
        {"slot 4", HostMessageChecks::slot(4), true},
        {"slot 5", HostMessageChecks::slot(5), false},
        {"slot -1", HostMessageChecks::slot(-1), false},
        {"card number 15", HostMessageChecks::cardNumber(15), true},
        {"card number 0", HostMessageChecks::cardNumber(0), false},
        {"suit 0 where the automatic choice may be", HostMessageChecks::suit(0, true), true},
        {"suit 0 as the trump shown", HostMessageChecks::suit(0, false), false},
        {"suit 7", HostMessageChecks::suit(7, true), false},
        {"turn -1", HostMessageChecks::turn(-1), true},
        {"turn 0", HostMessageChecks::turn(0), false},
        {"row 3", HostMessageChecks::hand(3), false},
        {"winner 0", HostMessageChecks::winner(0), true},
        {"winner 3", HostMessageChecks::winner(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!c.verdict.has_value(), c.allowed);
    }
}

TEST(HostMessageChecksTest, PayoutMatchesTheGameSeen) {
    struct Case {
        const char* name;
        int callerTricks;  // of 15; the caller is player 1
        int myPosition;
        int coins;
        bool win;
        bool allowed;
    };
    const int bet = 1000;
    // With a bet of 1000 the caller needs 9 of the 15 tricks to win 2000, and the loser gets 0. At
    // exactly 8 both get their 1000 back and the result is reported as a win.
    const std::vector<Case> cases = {
        {"the caller wins with 9", 9, 1, 2 * bet, true, true},
        {"the other loses", 9, 2, 0, false, true},
        {"a perfect 8 refunds both", 8, 2, bet, true, true},
        {"a payout of a million", 9, 1, 1000000, true, false},
        {"a loser paid as a winner", 9, 2, 2 * bet, true, false},
        {"a negative payout", 7, 1, -bet, false, false},
        {"a win reported with no coins", 9, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostMessageChecks::Payout payout;
        // With no game started even a payout of nothing is refused.
        EXPECT_TRUE(payout.check(0, false).has_value());  // before any game
        payout.startGame(bet, 1, c.myPosition);
        for (int i = 0; i < 15; ++i) {
            if (i == 14) {
                // Fourteen tricks are counted here, so the right payout is still too early. Asking
                // early must not use it up, as the check after the loop expects it to pass.
                EXPECT_TRUE(payout.check(c.coins, c.win).has_value());  // before the last trick
            }
            // The caller takes the first callerTricks tricks and player 2 the rest: with 9, i from
            // 0 to 8 goes to player 1 and 9 to 14 to player 2.
            payout.trickWon(i < c.callerTricks ? 1 : 2);
        }
        EXPECT_EQ(!payout.check(c.coins, c.win).has_value(), c.allowed);
        if (c.allowed) {
            // The accepted check closed the game's account, so the same payout sent again is
            // refused.
            EXPECT_TRUE(payout.check(c.coins, c.win).has_value());  // only once
        }
    }
}

}  // namespace
}  // namespace vantor
