#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <string>

namespace vantor {

// The coin check made before a match: in the menu a player short of coins
// gets the notice panel; anywhere else he is sent back to the menu.
class Text;

class NotificationManager : public Component {
public:
    Ptr<GameObject> notice;  // "not enough coins"
    // Optional: on the notice, when the next free coins come (the wheel and
    // the daily gift), shown while the balance is below the smallest bet.
    Ptr<Text> nextFreeCoinsText;
    static constexpr int kSmallestBet = 500;

    // Whether the stored balance covers `coin`.
    bool HasCoin(int coin);
    void CloseNotice();
    // The notice's way to free coins.
    void GetCoin();
    // The notice's video button: a rewarded video for 1000 coins.
    void WatchVideoForCoins();
    // "Free spin ready now, daily gift tomorrow": where the next free coins
    // come from, as the menu knows it now.
    static std::string nextFreeCoins();

protected:
    // The notice closes by itself once the balance covers the bet it was
    // shown for (a video or a gift has paid).
    void update() override;

private:
    void showNextFreeCoins(int balance);
    int askedCoin_ = 0;
};

}  // namespace vantor
