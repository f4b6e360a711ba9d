#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>
#include <string>

namespace vantor {

class Button;
class Slider;
class Text;

// The table choice: the player picks his bet with step buttons and a slider,
// then one of the two kinds of game. A bet is playable when it is at least
// 500 and within the balance; the coin text is red and both play buttons
// are off exactly while the bet shown is not. A refused step or slide keeps
// the bet shown, with the toast.
class CustomeTableManager : public Component {
public:
    static constexpr std::int32_t kMinBet = 500;
    static constexpr std::int32_t kMaxBet = 50000;
    static constexpr std::int32_t kSliderStep = 100;  // a slider value v stands for v x 100 coins

    std::int32_t coin = 500;  // the bet being chosen
    Ptr<Text> coinText;
    Ptr<Button> play1;  // against the computer
    Ptr<Button> play2;  // on two devices
    Ptr<Slider> slider;

    // A step button with the toast when the result is out of reach: the bet
    // stays as it was.
    void IncrDecrChip(int value);
    // A step button without a message; may leave the bet above the balance.
    void IncrORDecr(int value);
    // The slider's value-changed event.
    void OnSliderValueChnage();
    void Reset();
    // 0: against the computer, 1: on two devices; the match checks the coins.
    void OnClickPlay(int i);
    // Back to the menu (button and back key).
    void onClickBack();
    void Display();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    static bool isPlayable(std::int64_t bet);
    void setPlayableLook(bool playable);
    void moveSlider();
    static void load(const std::string& scene);
    static void showAmountToast();
};

}  // namespace vantor
