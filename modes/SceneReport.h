#pragma once

#include <string>

namespace vantor {

class Engine;

// A plain-text account of what the loaded scene shows, for screenshot runs
// and the tests that drive the real binary: the scene, on the game table
// whose turn it is and every card slot still shown (where, which card if
// face up, and for the person whether it may be played now), and every
// button a click would reach, with its canvas rectangle. One item a line:
//
//   scene Game
//   turn 2
//   card PlayerTwoHand1 448,648 80x116 person hand 1: 3-12 face up, playable
//   button Suit1 1035,350 60x60
class SceneReport {
public:
    static std::string describe(Engine& engine);

    SceneReport() = delete;
};

}  // namespace vantor
