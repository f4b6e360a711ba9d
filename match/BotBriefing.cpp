/*
 * Turns events at the table into ComputerBot's bookkeeping calls, filtered by what the computer's
 * seat may see. The deal is told first, card by card or whole through dealtTable, then each play
 * once the table has applied it, then each finished trick. No state is kept here; what the bot
 * knows lives in its own tables.
 */
#include "match/BotBriefing.h"

#include "match/ComputerBot.h"
#include "rules/CardNumbers.h"

namespace vantor {

void BotBriefing::dealt(ComputerBot& bot, int player, int cardNumber, CardValue card) {
    if (player == 1 && !rules::isClosedCard(cardNumber))
        bot.cardAdded(card, cardNumber);
    else if (player == 2 && rules::isOpenCard(cardNumber))
        bot.addCardOwner(card, ComputerBot::kPersonSeen);
    else
        // The computer's own closed cards are as unknown to it as the person's
        // hidden ones, until they turn face up.
        bot.addCardOwner(card, ComputerBot::kUnseen);
}

void BotBriefing::dealtTable(ComputerBot& bot, const rules::TableState& table) {
    for (int player = 1; player <= 2; ++player)
        for (int n = 1; n <= rules::kCardsEach; ++n) dealt(bot, player, n, table.slot(player, n).card);
    bot.personHandCount(table.cardsLeft(2, rules::TableRow::Hand));
}

void BotBriefing::played(ComputerBot& bot, const rules::TableState& table, int player, CardValue card,
                         const rules::PlayOutcome& outcome) {
    const CardValue turned = outcome.revealedClosed ? table.slot(player, outcome.revealedNumber).card : CardValue{};
    if (player == 1) {
        if (outcome.revealedClosed) bot.cardAdded(turned, outcome.revealedNumber);
        bot.cardRemoved(card);
        return;
    }
    if (outcome.revealedClosed) bot.setCardOwner(turned, ComputerBot::kPersonSeen);
    bot.setCardOwner(card, ComputerBot::kPersonSeen);
    bot.personPlayed(card);
    bot.personHandCount(table.cardsLeft(2, rules::TableRow::Hand));
}

void BotBriefing::trickOver(ComputerBot& bot, const rules::CompletedTrick& trick) {
    // The computer's own card was marked out of play in played, through cardRemoved, so just the
    // person's card needs it here. With trick.leader 1 the person followed, so follow is that
    // card.
    bot.setCardOwner(trick.leader == 2 ? trick.lead : trick.follow, ComputerBot::kOutOfPlay);
}

}  // namespace vantor
