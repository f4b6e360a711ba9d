/*
 * Builds the sentences and labels a card table shows, and writes some of them straight into text
 * objects. The functions keep no state: the balance comes from UserProfileManager, while scores,
 * tricks and bets are passed in. collectCoins takes a stake and then refreshes balance and pot
 * through displayCoins. The advice about a carried score has no scoring rule of its own:
 * whatItTakes asks tricksFor, which tries splits of the tricks on rules::roundResult, so the
 * wording follows the settlement. In tricksFor, whatItTakes and drawDetail the carried score is
 * player one's, and player two's is its negative.
 */
#include "match/TableTexts.h"

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "match/CardFlight.h"
#include "profile/CoinAmount.h"
#include "profile/UserProfileManager.h"
#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"

#include <string>
#include <utility>

namespace vantor {

namespace {
constexpr float kBlinkStep = 0.3f;

// A missing label is passed over, so callers can hand on their pointers unchecked.
void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

void TableTexts::showTricks(const Ptr<Text>& text, int tricks, int target) {
    setText(text, "Tricks Won " + std::to_string(tricks) + "/" + std::to_string(target));
}

void TableTexts::showFinalScore(const Ptr<Text>& text, int score) {
    setText(text, "Score: " + std::to_string(score));
}

void TableTexts::displayCoins(const Ptr<Text>& myCoin, const Ptr<Text>& betCoin, int pot) {
    // A session whose saved game could not be read plays with coins of its
    // own: they are not passed off as the player's balance.
    const bool practice = Engine::current().settings().storedValuesUnread();
    setText(myCoin, (practice ? "Practice: " : "Coins: ") + CoinAmount::format(UserProfileManager::Coins()));
    setText(betCoin, "Coins: " + CoinAmount::format(pot));
}

bool TableTexts::collectCoins(int bet, const Ptr<Text>& myCoin, const Ptr<Text>& betCoin) {
    // A balance equal to the bet is enough and drops to 0.
    if (UserProfileManager::Coins() < bet) {
        Log::warning("Sorry You Dont have Enough Coins to play");
        Engine::current().loadScene("Menu");
        return false;
    }
    // Widened to 64 bits before the minus, so the negation cannot overflow an int. The stake comes
    // off before displayCoins, which reads the balance afresh: with 800 coins and a bet of 500 the
    // labels show 300 and a pot of 1000.
    UserProfileManager::addCoins(-std::int64_t{bet});
    displayCoins(myCoin, betCoin, 2 * bet);
    return true;
}

std::string TableTexts::suitSymbol(int suite) {
    switch (suite) {
        case 1: return "\u2665";
        case 2: return "\u2666";
        case 3: return "\u2663";
        case 4: return "\u2660";
        default: return "?";
    }
}

std::string TableTexts::refusalReason(rules::Refusal refusal, int ledSuite, int faceUpOfLed) {
    switch (refusal) {
        case rules::Refusal::None: return {};
        case rules::Refusal::FaceDown: return "That card is still face down";
        case rules::Refusal::MustFollowSuit:
            return "Follow " + suitSymbol(ledSuite) + ": you have " +
                   (faceUpOfLed == 1 ? std::string("one") : std::to_string(faceUpOfLed)) + " face up";
        case rules::Refusal::NotYourTurn: return "Wait for your turn";
        default: return "That card cannot be played now";
    }
}

std::string TableTexts::refusalReason(const rules::TableState& table, int player, int cardNumber) {
    const rules::HeldCards held = table.held(player);
    // The one led suit feeds both the refusal and the count, so the number named belongs to the
    // suit that must be followed.
    const int led = table.ledCard().suite;
    return refusalReason(held.refusal(cardNumber, led), led, rules::faceUpOfSuite(held.cards, led));
}

std::string TableTexts::carriedIn(int score) {
    if (score == 0) return {};
    // A true minus sign: "-4" reads as a hyphen in the table's font.
    return "Carried in " + (score < 0 ? "\u2212" + std::to_string(-score) : "+" + std::to_string(score));
}

// Counts upward, so the result is the fewest tricks that lead to this winner. For player 2 with
// carriedScore 3, taking 10 tricks gives one = 5 + 3 = 8 and two = 10 - 3 = 7.
int TableTexts::tricksFor(int winner, int carriedScore, int trumpCaller, int player) {
    // Whatever the settlement decides: ask it for each split of the tricks.
    for (int taken = 0; taken <= rules::kCardsEach; ++taken) {
        const int other = rules::kCardsEach - taken;
        const int one = (player == 1 ? taken : other) + carriedScore;
        const int two = (player == 1 ? other : taken) - carriedScore;
        if (rules::roundResult(one, two, trumpCaller).winner == winner) return taken;
    }
    return -1;
}

std::string TableTexts::whatItTakes(int carriedScore, int trumpCaller, int player) {
    const int mine = player == 1 ? carriedScore : -carriedScore;
    const std::string start = mine == 0  ? std::string("You start level")
                              : mine < 0 ? "You start " + std::to_string(-mine) + " behind"
                                         : "You start " + std::to_string(mine) + " ahead";
    // Both answers have three cases, which the branches below keep apart: -1 when no count does
    // it, 0 when not a single trick is needed, and otherwise the fewest tricks to take.
    const int win = tricksFor(player, carriedScore, trumpCaller, player);
    const int draw = tricksFor(0, carriedScore, trumpCaller, player);
    auto tricks = [](int n) { return std::to_string(n) + (n == 1 ? " trick" : " tricks"); };
    if (win == 0) return start + ": the bet is yours whatever happens";
    if (win > 0) {
        std::string s = start + ": take " + tricks(win) + " to win the bet";
        if (draw == 0) return s + "; even none gets it back";
        if (draw > 0) return s + ", " + std::to_string(draw) + " to get it back";
        return s;
    }
    const std::string fresh = "New Session on the score card starts again from 0.";
    if (draw > 0)
        return start + ": this bet cannot be won; all " + std::to_string(draw) + " tricks only get it back. " + fresh;
    return start + ": this bet cannot be won whatever happens. " + fresh;
}

// Relies on the caller to pass a drawn round; it does not check. The sign of the carried score,
// seen from player's side, picks who caught up: carriedScore 3 for player 2 makes mine -3, so 10
// tricks "made up the 3 you were behind".
std::string TableTexts::drawDetail(int carriedScore, int player, int playerTricks, const std::string& other) {
    const int mine = player == 1 ? carriedScore : -carriedScore;
    const int theirs = rules::kCardsEach - playerTricks;
    if (mine < 0)
        return "Draw: your " + std::to_string(playerTricks) + " tricks made up the " + std::to_string(-mine) +
               " you were behind";
    if (mine > 0)
        return "Draw: " + other + " took " + std::to_string(theirs) + " tricks and caught up your " +
               std::to_string(mine) + " ahead";
    return "Draw: you took " + std::to_string(playerTricks) + " tricks, " + other + " " + std::to_string(theirs) +
           ", both on target";
}

std::string TableTexts::roundCoins(int winner, int localPlayer, int bet, int balance) {
    // The payout includes the stake, so taking off the bet leaves the gain or loss: with a bet of
    // 500, a payout of 1000 nets 500, one of 500 nets 0 and one of 0 nets -500.
    const int net = rules::payout(winner, localPlayer, bet) - bet;
    std::string what;
    if (net > 0)
        what = "You won " + CoinAmount::withUnit(net);
    else if (net < 0)
        what = "You lost " + CoinAmount::withUnit(-net);
    else
        what = "Your " + CoinAmount::withUnit(bet) + " come back";
    return what + "  \u00b7  balance " + CoinAmount::format(balance);
}

// Both parameters are taken by value because the routine lives on across its waits, when the
// caller's own variables may be gone. keepGoing is asked once per step, so the blink can outlast
// its end by up to one step, and the last colour set stays on the text.
Routine TableTexts::blinkIllegalMove(Ptr<Text> text, std::function<bool()> keepGoing) {
    int current = 0;
    CardFlight::playSound(5, "GameController");
    while (keepGoing()) {
        if (text) text->color = kIllegalMoveColors[current];
        co_await Wait(kBlinkStep);
        current = 1 - current;
    }
}

}  // namespace vantor
