#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace vantor {

class Animator;
class Image;
class Toggle;

// The settings panel: it slides in and out when the animator's "slideIn"
// flips, and its two switches turn the sound effects and the vibration on
// and off, as the menu's corner buttons do; both are kept between starts.
class Setting : public Component {
public:
    Ptr<Animator> animator;
    static constexpr const char* SlideIn = "slideIn";
    Ptr<Toggle> toggleVibration;
    Ptr<Toggle> toggleAudio;
    // Optional: the "off" pictures of the two switches, shown while off.
    Ptr<Image> audioOffMark;
    Ptr<Image> vibrationOffMark;
    // Optional: the shade over the menu, shown with the panel, so nothing
    // under the panel takes a tap while it is in.
    Ptr<GameObject> shade;

    // The sliding panel and its two resting places (local positions). It is
    // inactive while out, so nothing of it is drawn or clicked off screen.
    Ptr<GameObject> panel;
    Vector3 inPosition;
    Vector3 outPosition;
    float slideSeconds = 0.3f;  // real time: the slide is not paused with the game

    // Slides the panel in (true) or out (false).
    void TogglePanel(bool IN);
    // The vibration switch takes (and stores) the state of toggleVibration.
    void VibrationOnOff();
    // The sound switch takes (and stores) the state of toggleAudio.
    void AudioOnOff();

    // Whether the panel is in, or on its way in.
    bool isIn() const;

protected:
    void awake() override;
    // The switches follow the state set anywhere else (the menu's corner
    // buttons), and their off pictures follow the switches.
    void update() override;

private:
    void startSlide(bool in);
    Routine slide(bool in);

    RoutineHandle sliding_;
};

}  // namespace vantor
