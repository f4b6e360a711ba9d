#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantor {

class Image;
class Player;
class Text;

// The panel with the opponent's profile: picture, name, coins and counts.
class OppUserProfile : public Component {
public:
    Ptr<GameObject> gameController;
    Ptr<GameObject> player;  // the player object shown last
    Ptr<Image> dp;
    Ptr<Text> nameText, totalCoin, totalMatch, totalWin, totalCollectedCoin;
    Ptr<GameObject> userProfile;

    void OnClickUserProfile();
    void onCloseClick();

    // The other machine's player object, or null while it is not here.
    static Player* opponent();

protected:
    // The table's picture of the opponent opens the panel.
    void update() override;

private:
    bool hooked_ = false;
};

}  // namespace vantor
