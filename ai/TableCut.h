#pragma once

#include "ai/Deal.h"
#include "ai/InformationSet.h"
#include "rules/TableState.h"

// The computer's two ways of looking at a table, both cut from the one model
// of it, rules::TableState.
namespace vantor::ai {

// What seat (1 or 2) may know of the table now, and nothing more: its own
// hand, its open cards and its closed cards once face up, the other's face-up
// cards, every other card only as a hidden slot, the completed tricks, the
// card led, the trump, the trump caller and the carried score. The open rows
// are face down until play begins, so at the trump choice they are hidden.
InformationSet informationSetOf(const rules::TableState& table, int seat);

// The perfect-information solver's input: every card still on the table in
// its place (the card already led is not in it), whose turn in the solver's
// numbering (0 or 1) and the bit of the card led, -1 when the next card leads.
struct SolverInput {
    Deal deal;
    int toMove = 0;
    int lead = -1;
};
SolverInput solverInputOf(const rules::TableState& table);

}  // namespace vantor::ai
