#pragma once

#include "engine/Object.h"

#include <string>

namespace vantor {

class Component;
class Text;

// What a table shows at a game's end beside "You Win" or "You Lose": a draw
// says how it came about, a win swells its result in gold for a moment. The
// computer's table and the two-device table show it alike.
class ResultShow {
public:
    // winner: the winner's player number, or 0 for an even game; player: the
    // local one, with playerTricks its tricks this game; other: how the
    // words name the other player ("the computer", a name).
    static std::string drawWords(int winner, int carriedScore, int player, int playerTricks, const std::string& other);
    // The same for a game without a carried score, where a draw leaves both
    // players on their targets.
    static std::string drawWords(int winner, int player, int trumpCaller, const std::string& other);
    // Starts the celebration of `result` on `host` when `player` won.
    static void celebrate(Component& host, int winner, int player, const Ptr<Text>& result);

    ResultShow() = delete;
};

}  // namespace vantor
