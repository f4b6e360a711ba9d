#pragma once

#include "engine/Object.h"

namespace vantor {

class Text;

// What the end of a game means on this machine, the same against the
// computer and over the network: the message, the sound, the achievements
// and the win-streak counters. Coins are not touched here: each table pays
// out in its own way.
class Settlement {
public:
    enum class Outcome { Drawn, Won, Lost };

    // result: the winner's player number, or 0 for an even game.
    static Outcome outcomeFor(int result, int localPlayer);

    // "Game Over!\n..." in gameOverText (its visibility is the caller's),
    // sound 4, 2 or 3, and the bookkeeping: a draw counts achievement 108;
    // a win counts 2, 3, 4, 100, 5, 6, 7, 107 and lengthens each streak; a
    // loss keeps a streak that reached its goal and starts the others over,
    // counting their achievements down.
    static void settle(Outcome outcome, const Ptr<Text>& gameOverText);

    Settlement() = delete;
};

}  // namespace vantor
