/*
 * Judges values one at a time, answering with nothing for an accepted value and with a text for
 * the log otherwise. The static checks keep no state. Payout follows one game: startGame opens it,
 * trickWon counts, and check accepts a single payout once fifteen tricks are in, then stays closed
 * until the next startGame.
 */
#include "multiplayer/HostMessageChecks.h"

#include "rules/CardNumbers.h"
#include "rules/Deck.h"
#include "rules/PlayRules.h"

#include <sstream>

namespace vantor {

namespace {
HostMessageChecks::Verdict outside(const char* what, int value, const char* range) {
    return std::string(what) + " " + std::to_string(value) + " is outside " + range;
}
}  // namespace

HostMessageChecks::Verdict HostMessageChecks::bet(int value) {
    if (value < kLowestBet || value > kHighestBet) return outside("bet", value, "500 to 50000");
    return std::nullopt;
}

HostMessageChecks::Verdict HostMessageChecks::card(CardValue value) {
    if (rules::isDeckCard(value)) return std::nullopt;
    std::ostringstream out;
    out << "card " << value << " is not a card of the deck";
    return out.str();
}

HostMessageChecks::Verdict HostMessageChecks::player(int value) {
    if (value == 1 || value == 2) return std::nullopt;
    return outside("player", value, "1 to 2");
}

HostMessageChecks::Verdict HostMessageChecks::slot(int value) {
    if (value >= 0 && value <= 4) return std::nullopt;
    return outside("slot", value, "0 to 4");
}

HostMessageChecks::Verdict HostMessageChecks::cardNumber(int value) {
    if (rules::isCardNumber(value)) return std::nullopt;
    return outside("card number", value, "1 to 15");
}

HostMessageChecks::Verdict HostMessageChecks::suit(int value, bool automaticAllowed) {
    if (value >= 1 && value <= 4) return std::nullopt;
    // 0 passes only where the caller allows the automatic choice; the message names the range that
    // applied.
    if (automaticAllowed && value == 0) return std::nullopt;
    return outside("suit", value, automaticAllowed ? "0 to 4" : "1 to 4");
}

HostMessageChecks::Verdict HostMessageChecks::turn(int value) {
    if (value == 1 || value == 2 || value == -1) return std::nullopt;
    return outside("turn", value, "1, 2 or -1");
}

HostMessageChecks::Verdict HostMessageChecks::hand(int value) {
    if (value == 1 || value == 2) return std::nullopt;
    return outside("row", value, "1 to 2");
}

HostMessageChecks::Verdict HostMessageChecks::winner(int value) {
    if (value >= 0 && value <= 2) return std::nullopt;
    return outside("winner", value, "0 to 2");
}

void HostMessageChecks::Payout::startGame(int bet, int trumpCaller, int myPosition) {
    bet_ = bet;
    trumpCaller_ = trumpCaller;
    myPosition_ = myPosition;
    // Both counts must start at zero, or the last game's fifteen would make this one look
    // finished.
    tricks_[0] = tricks_[1] = 0;
    paid_ = false;
}

void HostMessageChecks::Payout::trickWon(int winner) {
    // Other numbers are dropped, which also keeps the index at 0 or 1.
    if (winner == 1 || winner == 2) ++tricks_[winner - 1];
}

HostMessageChecks::Verdict HostMessageChecks::Payout::check(int coins, bool win) {
    const std::string what = "payout " + std::to_string(coins) + (win ? " (won)" : " (not won)");
    // Tested first because the counts stay at fifteen after a payout, so a repeated message would
    // pass the tests below.
    if (paid_) return what + ": no game is waiting for its payout";
    // 8 and 6 tricks make 14, so a payout is still too early; 8 and 7 make 15.
    if (tricks_[0] + tricks_[1] != 15) return what + ": the game has not ended";
    const rules::RoundResult r = rules::roundResult(tricks_[0], tricks_[1], trumpCaller_);
    const int expected = rules::payout(r.winner, myPosition_, bet_);
    // A round result without a winner (0) counts as won, whichever position this device has.
    const bool expectedWin = r.winner == 0 || r.winner == myPosition_;
    if (coins != expected || win != expectedWin)
        return what + ": this game pays " + std::to_string(expected) + (expectedWin ? " (won)" : " (not won)");
    // Set only on acceptance: after a refused payout the right one can still be taken.
    paid_ = true;
    return std::nullopt;
}

}  // namespace vantor
