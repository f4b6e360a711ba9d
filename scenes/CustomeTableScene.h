#pragma once

namespace vantor {

class Scene;

// The scene "CustomeTable", the table choice, on a 1280 x 720 canvas: the
// bet in large figures in the middle of a panel, a row of step buttons under
// it, the slider (fitted to the balance by the manager), the shortfall row
// while the bet cannot be played, and the two play buttons below it.
//
// Object names, for tests and tools:
//   "CustomeTableManager"        the screen's CustomeTableManager
//   "CoinText"                   the bet (coinText)
//   "Minus1000", "Minus100", "Plus100", "Plus1000"
//                                steps with the toast when out of reach (IncrDecrChip)
//   "Minus10", "Plus10"          fine steps without a message (IncrORDecr)
//   "BetSlider"                  the slider, with "Fill" and "Handle"
//   "SliderMin", "SliderMax"     the slider's two ends
//   "BalanceText"                the balance, top right
//   "ShortfallRow"               why the bet can't be played ("ShortfallText")
//                                and "ShortfallVideoButton"
//   "ResetButton"                back to 500
//   "PlayComputerButton"         play vs computer (play1, OnClickPlay(0))
//   "PlayTwoDevicesButton"       play on two devices (play2, OnClickPlay(1))
//   "BackButton"                 back to the menu
//   "Background" (tagged so), "SoundManager", "SceneController" (the loader)
class CustomeTableScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
