/*
 * Answers for one seat, away from the table, by asking a fresh ComputerBot. Each question creates
 * a bot, gives it an Answer as host, passes it the view through tell() and only then asks, because
 * its rules work from what it has been told. Easy and Normal end there; Hard asks the search and
 * uses the rule-based answer as its fallback. No state is kept between calls.
 */
#include "match/LevelPlayer.h"

#include "ai/CardSet.h"
#include "ai/TableCut.h"
#include "match/BotHost.h"
#include "match/ComputerBot.h"
#include "rules/CardNumbers.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <algorithm>

namespace vantor {

namespace {

// Keeps the rule-based player's answer instead of playing it.
class Answer : public BotHost {
public:
    // trump_ serves both ways: for a card it tells the bot the trump in force, for the trump
    // choice it receives the suit the bot sets.
    explicit Answer(int trump) : trump_(trump) {}
    int trumpSuite() const override { return trump_; }
    void setTrumpSuite(int suite) override { trump_ = suite; }
    void onClickComputerCards(int cardNumber) override { card = cardNumber; }
    void checkSelectedTrump() override {}
    int card = 0;

private:
    int trump_;
};

// What the table would have reported to the bot by now: its own playable
// cards, the other's face-up cards and the one it led to this trick, the
// cards out of play, and everything else as not seen.
void tell(ComputerBot& bot, const ai::InformationSet& view) {
    // Every card starts as unseen and the steps below overwrite what the view knows, so this loop
    // has to come first.
    for (CardValue c : rules::freshDeckOrder()) bot.addCardOwner(c, ComputerBot::kUnseen);
    // m &= m - 1 clears the lowest set bit, so each card in the mask is visited once: 1010 becomes
    // 1000, then 0, after two cards.
    for (ai::CardMask m = view.played(); m; m &= m - 1)
        bot.setCardOwner(ai::cardOfBit(ai::lowestBit(m)), ComputerBot::kOutOfPlay);
    int otherHand = 0;
    for (int n = 1; n <= 15; ++n) {
        const ai::SlotView own = view.ownSlot(n);
        if (own.isShown()) bot.cardAdded(own.card(), n);
        const ai::SlotView other = view.otherSlot(n);
        if (other.isShown()) bot.setCardOwner(other.card(), ComputerBot::kPersonSeen);
        // Face-down cards count too: the bot learns how many hand cards the other player holds,
        // not which.
        if (rules::isHandCard(n) && !other.isEmpty()) ++otherHand;
    }
    const CardValue led = view.cardToFollow();
    if (led != CardValue{}) {
        bot.setCardOwner(led, ComputerBot::kPersonSeen);
        bot.personPlayed(led);
    }
    bot.personHandCount(otherHand);
}

}  // namespace

int LevelPlayer::chooseCard(ComputerLevel::Value level, const ai::InformationSet& view, RandomSource& random,
                            const ai::SearchOptions& hard) {
    ComputerBot bot;
    Answer answer(view.trump());
    bot.setHost(&answer);
    tell(bot, view);
    const bool second = view.cardToFollow() != CardValue{};
    if (level == ComputerLevel::Hard) {
        ai::SearchOptions options = hard;
        // Replaces any fallback the caller put in its options with Normal's card for this view.
        options.fallbackCard = bot.chooseCard(second);
        return ai::SearchPlayer::chooseCard(view, options).cardNumber;
    }
    return level == ComputerLevel::Easy ? bot.chooseEasyCard(second, random) : bot.chooseCard(second);
}

ai::PlayModel LevelPlayer::playModel(ComputerLevel::Value level) {
    if (level == ComputerLevel::Hard) return {};
    // The level is captured by value, so the model can be kept after this call returns.
    return [level](const rules::TableState& before, int player, CardValue played) {
        const ai::InformationSet view = ai::informationSetOf(before, player);
        ComputerBot bot;
        Answer answer(view.trump());
        bot.setHost(&answer);
        tell(bot, view);
        const int n = bot.chooseCard(view.cardToFollow() != CardValue{});
        // The number is checked before it is used to look up a slot, as the bot may have no card
        // to offer; that case counts as no match.
        const double same = rules::isCardNumber(n) && before.slot(player, n).card == played ? 1.0 : 0.0;
        if (level == ComputerLevel::Normal) return same;
        const double legal = static_cast<double>(std::max<std::size_t>(before.legalCards(player).size(), 1));
        // With slip chance p and four legal cards, Normal's card gets (1 - p) + p / 4 and each of
        // the other three p / 4, which adds up to 1. The minimum of 1 above keeps an empty list
        // from dividing by zero.
        return (1 - ComputerBot::kEasySlip) * same + ComputerBot::kEasySlip / legal;
    };
}

int LevelPlayer::chooseTrump(ComputerLevel::Value level, const ai::InformationSet& view,
                             const ai::SearchOptions& hard) {
    if (level == ComputerLevel::Hard) {
        const ai::TrumpChoice choice = ai::SearchPlayer::chooseTrump(view, hard);
        // With no deal solved in time, Normal's rule below.
        if (choice.samples > 0) return choice.suite;
    }
    ComputerBot bot;
    // Starts at 0, so the automatic choice is returned if the bot sets no suit.
    Answer answer(0);
    bot.setHost(&answer);
    tell(bot, view);
    bot.chooseTrumpSuite();
    return answer.trumpSuite();
}

}  // namespace vantor
