#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace vantor {

// The two-device match on the scene "MultiplayerGame".
//
// For now this holds only the process-wide values that outlive the scene and
// that the menu and the table choice already set: the bet, the trump caller
// and the first-game flag. The match itself (set-up, deal, trick play, remote
// calls) is not built yet and will be added to this class.
class MultiPlayerGameController : public Component {
public:
    // 1 or 2 once the host has announced the caller; -1 until then. The main
    // menu sets it back to -1.
    static std::int32_t TrumpCaller;
    // The player objects still have to be looked up for the next game; the
    // main menu sets it again.
    static bool isFistGamePlay;

    // The bet of each player: 500 unless the table choice set another; the
    // main menu sets it back to 500.
    static std::int32_t BetCoins() { return betCoins; }
    static void setBetCoins(std::int32_t value) { betCoins = value; }

private:
    static std::int32_t betCoins;
};

}  // namespace vantor
