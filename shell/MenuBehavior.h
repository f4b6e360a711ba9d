#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <string>

namespace vantor {

class CanvasGroup;

// The main menu's buttons, and the menu's reset of everything a match left
// behind. The score card's buttons use it too. The coin check before a match
// is the NotificationManager on the same object.
//
// When it wakes in the scene "Menu": the more-games pop-up and the exit
// dialog are hidden, both bets go back to 500, both trump callers to -1, the
// next two-device match looks its players up again, and any two-device
// connection is ended.
class MenuBehavior : public Component {
public:
    Ptr<CanvasGroup> TryMoreAppsPopUp;
    Ptr<GameObject> ExitPopup;

    //   0 play against the computer ("SetupGame"), if the coins cover the bet
    //   1 how-to-play slides, 2 about slides ("SlideShow")
    //   3 more games
    //   4 the menu
    //   5 play on two devices ("MultiplayerGame"), if the coins cover the bet
    //   6 the table choice ("CustomeTable")
    // Any other choice does nothing. Every load goes through the scene loader.
    void onClick(int choice);
    // Back to the menu, as choice 4.
    void onClickMenuSetupGame();
    // true ends the app; false closes the exit dialog.
    void ConfirmExit(bool state);
    // Opens the exit dialog ("Leave the game?"): every way out asks first.
    void askToLeave();
    // Shows (opaque, clickable, blocking what lies under it, with a toast) or
    // hides (transparent and click-through) the more-games pop-up. Shown, it
    // may fetch its list at once.
    void showTryMoreAppPopUp(bool state);

protected:
    void awake() override;
    void update() override;

private:
    void resetForMenu();
    void endConnection();
    void moreGames();
    void setPopUpShown(bool state);
    bool hasCoin(int bet);
    static void load(const std::string& scene);
};

}  // namespace vantor
