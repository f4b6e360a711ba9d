/*
 * These tests drive a two-player trick-taking table through its phases: dealing, trump choice,
 * play and over. Hand-built deals come from deckFor, which turns a list of wanted slots into a
 * full deck, and playing() carries such a deck up to the first lead. Tables of cases then check
 * what each check method answers, and that the matching action throws when the answer is a
 * refusal. The random playouts compare the table with a second statement of the follow-suit rule
 * and count cards, tricks and scores to the end. The last tests cover card numbering, the dealing
 * order, the carried score and the list of held cards.
 */
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::rules {
namespace {

using Deck = std::array<CardValue, kDeckSize>;

// The deck that deals exactly these cards to the listed slots of a table
// with this caller; the rest in fresh order. Slots are (player, card number).
struct Placed {
    int player;
    // Counts 1 to 15 within one player's cards: 1-5 are the hand, 6-10 the closed row, 11-15 the
    // open row lying over it.
    int cardNumber;
    CardValue card;
};

// Works backwards from the dealing order: each wanted slot is turned into the deck index that gets
// dealt there. The list must name distinct slots and distinct cards, since only then do the free
// positions and the unused cards match in number.
Deck deckFor(int caller, const std::vector<Placed>& placed) {
    // Dealing position of (player, card number), by the dealing order.
    auto position = [caller](int player, int n) {
        // With caller 1, slot (1, 11) is found at index 20, because the two hands and the two
        // closed rows take indexes 0 to 19.
        for (int i = 0; i < kDeckSize; ++i)
            if (const DealtSlot to = dealtSlot(caller, i); to.player == player && to.cardNumber == n) return i;
        // A slot outside the deal is a mistake in the test's own table, so it throws here and
        // never becomes a deck index.
        throw std::out_of_range("no deal position for card " + std::to_string(n));
    };
    Deck deck{};
    // Indexed by deck position, whereas used below is indexed by card face. The two must not be
    // mixed up, although both have kDeckSize entries.
    std::vector<bool> taken(kDeckSize, false);
    std::vector<bool> used(kDeckSize, false);
    for (const Placed& p : placed) {
        const int at = position(p.player, p.cardNumber);
        deck[static_cast<std::size_t>(at)] = p.card;
        taken[static_cast<std::size_t>(at)] = true;
        used[static_cast<std::size_t>(cardFaceIndex(p.card.suite, p.card.rank))] = true;
    }
    // One cursor runs through the fresh deck for the whole fill and never goes back, so no fresh
    // card is handed out twice.
    std::size_t next = 0;
    const auto fresh = freshDeckOrder();
    for (std::size_t i = 0; i < deck.size(); ++i) {
        // Placed positions are skipped without moving the cursor. The inner loop then steps over
        // faces already placed; it reads used by position in the fresh deck, so it relies on
        // freshDeckOrder listing the cards in cardFaceIndex order.
        if (taken[i]) continue;
        while (used[next]) ++next;
        deck[i] = fresh[next++];
    }
    return deck;
}

// The order of calls is fixed: a trump is refused until the choice is open, and play starts only
// once a trump is set. Pass a trump from 1 to 4, because 0 asks for the automatic choice, which
// beginPlay refuses until it is settled.
TableState playing(int caller, const std::vector<Placed>& placed, int trump = 3) {
    TableState t = TableState::dealt(deckFor(caller, placed), caller);
    t.openTrumpChoice();
    t.chooseTrump(caller, trump);
    t.beginPlay();
    return t;
}

// ---- the deal ----------------------------------------------------------------

TEST(TableStateTest, DealsInTheCallersOrder) {
    const Deck deck = freshDeckOrder();
    for (int caller : {1, 2}) {
        SCOPED_TRACE("caller " + std::to_string(caller));
        const TableState t = TableState::dealt(deck, caller);
        // Players are numbered 1 and 2, so 3 minus one of them gives the other. The same trick is
        // used throughout these tests.
        const int other = 3 - caller;
        struct Expect {
            int player, firstNumber;
            std::size_t firstCard;
            bool faceUp;
        };
        // Each row is five cards in a run: who gets them, their first card number, their first
        // deck index and whether they lie face up. With caller 2, the last row at i = 3 says that
        // player 1's card 14 is deck[28], face down.
        const std::vector<Expect> rows = {{caller, 1, 0, true},   {other, 1, 5, true},   {caller, 6, 10, false},
                                          {other, 6, 15, false},  {caller, 11, 20, false}, {other, 11, 25, false}};
        for (const Expect& e : rows)
            for (int i = 0; i < 5; ++i) {
                const TableSlot& s = t.slot(e.player, e.firstNumber + i);
                EXPECT_EQ(s.card, deck[e.firstCard + static_cast<std::size_t>(i)]);
                EXPECT_TRUE(s.present);
                EXPECT_EQ(s.faceUp, e.faceUp);
            }
        EXPECT_EQ(t.phase(), TablePhase::Dealing);
        // No one is to move while cards are dealt, and -1 stands for that.
        EXPECT_EQ(t.whoseTurn(), -1);
        EXPECT_EQ(t.trumpCaller(), caller);
    }
}

TEST(TableStateTest, RefusesABadDeckOrCaller) {
    Deck deck = freshDeckOrder();
    EXPECT_THROW(TableState::dealt(deck, 0), std::invalid_argument);
    EXPECT_THROW(TableState::dealt(deck, 3), std::invalid_argument);
    Deck twice = deck;
    // The size is still 30, so a duplicate also means a missing card. The deck has to be checked
    // by its contents, not by its length.
    twice[1] = twice[0];
    EXPECT_THROW(TableState::dealt(twice, 1), std::invalid_argument);
    Deck foreign = deck;
    foreign[4] = CardValue(1, 7);  // suit 1 has no 7
    EXPECT_THROW(TableState::dealt(foreign, 1), std::invalid_argument);
    // Reading a slot is checked as well: card numbers end at 15 and players at 2, and anything
    // beyond throws.
    EXPECT_THROW((void)TableState::dealt(deck, 1).slot(1, 16), std::out_of_range);
    EXPECT_THROW((void)TableState::dealt(deck, 1).slot(3, 1), std::out_of_range);
}

// ---- the trump ---------------------------------------------------------------

TEST(TableStateTest, TrumpChoice) {
    struct Case {
        const char* name;
        bool open;      // the deal has ended
        // The marker for none is -1, because 0 is a real choice, the automatic one.
        int chooseFirst;  // a choice made before, -1 for none
        int player;
        int suite;
        Refusal expected;
    };
    // The row with an earlier choice of 0 matters most: the automatic choice counts as made
    // although the suit is still 0. A test for a non-zero suit would therefore not be enough to
    // tell whether the caller has chosen.
    const std::vector<Case> cases = {
        {"caller chooses a suit", true, -1, 1, 2, Refusal::None},
        {"caller asks for the automatic choice", true, -1, 1, 0, Refusal::None},
        {"the other player chooses", true, -1, 2, 2, Refusal::NotTrumpCaller},
        {"a suit of 7", true, -1, 1, 7, Refusal::NoSuchSuit},
        {"a negative suit", true, -1, 1, -1, Refusal::NoSuchSuit},
        {"a second choice", true, 3, 1, 2, Refusal::TrumpAlreadySet},
        {"a second choice after the automatic one", true, 0, 1, 2, Refusal::TrumpAlreadySet},
        {"while the cards are still being dealt", false, -1, 1, 2, Refusal::WrongPhase},
        {"no such player", true, -1, 0, 2, Refusal::NoSuchPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableState t = TableState::dealt(freshDeckOrder(), 1);
        if (c.open) t.openTrumpChoice();
        if (c.chooseFirst >= 0) t.chooseTrump(1, c.chooseFirst);
        EXPECT_EQ(t.checkTrump(c.player, c.suite), c.expected);
        // chooseTrump must refuse whatever checkTrump refuses, so both are asked with the same
        // arguments on the same table.
        if (c.expected != Refusal::None) {
            EXPECT_THROW(t.chooseTrump(c.player, c.suite), std::logic_error);
        }
    }
}

// Follows a trump of 0 from the choice to the first lead. Each refused call must leave the table
// as it was, since the next valid step is expected to work on the same object.
TEST(TableStateTest, AutomaticTrumpIsSettledBeforePlay) {
    TableState t = TableState::dealt(freshDeckOrder(), 2);
    t.openTrumpChoice();
    t.chooseTrump(2, 0);
    EXPECT_EQ(t.trumpSuite(), 0);
    EXPECT_THROW(t.beginPlay(), std::logic_error);
    // Settling takes a real suit, and 5 is past the last one. The failed call doesn't use up the
    // single settlement, so 4 is still accepted next.
    EXPECT_THROW(t.settleAutomaticTrump(5), std::logic_error);
    t.settleAutomaticTrump(4);
    EXPECT_THROW(t.settleAutomaticTrump(3), std::logic_error);  // once
    t.beginPlay();
    EXPECT_EQ(t.trumpSuite(), 4);
    EXPECT_EQ(t.whoseTurn(), 2);
    EXPECT_EQ(t.leader(), 2);
    // The open row was dealt face down and is up by the time play starts. The closed row beneath
    // it stays down until the card above is played.
    for (int n = 11; n <= 15; ++n) EXPECT_TRUE(t.slot(1, n).faceUp);
    EXPECT_FALSE(t.slot(1, 6).faceUp);
}

// ---- may player P play card S now ----------------------------------------------

TEST(TableStateTest, PlayChecks) {
    // Caller 1 leads. Player 2 holds a 2 (suit 2) in the hand, a suit-2 card
    // face down under open card 11, and a suit-2 card in the open row.
    const std::vector<Placed> deal = {
        {1, 1, {2, 14}}, {1, 2, {1, 9}},  {1, 11, {4, 7}},  {1, 6, {4, 8}},
        {2, 1, {1, 14}}, {2, 2, {3, 8}},  {2, 6, {2, 8}},   {2, 11, {4, 9}}, {2, 12, {2, 9}},
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> before;  // plays made first
        int player;
        int cardNumber;
        Refusal expected;
    };
    // The rows also fix which refusal wins when several apply. After 1 and 12, player 1's 14 beats
    // the 9 and he leads again, so his played card 1 is CardGone. Once he has led card 2 the turn
    // is player 2's, and the same question gives NotYourTurn. Player 2's card 6 is of the suit led
    // but face down, so it is refused as FaceDown.
    const std::vector<Case> cases = {
        {"leader plays a hand card", {}, 1, 1, Refusal::None},
        {"leader plays an open card", {}, 1, 11, Refusal::None},
        {"leader plays a face-down closed card", {}, 1, 6, Refusal::FaceDown},
        {"out of turn", {}, 2, 1, Refusal::NotYourTurn},
        {"card number 0", {}, 1, 0, Refusal::NoSuchCard},
        {"card number 16", {}, 1, 16, Refusal::NoSuchCard},
        {"no such player", {}, 3, 1, Refusal::NoSuchPlayer},
        {"follower follows suit from the open row", {{1, 1}}, 2, 12, Refusal::None},
        {"follower plays off suit while holding the suit face up", {{1, 1}}, 2, 1, Refusal::MustFollowSuit},
        {"follower's face-down card of the suit led", {{1, 1}}, 2, 6, Refusal::FaceDown},
        {"a card already played", {{1, 1}, {2, 12}, {1, 2}}, 1, 1, Refusal::NotYourTurn},
        {"the winner leads again, a card he already played", {{1, 1}, {2, 12}}, 1, 1, Refusal::CardGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case keeps the earlier plays of one row out of the next.
        TableState t = playing(1, deal);
        for (auto [p, n] : c.before) t.play(p, n);
        EXPECT_EQ(t.checkPlay(c.player, c.cardNumber), c.expected);
        if (c.expected != Refusal::None) {
            EXPECT_THROW(t.play(c.player, c.cardNumber), std::logic_error);
        }
    }
}

// Choosing the trump doesn't start play. Until beginPlay is called, even the caller's own face-up
// hand card is refused.
TEST(TableStateTest, NothingIsPlayableOutsidePlay) {
    TableState t = TableState::dealt(freshDeckOrder(), 1);
    EXPECT_EQ(t.checkPlay(1, 1), Refusal::WrongPhase);
    t.openTrumpChoice();
    EXPECT_EQ(t.checkPlay(1, 1), Refusal::WrongPhase);
    t.chooseTrump(1, 2);
    EXPECT_EQ(t.checkPlay(1, 1), Refusal::WrongPhase);
}

TEST(TableStateTest, AnOpenCardTurnsItsClosedCardUp) {
    // Open card 11 lies over closed card 6. Player 2 gets the 14 of the same suit, so he can
    // follow and take the trick from the 7.
    const std::vector<Placed> deal = {{1, 11, {4, 7}}, {1, 6, {4, 8}}, {2, 1, {4, 14}}};
    TableState t = playing(1, deal);
    const PlayOutcome lead = t.play(1, 11);
    EXPECT_TRUE(lead.revealedClosed);
    EXPECT_EQ(lead.revealedNumber, 6);
    EXPECT_TRUE(t.slot(1, 6).faceUp);
    EXPECT_FALSE(lead.trickComplete);
    EXPECT_EQ(t.ledCard(), CardValue(4, 7));
    EXPECT_EQ(t.whoseTurn(), 2);
    // A hand card turns nothing.
    const PlayOutcome follow = t.play(2, 1);
    EXPECT_FALSE(follow.revealedClosed);
    EXPECT_TRUE(follow.trickComplete);
    EXPECT_EQ(follow.trickWinner, 2);
    EXPECT_EQ(t.whoseTurn(), 2);
    EXPECT_EQ(t.leader(), 2);
    // After a complete trick the winner is both to move and leading, so no suit binds his next
    // card.
    EXPECT_TRUE(t.leading());
    // Now face up, the closed card is player one's to play.
    EXPECT_EQ(t.cardNumberOf(1, CardValue(4, 8)), 6);
}

TEST(TableStateTest, TrickWinners) {
    struct Case {
        const char* name;
        CardValue lead, follow;
        int trump;
        int winner;  // the leader is player 1
    };
    const std::vector<Case> cases = {
        {"higher of the suit led", {1, 9}, {1, 13}, 3, 2},
        {"leader higher", {1, 13}, {1, 9}, 3, 1},
        {"off suit, no trump: the leader", {1, 8}, {2, 14}, 3, 1},
        {"the follower trumps", {1, 14}, {3, 7}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Player two's other face-up cards (hand and open row) come from
        // suits 2 and 4, never the suit led here.
        std::vector<Placed> deal = {{1, 1, c.lead}, {2, 1, c.follow}};
        // Player 2 may only discard or trump if he shows no card of the suit led. Suits 2 and 4
        // are never led in these cases, and the card he is to follow with is left out so that it
        // isn't placed twice.
        std::vector<CardValue> pool;
        for (CardValue v : freshDeckOrder())
            if ((v.suite == 2 || v.suite == 4) && !(v == c.follow)) pool.push_back(v);
        // These are his face-up cards other than card 1. Numbers 6 to 10 are left to the ordinary
        // fill, because face-down cards don't oblige him to follow suit.
        const std::vector<int> others = {2, 3, 4, 5, 11, 12, 13, 14, 15};
        for (std::size_t i = 0; i < others.size(); ++i) deal.push_back({2, others[i], pool[i]});
        TableState t = TableState::dealt(deckFor(1, deal), 1);
        t.openTrumpChoice();
        t.chooseTrump(1, c.trump);
        t.beginPlay();
        t.play(1, 1);
        // Shows that the deal does make the reply legal, before the winner is judged.
        ASSERT_TRUE(t.mayPlay(2, 1));
        const PlayOutcome out = t.play(2, 1);
        EXPECT_EQ(out.trickWinner, c.winner);
        EXPECT_EQ(t.tricksWon(c.winner), 1);
        EXPECT_EQ(t.tricksWon(3 - c.winner), 0);
    }
}

// ---- random playouts -------------------------------------------------------------

// Whether a card may be played, from first principles rather than through
// isLegalPlay: face up, and either leading, or of the suit led, or no face-up
// card of the suit led in the player's rows.
bool independentlyLegal(const TableState& t, int player, int n) {
    const TableSlot& s = t.slot(player, n);
    if (!s.present || !s.faceUp) return false;
    // The led card is looked at only when the player is following, since a leader has no suit to
    // match.
    if (t.leading() || s.card.suite == t.ledCard().suite) return true;
    // The scan includes card n itself, which does no harm: n is known by now not to be of the suit
    // led.
    for (int m = 1; m <= 15; ++m) {
        const TableSlot& o = t.slot(player, m);
        if (o.present && o.faceUp && o.card.suite == t.ledCard().suite) return false;
    }
    return true;
}

TEST(TableStateTest, RandomPlayoutsKeepTheRules) {
    // A fixed seed repeats the same run with the same standard library. All games draw from one
    // generator, so replaying game 40 means running the 40 before it too.
    const std::uint32_t seed = 0x5eed11u;
    std::mt19937 rng(seed);
    for (int game = 0; game < 2000; ++game) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " game " + std::to_string(game));
        Deck deck = freshDeckOrder();
        std::shuffle(deck.begin(), deck.end(), rng);
        const int caller = 1 + static_cast<int>(rng() % 2);
        TableState t = TableState::dealt(deck, caller);
        t.openTrumpChoice();
        // Gives 0 to 4, so about one game in five takes the automatic trump and has to settle it
        // before beginPlay.
        const int suite = static_cast<int>(rng() % 5);
        t.chooseTrump(caller, suite);
        if (suite == 0) t.settleAutomaticTrump(1 + static_cast<int>(rng() % 4));
        t.beginPlay();

        int plays = 0;
        int tricksSeen = 0;
        while (t.phase() == TablePhase::Play) {
            const int p = t.whoseTurn();
            ASSERT_TRUE(p == 1 || p == 2);
            std::vector<int> legal;
            for (int n = 1; n <= 15; ++n) {
                ASSERT_EQ(t.mayPlay(p, n), independentlyLegal(t, p, n)) << "card " << n;
                // The turn is checked before the card: the waiting player gets this answer even
                // for cards that are gone or face down.
                ASSERT_EQ(t.checkPlay(3 - p, n), Refusal::NotYourTurn);
                if (t.mayPlay(p, n)) legal.push_back(n);
            }
            ASSERT_FALSE(legal.empty()) << "a player to move always has a card";
            // legal was gathered in rising card number, so legalCards has to return the same order
            // as well as the same cards.
            ASSERT_EQ(t.legalCards(p), legal);
            ASSERT_TRUE(t.legalCards(3 - p).empty());
            const int n = legal[rng() % legal.size()];
            // Taken before play(), which passes the turn, can change the leader and removes the
            // card from its slot.
            const bool wasLeading = t.leading();
            const int leaderBefore = t.leader();
            const CardValue led = t.ledCard();
            const CardValue card = t.slot(p, n).card;
            const PlayOutcome out = t.play(p, n);
            ++plays;
            EXPECT_FALSE(t.slot(p, n).present);
            if (n >= 11) {
                // The closed card under an open one is five numbers lower, 11 over 6 and 15 over
                // 10. It may no longer be face down once its cover has gone.
                EXPECT_TRUE(!t.slot(p, n - 5).present || t.slot(p, n - 5).faceUp);
            }
            EXPECT_EQ(out.trickComplete, !wasLeading);
            if (out.trickComplete) {
                ++tricksSeen;
                const int expected =
                    trickWinner(led, card, t.trumpSuite()) == TrickSide::Leader ? leaderBefore : p;
                EXPECT_EQ(out.trickWinner, expected);
                ASSERT_EQ(t.completedTricks().size(), static_cast<std::size_t>(tricksSeen));
                const CompletedTrick& last = t.completedTricks().back();
                EXPECT_EQ(last.leader, leaderBefore);
                EXPECT_EQ(last.lead, led);
                EXPECT_EQ(last.follow, card);
                EXPECT_EQ(last.winner, expected);
                // After the last trick there is no next lead, so the turn is compared only while
                // the game goes on.
                if (!out.gameOver) {
                    EXPECT_EQ(t.whoseTurn(), expected);
                }
            } else {
                EXPECT_EQ(t.whoseTurn(), 3 - p);
            }
        }
        ASSERT_EQ(t.phase(), TablePhase::Over);
        // Thirty cards at two a trick make 15 tricks. The number is odd, so the tricks can't be
        // shared equally.
        EXPECT_EQ(plays, 30);
        EXPECT_EQ(tricksSeen, 15);
        EXPECT_EQ(t.tricksPlayed(), 15);
        EXPECT_EQ(t.tricksWon(1) + t.tricksWon(2), 15);
        const RoundResult r = t.result();
        EXPECT_EQ(r.playerOneScore + r.playerTwoScore, 0);
        const int bet = 500;
        // Both stakes come back between the two players, never more.
        EXPECT_EQ(payout(r.winner, 1, bet) + payout(r.winner, 2, bet), 2 * bet);
        EXPECT_EQ(t.checkPlay(1, 1), Refusal::WrongPhase);
    }
}

// ---- the card numbers and the dealing order ------------------------------------

TEST(CardNumbersTest, RowsPlacesAndTheClosedCardUnderEachOpenOne) {
    struct Case {
        int n;
        TableRow row;
        int place;
    };
    // The first and last number of each row, where an off-by-one would show: 10 is still Closed at
    // place 4, and 11 starts Open at place 0.
    const Case cases[] = {{1, TableRow::Hand, 0},    {5, TableRow::Hand, 4},    {6, TableRow::Closed, 0},
                          {10, TableRow::Closed, 4}, {11, TableRow::Open, 0},   {15, TableRow::Open, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(rowOf(c.n), c.row);
        EXPECT_EQ(placeInRow(c.n), c.place);
        EXPECT_EQ(cardNumber(c.row, c.place), c.n);
    }
    for (int place = 0; place < 5; ++place) {
        EXPECT_EQ(closedUnder(cardNumber(TableRow::Open, place)), cardNumber(TableRow::Closed, place));
        EXPECT_EQ(openOver(cardNumber(TableRow::Closed, place)), cardNumber(TableRow::Open, place));
    }
    for (int n : {0, 16, -1}) EXPECT_FALSE(isCardNumber(n));
}

TEST(CardNumbersTest, TheDealGivesEverySlotOneCardOfTheDeck) {
    for (int caller : {1, 2}) {
        // Thirty deals into a set that ends with 30 entries prove that no slot is dealt twice.
        std::set<std::pair<int, int>> slots;
        for (int i = 0; i < kDeckSize; ++i) {
            const DealtSlot to = dealtSlot(caller, i);
            slots.insert({to.player, to.cardNumber});
            // The caller's five come before the other's in every row.
            EXPECT_EQ(to.player, (i / 5) % 2 == 0 ? caller : 3 - caller) << i;
        }
        EXPECT_EQ(slots.size(), 30u);
    }
}

// ---- the carried score, the rows' counts, the held list ---------------------------

TEST(TableStateTest, TheCarriedScoreCountsInTheResult) {
    struct Case {
        int carried;
        int caller;
    };
    const Case cases[] = {{0, 1}, {3, 1}, {-4, 2}, {7, 2}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE("carried " + std::to_string(c.carried));
        Deck deck = freshDeckOrder();
        std::shuffle(deck.begin(), deck.end(), rng);
        // The table gets its trump and the score carried from earlier along with the deck, without
        // the separate steps used above.
        TableState t = TableState::inPlay(deck, c.caller, 2, c.carried);
        EXPECT_EQ(t.carriedScore(), c.carried);
        while (t.phase() == TablePhase::Play) t.play(t.whoseTurn(), t.legalCards(t.whoseTurn()).front());
        const RoundResult plain = roundResult(t.tricksWon(1), t.tricksWon(2), c.caller);
        const RoundResult r = t.result();
        // The carried score is seen from player one's side: it is added to his result and taken
        // from player two's. A carried -4 lowers the first by 4 and raises the second by 4, so the
        // sum stays zero.
        EXPECT_EQ(r.playerOneScore, plain.playerOneScore + c.carried);
        EXPECT_EQ(r.playerTwoScore, plain.playerTwoScore - c.carried);
        EXPECT_EQ(r.playerOneScore + r.playerTwoScore, 0);
    }
}

TEST(TableStateTest, HeldCardsAndRowCountsFollowThePlay) {
    TableState t = playing(1, {{1, 11, {1, 14}}, {2, 1, {1, 8}}});
    EXPECT_EQ(t.cardsLeft(1, TableRow::Open), 5);
    // held() returns a list as of this moment. It is kept so that the state before the play can be
    // compared with a second list taken after it.
    const HeldCards before = t.held(1);
    ASSERT_EQ(before.cards.size(), 15u);
    EXPECT_FALSE(before.cards[before.indexOf(6)].faceUp);
    t.play(1, 11);
    const HeldCards after = t.held(1);
    EXPECT_EQ(after.cards.size(), 14u);
    // indexOf answers with the size of the list when the card isn't there, so compare before using
    // it as an index.
    EXPECT_EQ(after.indexOf(11), after.cards.size());  // gone
    EXPECT_TRUE(after.cards[after.indexOf(6)].faceUp);  // turned by it
    EXPECT_EQ(t.cardsLeft(1, TableRow::Open), 4);
    // Turning the closed card up doesn't take it out of its row, so that count stays at 5.
    EXPECT_EQ(t.cardsLeft(1, TableRow::Closed), 5);
    // An unknown player gives an empty list here, whereas slot() throws for the same player.
    EXPECT_TRUE(t.held(3).cards.empty());
}

}  // namespace
}  // namespace vantor::rules
