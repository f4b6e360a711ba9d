/*
 * Cuts the shared table model into the two inputs the computer uses: a seat's limited view and the
 * solver's full deal. For the slots, the first passes on a card's value only where that seat sees
 * it, while the second takes every present card, face up or not.
 */
#include "ai/TableCut.h"

#include "rules/CardNumbers.h"

namespace vantor::ai {

InformationSet informationSetOf(const rules::TableState& table, int seat) {
    InformationSet view(seat, table.trumpCaller(), table.trumpSuite());
    // Seats are 1 and 2, so 3 - 1 = 2 and 3 - 2 = 1 give the opponent.
    const int other = 3 - view.seat();
    for (int n = 1; n <= rules::kCardsEach; ++n) {
        const rules::TableSlot& mine = table.slot(view.seat(), n);
        const rules::TableSlot& theirs = table.slot(other, n);
        // Hands count as face up to the rules, but only their owner sees them.
        view.setOwnSlot(n, !mine.present ? SlotView::empty()
                           : mine.faceUp ? SlotView::shown(mine.card)
                                         : SlotView::hidden());
        view.setOtherSlot(n, !theirs.present                              ? SlotView::empty()
                             : theirs.faceUp && !rules::isHandCard(n) ? SlotView::shown(theirs.card)
                                                                          : SlotView::hidden());
    }
    for (const rules::CompletedTrick& t : table.completedTricks())
        view.addTrick(t.leader, t.lead, t.follow, t.leadNumber, t.followNumber);
    // The led card is read only when one is out; otherwise the view gets no trick card.
    if (!table.leading()) view.setTrickCard(table.ledCard(), table.leader(), table.ledNumber());
    view.setCarriedScore(table.carriedScore());
    return view;
}

SolverInput solverInputOf(const rules::TableState& table) {
    SolverInput in;
    in.deal.trump = table.trumpSuite();
    for (int player = 1; player <= 2; ++player) {
        Deal::Rows& rows = in.deal.rows[static_cast<std::size_t>(player - 1)];
        for (int n = 1; n <= rules::kCardsEach; ++n) {
            const rules::TableSlot& s = table.slot(player, n);
            if (s.present) rows.put(n, cardBit(s.card));
        }
    }
    // The table counts players from 1, the solver from 0, matching the row index above.
    in.toMove = table.whoseTurn() - 1;
    in.lead = table.leading() ? -1 : cardBit(table.ledCard());
    return in;
}

}  // namespace vantor::ai
