#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "services/GamePreferences.h"

#include <array>

namespace vantor {

class Image;
class Slider;
class Text;

// The part of the settings panel with our own two choices: three buttons
// for the animation speed (the chosen one stands out) and a slider for the
// sound volume in steps of five per cent. Both show what is stored when the
// panel wakes and store a change at once (GamePreferences).
class PreferencesPanel : public Component {
public:
    static constexpr int kVolumeStep = 5;  // per cent a slider step

    // Normal, Fast, Instant, in that order.
    std::array<Ptr<Image>, 3> speedFaces;
    Ptr<Slider> volume;
    Ptr<Text> volumeText;

    void chooseSpeed(AnimationSpeed speed);
    void showChoices();

protected:
    void awake() override;
};

}  // namespace vantor
