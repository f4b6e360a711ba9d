/*
 * Referees one two-player game as a state machine that only moves forward. The calls go dealt,
 * openTrumpChoice, chooseTrump, settleAutomaticTrump if the choice was 0, beginPlay, then play
 * card by card, and a step out of order throws std::logic_error. checkTrump and checkPlay change
 * nothing and name a reason; chooseTrump and play ask them first, so a refused move leaves the
 * table as it was. Suit following and trick winners come from PlayRules, fed with the list that
 * held builds.
 */
#include "rules/TableState.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantor::rules {

const char* describe(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "allowed";
        case Refusal::NoSuchPlayer: return "no such player";
        case Refusal::WrongPhase: return "not now in this phase of the game";
        case Refusal::NotYourTurn: return "not that player's turn";
        case Refusal::NoSuchCard: return "no such card number";
        case Refusal::CardGone: return "that card has already been played";
        case Refusal::FaceDown: return "that card is face down";
        case Refusal::MustFollowSuit: return "the suit led must be followed";
        case Refusal::NotTrumpCaller: return "not the trump caller";
        case Refusal::TrumpAlreadySet: return "the trump is already chosen";
        case Refusal::NoSuchSuit: return "no such suit";
    }
    return "unknown";
}

// Player one's cards take 0 to 14 and player two's 15 to 29, so player 2 card 3 gives 15 + 2 = 17.
// Without the range check a bad pair could land on a real slot of the other player: player 1 card
// 16 would give 15.
std::size_t TableState::index(int player, int cardNumber) {
    if (player < 1 || player > 2 || cardNumber < 1 || cardNumber > 15)
        throw std::out_of_range("no slot for player " + std::to_string(player) + " card " +
                                std::to_string(cardNumber));
    return static_cast<std::size_t>((player - 1) * 15 + (cardNumber - 1));
}

TableState TableState::dealt(std::span<const CardValue, kDeckSize> deck, int trumpCaller, int carriedScore) {
    if (trumpCaller != 1 && trumpCaller != 2)
        throw std::invalid_argument("trump caller " + std::to_string(trumpCaller) + " is not 1 or 2");
    // insert reports false for a card already seen, so duplicates are refused as well as cards
    // outside the deck. Thirty different deck cards can only be the whole deck, so a missing card
    // needs no test of its own.
    std::unordered_set<CardValue> seen;
    for (CardValue c : deck)
        if (!isDeckCard(c) || !seen.insert(c).second)
            throw std::invalid_argument("the deck is not the 30 cards");

    TableState t;
    t.trumpCaller_ = trumpCaller;
    t.carriedScore_ = carriedScore;
    for (int i = 0; i < kDeckSize; ++i) {
        const DealtSlot to = dealtSlot(trumpCaller, i);
        TableSlot& s = t.slots_[index(to.player, to.cardNumber)];
        s.card = deck[static_cast<std::size_t>(i)];
        s.present = true;
        s.faceUp = isHandCard(to.cardNumber);
    }
    return t;
}

TableState TableState::inPlay(std::span<const CardValue, kDeckSize> deck, int trumpCaller, int trumpSuite,
                              int carriedScore) {
    TableState t = dealt(deck, trumpCaller, carriedScore);
    t.openTrumpChoice();
    // checkTrump would accept 0 as the automatic choice and beginPlay would then throw for want of
    // a trump, so 0 is refused here with the other bad suits.
    if (trumpSuite < 1 || trumpSuite > 4)
        throw std::invalid_argument("trump " + std::to_string(trumpSuite) + " is not a suit");
    t.chooseTrump(trumpCaller, trumpSuite);
    t.beginPlay();
    return t;
}

int TableState::tricksWon(int player) const {
    if (player != 1 && player != 2) return 0;
    return tricks_[static_cast<std::size_t>(player - 1)];
}

const TableSlot& TableState::slot(int player, int cardNumber) const { return slots_[index(player, cardNumber)]; }

int TableState::cardNumberOf(int player, CardValue card) const {
    if (player != 1 && player != 2) return 0;
    for (int n = 1; n <= 15; ++n) {
        const TableSlot& s = slot(player, n);
        if (s.present && s.card == card) return n;
    }
    return 0;
}

int TableState::cardsLeft(int player) const {
    if (player != 1 && player != 2) return 0;
    int left = 0;
    for (int n = 1; n <= 15; ++n) left += slot(player, n).present ? 1 : 0;
    return left;
}

int TableState::cardsLeft(int player, TableRow row) const {
    if (player != 1 && player != 2) return 0;
    int left = 0;
    for (int place = 0; place < kRowLength; ++place) left += slot(player, cardNumber(row, place)).present ? 1 : 0;
    return left;
}

// The order decides which reason is given. Once the caller has chosen, the phase has moved on too,
// so testing trumpChosen_ first makes a second choice TrumpAlreadySet; WrongPhase is left for a
// caller who chooses while still Dealing.
Refusal TableState::checkTrump(int player, int suite) const {
    if (player != 1 && player != 2) return Refusal::NoSuchPlayer;
    if (suite < 0 || suite > 4) return Refusal::NoSuchSuit;
    if (player != trumpCaller_) return Refusal::NotTrumpCaller;
    if (trumpChosen_) return Refusal::TrumpAlreadySet;
    if (phase_ != TablePhase::TrumpChoice) return Refusal::WrongPhase;
    return Refusal::None;
}

void TableState::openTrumpChoice() {
    if (phase_ != TablePhase::Dealing) throw std::logic_error("the trump choice is opened once, after the deal");
    phase_ = TablePhase::TrumpChoice;
}

void TableState::chooseTrump(int player, int suite) {
    const Refusal r = checkTrump(player, suite);
    if (r != Refusal::None) throw std::logic_error(std::string("trump refused: ") + describe(r));
    // Kept apart from trumpSuite_, which stays 0 after an automatic choice and so can't show that
    // a choice was made.
    trumpChosen_ = true;
    trumpSuite_ = suite;
    phase_ = TablePhase::Revealing;
}

void TableState::settleAutomaticTrump(int suite) {
    if (phase_ != TablePhase::Revealing || trumpSuite_ != 0 || suite < 1 || suite > 4)
        throw std::logic_error("no automatic trump choice to settle with suit " + std::to_string(suite));
    trumpSuite_ = suite;
}

void TableState::beginPlay() {
    if (phase_ != TablePhase::Revealing || trumpSuite_ == 0)
        throw std::logic_error("play can't begin before the trump is known");
    for (int player = 1; player <= 2; ++player)
        for (int place = 0; place < kRowLength; ++place)
            slots_[index(player, cardNumber(TableRow::Open, place))].faceUp = true;
    phase_ = TablePhase::Play;
    whoseTurn_ = trumpCaller_;
    leader_ = trumpCaller_;
}

Refusal TableState::checkPlay(int player, int cardNumber) const {
    if (player != 1 && player != 2) return Refusal::NoSuchPlayer;
    if (phase_ != TablePhase::Play) return Refusal::WrongPhase;
    if (player != whoseTurn_) return Refusal::NotYourTurn;
    if (cardNumber < 1 || cardNumber > 15) return Refusal::NoSuchCard;
    const TableSlot& chosen = slot(player, cardNumber);
    if (!chosen.present) return Refusal::CardGone;
    if (!chosen.faceUp) return Refusal::FaceDown;
    // ledCard_.suite is 0 for the leader, which lifts the duty to follow. With suit 2 led and a
    // face-up card of suit 2 held, a card of suit 3 gives MustFollowSuit here.
    return held(player).refusal(cardNumber, ledCard_.suite);
}

HeldCards TableState::held(int player) const {
    HeldCards out;
    if (player != 1 && player != 2) return out;
    for (int n = 1; n <= kCardsEach; ++n)
        if (const TableSlot& s = slot(player, n); s.present) out.add(n, s.card, s.faceUp);
    return out;
}

std::vector<int> TableState::legalCards(int player) const {
    if (phase_ != TablePhase::Play || player != whoseTurn_) return {};  // whoseTurn_ is 1 or 2 in play
    return held(player).legal(ledCard_.suite);
}

int TableState::uncovers(int player, int cardNumber) const {
    if ((player != 1 && player != 2) || !isOpenCard(cardNumber)) return 0;
    const TableSlot& under = slot(player, closedUnder(cardNumber));
    return under.present && !under.faceUp ? closedUnder(cardNumber) : 0;
}

PlayOutcome TableState::play(int player, int cardNumber) {
    const Refusal r = checkPlay(player, cardNumber);
    if (r != Refusal::None) throw std::logic_error(std::string("play refused: ") + describe(r));
    PlayOutcome out;
    TableSlot& chosen = slots_[index(player, cardNumber)];
    // Copied now because chosen refers to the slot itself, which is cleared below before the card
    // is used.
    const CardValue card = chosen.card;
    if (const int under = uncovers(player, cardNumber)) {
        slots_[index(player, under)].faceUp = true;
        out.revealedClosed = true;
        out.revealedNumber = under;
    }
    chosen = TableSlot{};
    // No led card means this one opens the trick: the turn goes to the other player, 3 - 1 = 2 or
    // 3 - 2 = 1, and nothing is scored yet.
    if (leading()) {
        ledCard_ = card;
        ledNumber_ = cardNumber;
        leader_ = player;
        whoseTurn_ = 3 - player;
        return out;
    }
    const TrickSide side = trickWinner(ledCard_, card, trumpSuite_);
    const int winner = side == TrickSide::Leader ? leader_ : player;
    ++tricks_[static_cast<std::size_t>(winner - 1)];
    ++tricksPlayed_;
    // Recorded before the lines below clear ledCard_ and ledNumber_ and hand leader_ to the
    // winner, since the record needs the old values.
    completed_.push_back({leader_, ledCard_, card, winner, ledNumber_, cardNumber});
    ledCard_ = CardValue{};
    ledNumber_ = 0;
    leader_ = winner;
    out.trickComplete = true;
    out.trickWinner = winner;
    if (cardsLeft(1) == 0 && cardsLeft(2) == 0) {
        phase_ = TablePhase::Over;
        whoseTurn_ = -1;
        out.gameOver = true;
    } else {
        whoseTurn_ = winner;
    }
    return out;
}

RoundResult TableState::result() const {
    // The carry is added to one side and taken from the other, so the total stays 15. With 9 and 6
    // tricks, a carry of 2 and player one as caller, the counts are 11 and 4 and the scores 11 - 8
    // = 3 and 4 - 7 = -3.
    return roundResult(tricks_[0] + carriedScore_, tricks_[1] - carriedScore_, trumpCaller_);
}

}  // namespace vantor::rules
