/*
 * Follows a game from the host's messages and judges each one by the rules. An empty Verdict means
 * accepted and a string is the reason for refusal, so "if (auto v = ...) return v" passes a
 * refusal on. The calls take a fixed path: startGame, deal until the deck is full, the trump
 * calls, beginPlay, then cards and trick winners by turns, and last gameOver and scoreRow. table_
 * is filled when the deal is complete, and its phase gates the later steps.
 */
#include "multiplayer/TableCopy.h"

#include "multiplayer/TableSnapshot.h"

#include "multiplayer/HostMessageChecks.h"
#include "rules/CardNumbers.h"

#include <algorithm>
#include <sstream>

namespace vantor {

namespace {

std::string cardText(CardValue c) {
    std::ostringstream out;
    out << c;
    return out.str();
}

const char* rowName(int row) { return row == 1 ? "hand" : row == 2 ? "closed" : "open"; }

}  // namespace

// ---- between games ---------------------------------------------------------------

TableCopy::Verdict TableCopy::setBet(int bet) {
    if (auto v = HostMessageChecks::bet(bet)) return v;
    if (running_) return "a new bet while a game is running (its bet of " + std::to_string(betTaken_) + " stands)";
    // bet_ is for coming games and betTaken_ for the running one, fixed in startGame.
    bet_ = bet;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::setTrumpCaller(int caller) {
    if (auto v = HostMessageChecks::player(caller)) return v;
    if (running_) return std::string("a new trump caller while a game is running");
    trumpCaller_ = caller;
    return std::nullopt;
}

// Judges only: the old table stays until startGame clears it, so a scoreRow that comes late still
// finds its result.
TableCopy::Verdict TableCopy::resetGame() {
    if (running_) return std::string("the cards gathered up while a game is running");
    return std::nullopt;
}

TableCopy::Verdict TableCopy::startGame() {
    if (running_) return std::string("a second start while a game is running");
    if (trumpCaller_ != 1 && trumpCaller_ != 2) return std::string("a start with no trump caller");
    // From here the last game's state is dropped, table_ included, so calls that need a dealt
    // table are refused until the new deal ends. trumpCaller_ and bet_ stay and serve again unless
    // they are set anew.
    running_ = true;
    rowAdded_ = false;
    betTaken_ = bet_;
    deck_ = {};
    dealtCount_ = 0;
    table_.reset();
    automatic_ = false;
    shownSlots_.clear();
    shown_.clear();
    shownCount_ = 0;
    trumpAnnounced_ = false;
    winners_.clear();
    announced_ = 0;
    parts_ = {};
    return std::nullopt;
}

// ---- the deal ----------------------------------------------------------------------

TableCopy::Expected TableCopy::expectedDeal(std::size_t k) const {
    const rules::DealtSlot at = rules::dealtSlot(trumpCaller_, static_cast<int>(k));
    return {at.player, static_cast<int>(rules::rowOf(at.cardNumber)) + 1, rules::placeInRow(at.cardNumber)};
}

TableCopy::Verdict TableCopy::deal(int player, int row, int slot, CardValue card) {
    if (auto v = HostMessageChecks::card(card)) return v;
    if (auto v = HostMessageChecks::player(player)) return v;
    if (auto v = HostMessageChecks::slot(slot)) return v;
    if (row < 1 || row > 3) return "row " + std::to_string(row) + " is outside 1 to 3";
    if (!running_) return std::string("a card dealt with no game started");
    if (dealtCount_ >= deck_.size()) return std::string("a card dealt after the deal is complete");
    const Expected e = expectedDeal(dealtCount_);
    if (e.player != player || e.row != row || e.slot != slot)
        return "player " + std::to_string(player) + "'s " + rowName(row) + " slot " + std::to_string(slot) +
               " dealt out of turn (next is player " + std::to_string(e.player) + "'s " + rowName(e.row) +
               " slot " + std::to_string(e.slot) + ")";
    // Only the first dealtCount_ entries are dealt cards; the rest are fillers from startGame and
    // must not count as duplicates.
    const auto end = deck_.begin() + static_cast<std::ptrdiff_t>(dealtCount_);
    if (std::find(deck_.begin(), end, card) != end) return "card " + cardText(card) + " dealt twice";
    deck_[dealtCount_++] = card;
    // The last card builds the whole table at once and opens the trump choice, so chooseTrump can
    // follow without another message.
    if (dealtCount_ == deck_.size()) {
        table_ = rules::TableState::dealt(deck_, trumpCaller_);
        table_->openTrumpChoice();
    }
    return std::nullopt;
}

// ---- the trump ---------------------------------------------------------------------

TableCopy::Verdict TableCopy::chooseTrump(int suite) {
    if (auto v = HostMessageChecks::suit(suite, true)) return v;
    if (!table_) return std::string("a trump before the deal is complete");
    const rules::Refusal r = table_->checkTrump(trumpCaller_, suite);
    if (r != rules::Refusal::None) return "trump " + std::to_string(suite) + ": " + rules::describe(r);
    table_->chooseTrump(trumpCaller_, suite);
    // Suit 0 leaves the trump open: announceTrump then settles it from the two shown cards instead
    // of comparing it with a choice.
    automatic_ = suite == 0;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::showForAutomaticTrump(int slot, bool faceUp) {
    if (auto v = HostMessageChecks::slot(slot)) return v;
    if (!table_ || table_->phase() != rules::TablePhase::Revealing || !automatic_ || trumpAnnounced_)
        return std::string("no automatic trump choice is being made");
    // shownCount_ counts the slots told of, shown or not, so they must come as 0, 1, 2 and so on.
    // With slots 1 and 3 face up, shown_ gets the caller's cards 12 and 14.
    if (slot != shownCount_) return "open card " + std::to_string(slot) + " shown out of turn";
    ++shownCount_;
    if (!faceUp) return std::nullopt;
    // Two of the first four; the fifth is never shown.
    if (slot > 3 || shown_.size() >= 2)
        return "open card " + std::to_string(slot) + " is not one the automatic choice shows";
    shown_.push_back(table_->slot(trumpCaller_, 11 + slot).card);
    return std::nullopt;
}

TableCopy::Verdict TableCopy::announceTrump(int suite) {
    if (auto v = HostMessageChecks::suit(suite, false)) return v;
    if (!table_ || table_->phase() != rules::TablePhase::Revealing) return std::string("no trump was chosen");
    if (trumpAnnounced_) return std::string("the trump is already announced");
    if (!automatic_) {
        if (table_->trumpSuite() != suite)
            return "trump " + std::to_string(suite) + " announced, " + std::to_string(table_->trumpSuite()) +
                   " chosen";
        trumpAnnounced_ = true;
        return std::nullopt;
    }
    if (shown_.size() != 2) return std::string("an automatic trump before two cards were shown");
    // With a 9 of suit 1 and a king of suit 3, 3 alone is allowed; with kings of both suits, 1 or
    // 3.
    const CardValue a = shown_[0];
    const CardValue b = shown_[1];
    // The higher card's suit; equal ranks may give either.
    const bool allowed = a.rank > b.rank   ? suite == a.suite
                         : b.rank > a.rank ? suite == b.suite
                                           : (suite == a.suite || suite == b.suite);
    if (!allowed)
        return "trump " + std::to_string(suite) + " is not what " + cardText(a) + " and " + cardText(b) + " make";
    table_->settleAutomaticTrump(suite);
    trumpAnnounced_ = true;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::beginPlay() {
    // The phase is not enough by itself: Revealing already holds while the automatic choice is
    // still being shown.
    if (!table_ || table_->phase() != rules::TablePhase::Revealing || !trumpAnnounced_)
        return std::string("the open cards turned before the trump is known");
    table_->beginPlay();
    return std::nullopt;
}

// ---- play --------------------------------------------------------------------------

int TableCopy::whoseTurn() const {
    if (!table_ || table_->phase() != rules::TablePhase::Play) return -1;
    // The trick on the table is settled by the host before the next lead.
    if (announced_ < winners_.size()) return -1;
    return table_->whoseTurn();
}

TableCopy::Verdict TableCopy::play(int player, int cardNumber, int turnedSlot, CardValue card) {
    if (auto v = HostMessageChecks::player(player)) return v;
    if (auto v = HostMessageChecks::cardNumber(cardNumber)) return v;
    if (!table_) return std::string("a card played before the deal");
    // At most one trick can be waiting: until trickWon counts it, no further card gets in.
    if (announced_ < winners_.size()) return std::string("a card played before the last trick was settled");
    const rules::Refusal r = table_->checkPlay(player, cardNumber);
    if (r != rules::Refusal::None)
        return "card " + std::to_string(cardNumber) + " of player " + std::to_string(player) + ": " +
               rules::describe(r);
    // The deal fixed what each card is, so the value sent with the play has to match it.
    const CardValue held = table_->slot(player, cardNumber).card;
    if (card != held)
        return "card " + std::to_string(cardNumber) + " of player " + std::to_string(player) + " is " +
               cardText(held) + ", not " + cardText(card);
    // An open card uncovers the closed card under it, and only that one.
    const int under = table_->uncovers(player, cardNumber);
    // under is 0 when nothing is uncovered, and the message must then carry -1. Open card 12 lies
    // on closed card 7, whose place in its row is 1, so turnedSlot must be 1.
    if (turnedSlot != (under ? rules::placeInRow(under) : -1))
        return "closed card " + std::to_string(turnedSlot) + " turned with card " + std::to_string(cardNumber);
    // All checks that can refuse the play stand above this line, because from here the table
    // changes.
    const rules::PlayOutcome out = table_->play(player, cardNumber);
    if (out.trickComplete) winners_.push_back(out.trickWinner);
    return std::nullopt;
}

// Ties the parts of a play to one player. The first part sets parts_.player, where 0 means none
// yet; a part from the other player drops what was gathered.
TableCopy::Verdict TableCopy::partFor(int player) {
    if (auto v = HostMessageChecks::player(player)) {
        parts_ = {};
        return v;
    }
    if (parts_.player != 0 && parts_.player != player) {
        const int other = parts_.player;
        parts_ = {};
        return "a part of player " + std::to_string(player) + "'s card while player " + std::to_string(other) +
               "'s is coming";
    }
    parts_.player = player;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::turnedPart(int player, int slot) {
    if (auto v = HostMessageChecks::slot(slot)) return v;
    if (auto v = partFor(player)) return v;
    // The turned card has to be the first part, and a play has one at most.
    if (parts_.card || parts_.turnedSlot >= 0) {
        parts_ = {};
        return std::string("a closed card turned out of order");
    }
    parts_.turnedSlot = slot;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::thrownPart(int player, CardValue card) {
    if (auto v = HostMessageChecks::card(card)) return v;
    if (auto v = partFor(player)) return v;
    if (parts_.card) {
        parts_ = {};
        return std::string("a second card before the first one's flight");
    }
    parts_.card = card;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::flownPart(int player, int cardNumber, PlayParts& applied) {
    // Taken out and cleared before the play is judged, so a refused one leaves no part behind for
    // the next. For open card 12 the calls turnedPart(1, 1), thrownPart(1, card) and flownPart(1,
    // 12, applied) end in play(1, 12, 1, card); for a hand card the first is absent and turnedSlot
    // stays -1.
    const PlayParts parts = parts_;
    parts_ = {};
    if (parts.player != player || !parts.card)
        return "card " + std::to_string(cardNumber) + " of player " + std::to_string(player) + " flies without its card";
    if (auto v = play(player, cardNumber, parts.turnedSlot, *parts.card)) return v;
    applied = parts;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::trickWon(int winner) {
    if (auto v = HostMessageChecks::player(winner)) return v;
    if (announced_ >= winners_.size()) return std::string("a trick won with no trick complete");
    // announced_ counts the winners told so far, so it is also the index of the next one. Raising
    // it below lets play and whoseTurn go on.
    const int expected = winners_[announced_];
    if (winner != expected)
        return "trick " + std::to_string(announced_ + 1) + " won by player " + std::to_string(winner) +
               ", the cards give it to player " + std::to_string(expected);
    ++announced_;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::turn(int player) const {
    if (auto v = HostMessageChecks::turn(player)) return v;
    // Between a trick's last card and its trickWon this is -1, so a player's number is refused
    // there.
    const int own = whoseTurn();
    if (player == own) return std::nullopt;
    return "turn " + std::to_string(player) + " where the table says " + std::to_string(own);
}

TableCopy::Verdict TableCopy::gameOver(int winner) {
    if (auto v = HostMessageChecks::winner(winner)) return v;
    if (!running_) return std::string("a game over with no game running");
    // The last card alone doesn't end the game here: the fifteenth trick's winner must have been
    // announced too. Fifteen tricks of two cards use up both players' 15 cards.
    if (!table_ || table_->phase() != rules::TablePhase::Over || announced_ != 15)
        return "a game over after " + std::to_string(announced_) + " of 15 tricks";
    const int expected = table_->result().winner;
    if (winner != expected)
        return "winner " + std::to_string(winner) + " where the tricks give " + std::to_string(expected);
    // table_ stays, since scoreRow reads the result from it.
    running_ = false;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::forfeit(int leaver) {
    if (auto v = HostMessageChecks::player(leaver)) return v;
    // This machine's own player leaves by his own choice, never by the host's word.
    if (leaver != 1) return "player " + std::to_string(leaver) + " left as the host says";
    if (!running_) return std::string("a leave with no game running");
    // table_ keeps its phase, so a game left in mid-play gets no score-card row.
    running_ = false;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::scoreRow(int playerOne, int playerTwo) {
    // startGame alone clears rowAdded_, which holds each game to one row.
    if (rowAdded_) return std::string("a second score-card row for one game");
    if (!table_ || table_->phase() != rules::TablePhase::Over || announced_ != 15)
        return std::string("a score-card row before the game is over");
    const rules::RoundResult r = table_->result();
    if (playerOne != r.playerOneScore || playerTwo != r.playerTwoScore)
        return "results " + std::to_string(playerOne) + " and " + std::to_string(playerTwo) + " where the tricks give " +
               std::to_string(r.playerOneScore) + " and " + std::to_string(r.playerTwoScore);
    rowAdded_ = true;
    return std::nullopt;
}

TableCopy::Verdict TableCopy::resumeState(const std::string& state, int gamesOver) const {
    std::string why;
    const auto snapshot = TableSnapshot::read(state, 2, why);
    if (!snapshot) return why;
    if (!table_) return std::string("a table while none is dealt here");
    // The viewer is 2, this machine's player. betTaken() gives 0 when no game runs, and the host's
    // text must then say 0 as well.
    if (auto differs = snapshot->disagreement(*table_, 2, gamesOver, betTaken())) return "it differs: " + *differs;
    return std::nullopt;
}

}  // namespace vantor
