/*
 * Judges the joining player's card play from parts that arrive one by one, and plays it on the
 * table when the last part agrees with the others. The part handlers ask joinerMayAct first, then
 * either store their part in pending_ or go through refuse, which empties it. onAnimateMovePlayer
 * makes the cross-checks that need the card number. startGame must come first: without a table,
 * play and table throw, the checks refuse, and the remaining steps do nothing.
 */
#include "multiplayer/MatchReferee.h"

#include "rules/CardNumbers.h"

#include <sstream>
#include <stdexcept>

namespace vantor {

namespace {
constexpr int kJoiner = 2;
constexpr double kVibrateInterval = 1.0;

std::string cardText(CardValue c) {
    std::ostringstream out;
    out << c;
    return out.str();
}
}  // namespace

// Parts left over from the last game are dropped, so they cannot join a move of this one.
// lastVibrate_ stays, so the spacing of nudges runs on across games.
void MatchReferee::startGame(std::span<const CardValue, rules::kDeckSize> deck, int trumpCaller) {
    table_ = rules::TableState::dealt(deck, trumpCaller);
    pending_ = Pending{};
    completed_ = Move{};
}

const rules::TableState& MatchReferee::table() const {
    if (!table_) throw std::logic_error("no game is being refereed");
    return *table_;
}

void MatchReferee::dealEnded() {
    if (table_) table_->openTrumpChoice();
}

MatchReferee::Verdict MatchReferee::checkTrump(int player, int suite) const {
    if (!table_) return "no game is in progress";
    const rules::Refusal r = table_->checkTrump(player, suite);
    if (r == rules::Refusal::None) return std::nullopt;
    return std::string("trump ") + std::to_string(suite) + ": " + rules::describe(r);
}

void MatchReferee::chooseTrump(int player, int suite) {
    if (table_) table_->chooseTrump(player, suite);
}

void MatchReferee::settleAutomaticTrump(int suite) {
    if (table_) table_->settleAutomaticTrump(suite);
}

void MatchReferee::beginPlay() {
    if (table_) table_->beginPlay();
}

rules::PlayOutcome MatchReferee::play(int player, int cardNumber) {
    if (!table_) throw std::logic_error("no game is being refereed");
    return table_->play(player, cardNumber);
}

// After a refusal the joining player has to send the move again from its first part, since the
// parts already accepted are gone too.
MatchReferee::Verdict MatchReferee::refuse(std::string reason) {
    pending_ = Pending{};
    return reason;
}

MatchReferee::Verdict MatchReferee::joinerMayAct() const {
    if (!table_) return "no game is in progress";
    if (table_->phase() != rules::TablePhase::Play) return std::string(rules::describe(rules::Refusal::WrongPhase));
    if (table_->whoseTurn() != kJoiner) return std::string(rules::describe(rules::Refusal::NotYourTurn));
    return std::nullopt;
}

MatchReferee::Verdict MatchReferee::onSetTurn(int i) {
    if (Verdict v = joinerMayAct()) return refuse("turn " + std::to_string(i) + ": " + *v);
    if (pending_.setTurn || pending_.viewCard >= 0 || pending_.card)
        return refuse("turn " + std::to_string(i) + ": out of order within a move");
    if (!table_->leading()) return refuse("turn " + std::to_string(i) + ": only a card that leads passes the turn");
    if (i != 1) return refuse("turn " + std::to_string(i) + ": the turn can only pass to player 1");
    pending_.setTurn = true;
    return std::nullopt;
}

MatchReferee::Verdict MatchReferee::onViewCard(int i) {
    if (Verdict v = joinerMayAct()) return refuse("view card " + std::to_string(i) + ": " + *v);
    if (pending_.viewCard >= 0 || pending_.card)
        return refuse("view card " + std::to_string(i) + ": out of order within a move");
    // Only the range can be judged here. Whether this is the closed card under the one played is
    // not known until the card number arrives.
    if (i < 0 || i > 4) return refuse("view card " + std::to_string(i) + ": no such closed card");
    pending_.viewCard = i;
    return std::nullopt;
}

MatchReferee::Verdict MatchReferee::onThrowCard(CardValue card) {
    if (Verdict v = joinerMayAct()) return refuse("card " + cardText(card) + ": " + *v);
    if (pending_.card) return refuse("card " + cardText(card) + ": a second card within a move");
    if (!rules::isDeckCard(card)) return refuse("card " + cardText(card) + ": not a card of the deck");
    if (table_->cardNumberOf(kJoiner, card) == 0)
        return refuse("card " + cardText(card) + ": player 2 does not hold it");
    pending_.card = card;
    return std::nullopt;
}

MatchReferee::Verdict MatchReferee::onAnimateMovePlayer(int cardNumber, int pid) {
    const std::string what = "card number " + std::to_string(cardNumber) + " of player " + std::to_string(pid);
    if (Verdict v = joinerMayAct()) return refuse(what + ": " + *v);
    if (pid != kJoiner) return refuse(what + ": player 2 can only move its own cards");
    if (!pending_.card) return refuse(what + ": no card was thrown");
    if (!rules::isCardNumber(cardNumber)) return refuse(what + ": no such card number");
    // The value and the card number came in separate commands. Without this comparison one card
    // could be announced and another one moved.
    const rules::TableSlot& slot = table_->slot(kJoiner, cardNumber);
    if (!slot.present || !(slot.card == *pending_.card))
        return refuse(what + ": not the card thrown " + cardText(*pending_.card));
    const rules::Refusal r = table_->checkPlay(kJoiner, cardNumber);
    if (r != rules::Refusal::None) return refuse(what + ": " + rules::describe(r));
    if (pending_.setTurn != table_->leading())
        return refuse(what + (pending_.setTurn ? ": the turn was passed by a card that follows"
                                                : ": a card that leads must pass the turn"));
    // If the card played uncovers closed card 8, the view part must have said place 2. With
    // nothing under it the expected value is -1, which is what pending_ holds when no view part
    // came.
    const int under = table_->uncovers(kJoiner, cardNumber);
    const int expectedView = under ? rules::placeInRow(under) : -1;
    if (pending_.viewCard != expectedView)
        return refuse(what + ": the closed card turned (" + std::to_string(pending_.viewCard) +
                      ") is not the one under it (" + std::to_string(expectedView) + ")");

    // The parts are copied out before pending_ is cleared, and play() then adds the outcome, so
    // completedMove() describes the whole move once this returns allowed.
    completed_ = Move{cardNumber, *pending_.card, pending_.setTurn, pending_.viewCard, {}};
    pending_ = Pending{};
    completed_.outcome = table_->play(kJoiner, cardNumber);
    return std::nullopt;
}

MatchReferee::Verdict MatchReferee::onVibrate(double now) {
    if (!table_) return "vibration: no game is in progress";
    const rules::TablePhase phase = table_->phase();
    const bool waitingForHost = (phase == rules::TablePhase::Play && table_->whoseTurn() == 1) ||
                                (phase == rules::TablePhase::TrumpChoice && table_->trumpCaller() == 1) ||
                                phase == rules::TablePhase::Over;
    if (!waitingForHost) return "vibration: the joining player is not waiting for the host's player";
    // A refused nudge does not move lastVibrate_. After one allowed at 10.0, a nudge at 10.5 is
    // refused and one at 11.0 is allowed.
    if (lastVibrate_ && now - *lastVibrate_ < kVibrateInterval) return std::string(kVibrateTooSoon);
    lastVibrate_ = now;
    return std::nullopt;
}

}  // namespace vantor
