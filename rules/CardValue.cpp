/*
 * Prints a card as its two raw numbers, without checking them.
 */
#include "rules/CardValue.h"

#include <ostream>

namespace vantor {

std::ostream& operator<<(std::ostream& os, const CardValue& card) {
    return os << "(" << card.suite << ", " << card.rank << ")";
}

}  // namespace vantor
