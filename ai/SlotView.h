#pragma once

#include "rules/CardValue.h"

#include <cstdint>

namespace vantor::ai {

// One card slot as a seat sees it: gone, a card it cannot see, or a card it
// sees. A hidden slot has no card value at all, so what a seat may not see
// cannot be handed to the search through this type.
class SlotView {
public:
    static constexpr SlotView empty() { return SlotView(State::Empty, {}); }
    static constexpr SlotView hidden() { return SlotView(State::Hidden, {}); }
    static constexpr SlotView shown(CardValue card) { return SlotView(State::Shown, card); }

    constexpr SlotView() = default;

    constexpr bool isEmpty() const { return state_ == State::Empty; }
    constexpr bool isHidden() const { return state_ == State::Hidden; }
    constexpr bool isShown() const { return state_ == State::Shown; }
    // The card of a shown slot; (0, 0) otherwise.
    constexpr CardValue card() const { return card_; }

    constexpr bool operator==(const SlotView&) const = default;

private:
    enum class State : std::uint8_t { Empty, Hidden, Shown };
    constexpr SlotView(State state, CardValue card) : state_(state), card_(card) {}

    State state_ = State::Empty;
    CardValue card_;
};

}  // namespace vantor::ai
