#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/BetRange.h"

#include <cstdint>
#include <string>

namespace vantor {

class Button;
class Slider;
class Text;

// The table choice: the player picks his bet with step buttons and a slider,
// then one of the two kinds of game. A bet is playable when it is at least
// 500 and within the balance; the coin text is red and both play buttons
// are off exactly while the bet shown is not, and then the screen says why
// and offers the rewarded video and the next free coins. The slider spans
// only what the balance allows (BetRange), so a drag is never refused; below
// the smallest bet it is off. A refused step keeps the bet shown, with a
// toast that says why.
class CustomeTableManager : public Component {
public:
    static constexpr std::int32_t kMinBet = BetRange::kMinBet;
    static constexpr std::int32_t kMaxBet = BetRange::kMaxBet;

    std::int32_t coin = 500;  // the bet being chosen
    Ptr<Text> coinText;
    Ptr<Button> play1;  // against the computer
    Ptr<Button> play2;  // on two devices
    Ptr<Slider> slider;
    // Optional: the balance, the slider's two ends, and the row shown while
    // the bet cannot be played (its text says why and when free coins come).
    Ptr<Text> balanceText;
    Ptr<Text> sliderMinText;
    Ptr<Text> sliderMaxText;
    Ptr<GameObject> shortfall;
    Ptr<Text> shortfallText;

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
    // The shortfall row's button: a rewarded video for coins.
    void WatchVideoForCoins();

    // What the slider offers now.
    const BetRange& range() const { return range_; }
    // Why the bet shown cannot be played; empty while it can.
    std::string shortfallReason() const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    static bool isPlayable(std::int64_t bet);
    void setPlayableLook(bool playable);
    void moveSlider();
    // Fits the slider to the balance when the balance has changed.
    void fitSlider();
    void showShortfall();
    static void load(const std::string& scene);

    BetRange range_;
    std::int64_t fittedBalance_ = -1;
    bool fitting_ = false;
};

}  // namespace vantor
