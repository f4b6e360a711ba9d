/*
 * Turns one sampled deal into a weight by undoing the play and then repeating it. The sample's
 * cards and the cards already played are laid into one table of 15 slots a player, read off as a
 * deck, dealt again and played through in order. Two kinds of failure stay apart: a table that
 * cannot be rebuilt says nothing and weighs 1, while a rebuilt table on which the real plays do
 * not fit gets the floor weight. CardSearch multiplies a deal's scores by this weight and keeps it
 * per deal.
 */
#include "ai/OpponentReading.h"

#include "rules/CardNumbers.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace vantor::ai {

namespace {

// Well above zero, so a model's small error never wipes out every deal.
constexpr double kImpossible = 1e-6;

using Layout = std::array<std::array<CardValue, 15>, 2>;

// A filled slot is refused, not overwritten, so two cards claiming one slot show up as a failure;
// on false the layout is unchanged.
bool place(Layout& layout, int player, int number, CardValue card) {
    if ((player != 1 && player != 2) || !rules::isCardNumber(number) || !rules::isDeckCard(card)) return false;
    CardValue& slot = layout[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(number - 1)];
    if (rules::isDeckCard(slot)) return false;
    slot = card;
    return true;
}

}  // namespace

double OpponentReading::likelihood(const InformationSet& view, const Deal& sample, const PlayModel& model) {
    if (!model) return 1.0;
    const int other = view.other();
    Layout layout{};
    // The cards still on the table, where the sample has them; hand cards in
    // the hand slots still held (which hand slot holds which does not matter).
    for (int p = 1; p <= 2; ++p) {
        const Deal::Rows& rows = sample.rows[static_cast<std::size_t>(p - 1)];
        for (std::size_t k = 0; k < 5; ++k) {
            // Closed cards take numbers 6 to 10 and open ones 11 to 15, so index 2 lands on 8 or
            // 13; a negative entry holds no card.
            if (rows.closed[k] >= 0 && !place(layout, p, static_cast<int>(k) + 6, cardOfBit(rows.closed[k]))) return 1.0;
            if (rows.open[k] >= 0 && !place(layout, p, static_cast<int>(k) + 11, cardOfBit(rows.open[k]))) return 1.0;
        }
        CardMask hand = rows.hand;
        for (int n = 1; n <= 5; ++n) {
            const SlotView v = p == view.seat() ? view.ownSlot(n) : view.otherSlot(n);
            if (v.isEmpty() || !hand) continue;
            // Lowest bit first into the lowest slot still held: bits 1 and 3 with slots 2 and 5
            // held go to 2 and 5.
            const int b = lowestBit(hand);
            hand &= hand - 1;
            if (!place(layout, p, n, cardOfBit(b))) return 1.0;
        }
        // More hand cards than held slots: sample and view disagree.
        if (hand) return 1.0;
    }
    // Every card played, back where it came from.
    for (const InformationSet::PlayedTrick& t : view.history())
        if (!place(layout, t.leader, t.leadNumber, t.lead) || !place(layout, 3 - t.leader, t.followNumber, t.follow))
            return 1.0;
    const bool trickBegun = rules::isDeckCard(view.trickCard());
    if (trickBegun && !place(layout, view.trickLeader(), view.trickNumber(), view.trickCard())) return 1.0;

    std::array<CardValue, rules::kDeckSize> deck{};
    for (int i = 0; i < rules::kDeckSize; ++i) {
        const rules::DealtSlot to = rules::dealtSlot(view.trumpCaller(), i);
        deck[static_cast<std::size_t>(i)] =
            layout[static_cast<std::size_t>(to.player - 1)][static_cast<std::size_t>(to.cardNumber - 1)];
    }
    if (view.trump() < 1 || view.trump() > 4) return 1.0;
    std::optional<rules::TableState> dealt;
    try {
        dealt = rules::TableState::inPlay(deck, view.trumpCaller(), view.trump(), view.carriedScore());
    } catch (const std::exception&) {
        return 1.0;  // not the 30 cards: nothing to read
    }
    rules::TableState& table = *dealt;
    double weight = 1.0;
    auto replay = [&](int player, int number, CardValue card) {
        // The model must be asked before the play, while the table still shows what the player
        // faced.
        if (!table.mayPlay(player, number) || table.slot(player, number).card != card) return false;
        if (player == other) weight *= model(table, player, card);
        table.play(player, number);
        return true;
    };
    for (const InformationSet::PlayedTrick& t : view.history())
        if (!replay(t.leader, t.leadNumber, t.lead) || !replay(3 - t.leader, t.followNumber, t.follow))
            return kImpossible;
    if (trickBegun && !replay(view.trickLeader(), view.trickNumber(), view.trickCard())) return kImpossible;
    // Plays rated 0.5 and 0.2 give 0.1; the floor keeps the sum of weights, which the search
    // divides by, above zero.
    return std::max(weight, kImpossible);
}

}  // namespace vantor::ai
