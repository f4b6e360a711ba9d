#pragma once

#include "ai/InformationSet.h"

#include <optional>

namespace vantor {

// What the computer opponent may do at the table: read and set the trump
// suit, play one of its own cards by number and report its trump choice.
// GameController implements it; the opponent learns about cards only through
// its bookkeeping calls, never through this interface, except the search
// level, which is handed the view of its own seat and nothing more.
class BotHost {
public:
    virtual ~BotHost() = default;
    virtual int trumpSuite() const = 0;
    virtual void setTrumpSuite(int suite) = 0;
    virtual void onClickComputerCards(int cardNumber) = 0;
    virtual void checkSelectedTrump() = 0;
    // What the computer's seat may know of the table now, for the search
    // level; nothing when the host cannot tell.
    virtual std::optional<ai::InformationSet> seatView() const { return std::nullopt; }
};

}  // namespace vantor
