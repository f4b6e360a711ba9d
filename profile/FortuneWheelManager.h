#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "profile/WheelPrizeTable.h"

#include <array>
#include <cstdint>

namespace vantor {

class Button;
class Text;

// The daily fortune wheel: one free spin per day of the month, a drawn
// sector, a four-second eased turn that stops on it, the prize paid in coins
// and counted up on screen. A rewarded video can grant one more spin.
//
// The component belongs on an object that stays active while the scene
// lives (the wheel panel itself is SpinnerCanvas, shown and hidden), so a
// spin left running behind a closed panel still stops and pays.
class FortuneWheelManager : public Component {
public:
    // Settings key of the day of the month of the last spin (0: never spun).
    static constexpr const char* LastDaySpin = "LastDaySpinn";
    static constexpr float kSpinSeconds = 4;
    static constexpr float kCountUpSeconds = 0.5f;
    static constexpr int kSpinCounterId = 101;

    static Ptr<FortuneWheelManager> instance;  // the wheel of the current scene
    static bool isSpinAvailable;               // true at application start

    Ptr<GameObject> SpinnerCanvas;  // the wheel panel
    Ptr<Button> TurnButton;         // interactable exactly while a spin may start
    Ptr<GameObject> Circle;         // the wheel picture, turned about z
    Ptr<Text> RewardedCoinText;     // the coins won, counted up
    // The offer of a video for one more spin; optional. Shown only while the
    // day's spin is used and no spin is running.
    Ptr<GameObject> SpinVideoOffer;

    bool isStarted = false;
    std::array<float, WheelPrizeTable::kSectors> sectorsAngles{};
    float finalAngle = 0;
    float startAngle = 0;
    float currentLerpRotationTime = 0;
    std::int32_t PreviousCoinsAmount = 0;
    std::int32_t CurrentCoinsAmount = 0;

    // The spin button: draws a sector and starts the turn. Refused, with a
    // warning, while a spin runs or when no spin is available.
    void TurnWheel();
    // Shows or hides the panel; the coin label starts again from "0".
    void ShowWheel(bool state);
    // One more spin, after a rewarded video: "LastDaySpinn" is left as it
    // is until that spin is made. Granted during a spin, the button comes
    // back when the spin has stopped.
    void AvailSpin();
    // Whether today's spin is still to be made, from the stored day.
    void CheckDate();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void GiveAwardByAngle();
    void RewardCoins(std::int32_t awardCoins);
    Routine UpdateCoinsAmount();

    // The button and the video offer follow isSpinAvailable and isStarted.
    void refreshControls();
    void showCoins(std::int64_t amount);

    static const bool resetRegistered;
};

}  // namespace vantor
