#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantor {

// The menu's add-chips panel and the four ways to free coins it leads to.
// A panel that is not in the scene (null) simply opens nothing.
class ChipsManager : public Component {
public:
    Ptr<GameObject> addChipsCanvas;
    Ptr<GameObject> DailReward;  // 1: the daily reward calendar
    Ptr<GameObject> Spinner;     // 2: the fortune wheel
    Ptr<GameObject> Achievement; // 3: the achievement board
    Ptr<GameObject> DailyQuset;  // 4: the daily quests

    void onClickAdd();
    // Opens panel i (1..4; any other value opens nothing), then closes the
    // add-chips panel.
    void onClickBtn(int i);
    void onClose();

protected:
    // Today's quests are settled as the menu opens: what the player does
    // from then on counts towards them, panel opened or not.
    void start() override;
};

}  // namespace vantor
