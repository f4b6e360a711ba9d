#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <string>

namespace vantor {

class Text;

// The coin check made before a match: a player short of coins gets the
// notice panel (the menu's, the score card's), which says what he has
// against the bet and offers the video and the next free coins; in a scene
// without a notice he is sent back to the menu.

class NotificationManager : public Component {
public:
    Ptr<GameObject> notice;  // "not enough coins"
    // Optional: on the notice, the balance against the bet asked for.
    Ptr<Text> reasonText;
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
    // "Free spin: ready now   Daily gift: tomorrow": where the next free
    // coins come from, as the game knows it now (the gift only where the
    // calendar is in the scene).
    static std::string nextFreeCoins();
    // "You have 300 coins; the bet is 500."
    static std::string reason(int balance, int coin);

protected:
    // The notice closes by itself once the balance covers the bet it was
    // shown for (a video or a gift has paid).
    void update() override;

private:
    void showNextFreeCoins(int balance);
    int askedCoin_ = 0;
};

}  // namespace vantor
