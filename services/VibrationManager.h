#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <vector>

namespace vantor {

// The vibration on/off switch that every caller obeys.
class VibrationManager : public Component {
public:
    static bool isVibratOn;  // as stored (GamePreferences::vibrationOn); set it through setVibrationOn

    std::vector<SpritePtr> VibSprite;  // [0] shown while off, [1] while on
    Ptr<GameObject> VibIcon;           // the toggle button's object, with an Image

    // Switches vibration on or off, stores it and shows it on the scene's button.
    static void setVibrationOn(bool on);
    // The vibration button: switches vibration on or off and updates the icon.
    void OnCliclVibrate();

    // Vibrates the device for ms milliseconds when vibration is on. A failing
    // vibrator is logged; the game goes on.
    static void vibrate(int ms);

    // The VibrationManager of the active object named "VibrationManager", or null.
    static VibrationManager* find();

protected:
    // Takes the stored switch.
    void awake() override;

private:
    void showIcon();
};

}  // namespace vantor
