#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace vantor {

class Text;

// Decides who calls trump before a round against the computer, on the scene
// "SetupGame": a short random flicker for the first round after the menu,
// alternation after that; then the scene "Game" is loaded.
class SelectTrumpCaller : public Component {
public:
    Ptr<Text> display;  // names the trump caller

    // Runs when the scene starts.
    void TrumpCaller();
    Routine select();
    // Draws the caller: 1 (computer) for a draw of at most 0.5, else 2.
    static void Choose();
    void ShowChosen();
    void StartGame();

protected:
    void start() override;
};

}  // namespace vantor
