#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <functional>
#include <string>

namespace vantor {

// The back-key dialog of a playing scene. The back key (Escape) stops the
// game's clock and asks whether to leave; "no" lets the clock run on from
// where it stood, "yes" goes back to the menu behind the loading screen.
class WindowManager : public Component {
public:
    static constexpr const char* kQuestion = "Leave the game?";
    static constexpr const char* kQuestionWithBet = "Leave the game?\nThe bet of this round is lost.";

    Ptr<GameObject> QuitCanvas;
    // The dialog's question, and whether a bet would be lost by leaving now:
    // the bet line shows only then.
    Ptr<Text> question;
    std::function<bool()> betAtStake;
    // When set, the question as it stands at the moment of asking (it
    // replaces the two above).
    std::function<std::string()> questionNow;
    // Called on "yes", before the menu is loaded; true when the leave goes on
    // by itself and loads the menu when it is done (the dialog just closes).
    std::function<bool()> onLeave;
    // A table another machine plays on keeps its clock running while the
    // dialog is open.
    bool keepsClock = false;

    // Time scale 0 (timed waits and card movements stand still, unless
    // keepsClock) and the dialog.
    void DoQuit();
    // Time scale 1 and the dialog closed.
    void DoConfirmQuitNo();
    // Time scale 1 and "Menu" loaded through the scene loader.
    void DoConfirmQuitYes();

protected:
    void update() override;
    void onDestroy() override;

private:
    bool stoppedClock_ = false;
};

}  // namespace vantor
