#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantor {

// The coin check made before a match: in the menu a player short of coins
// gets the notice panel; anywhere else he is sent back to the menu.
class NotificationManager : public Component {
public:
    Ptr<GameObject> notice;  // "not enough coins"

    // Whether the stored balance covers `coin`.
    bool HasCoin(int coin);
    void CloseNotice();
    // The notice's way to free coins.
    void GetCoin();
};

}  // namespace vantor
