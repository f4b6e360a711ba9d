/*
 * Mirrors the sound and vibration services in two switches and slides the panel. A tapped switch
 * writes to its service, and update() reads the services back each frame, so the services hold the
 * state. TogglePanel() only sets the animator's bool; the listener added in awake() turns its
 * change into a slide.
 */
#include "shell/Setting.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Toggle.h"
#include "engine/Transform.h"
#include "motion/MoveObject.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

#include <string>

namespace vantor {

void Setting::awake() {
    Ptr<Setting> self(this);
    // The switches show the state the game is in, without switching anything.
    if (toggleAudio) {
        toggleAudio->setIsOnWithoutNotify(SoundManager::isSoundOn);
        toggleAudio->onValueChanged.addListener([self](bool) {
            if (self) self->AudioOnOff();
        });
    }
    if (toggleVibration) {
        toggleVibration->setIsOnWithoutNotify(VibrationManager::isVibratOn);
        toggleVibration->onValueChanged.addListener([self](bool) {
            if (self) self->VibrationOnOff();
        });
    }
    if (animator) {
        animator->onParameterChanged.addListener([self](const std::string& name, bool value) {
            if (self && name == SlideIn) self->startSlide(value);
        });
    } else {
        Log::warning("Setting on '" + gameObject().name() + "': no animator, the panel cannot slide");
    }
    if (panel) {
        panel->transform().localPosition = outPosition;
        panel->setActive(false);
    }
    if (shade) shade->setActive(false);
    update();
}

void Setting::update() {
    const auto follow = [](const Ptr<Toggle>& toggle, const Ptr<Image>& offMark, bool on) {
        if (!toggle) return;
        // Corrected without a notice, or the listener from awake() would write the value straight
        // back to the service.
        if (toggle->isOn() != on) toggle->setIsOnWithoutNotify(on);
        if (offMark) offMark->setVisible(!on);
    };
    follow(toggleAudio, audioOffMark, SoundManager::isSoundOn);
    follow(toggleVibration, vibrationOffMark, VibrationManager::isVibratOn);
}

void Setting::TogglePanel(bool IN) {
    if (animator) animator->setBool(SlideIn, IN);
}

bool Setting::isIn() const { return animator && animator->getBool(SlideIn); }

void Setting::VibrationOnOff() {
    if (toggleVibration) VibrationManager::setVibrationOn(toggleVibration->isOn());
}

void Setting::AudioOnOff() {
    if (toggleAudio) SoundManager::setSoundOn(toggleAudio->isOn());
}

// Stopping the earlier routine matters because two at once would pull the same position towards
// opposite ends.
void Setting::startSlide(bool in) {
    // A new slide takes over from wherever the last one had got to.
    if (sliding_) stopRoutine(sliding_);
    sliding_ = startRoutine(slide(in));
}

Routine Setting::slide(bool in) {
    if (!panel) co_return;
    if (shade) shade->setActive(in);
    Transform& moved = panel->transform();
    if (in) panel->setActive(true);
    const Vector3 from = moved.localPosition;
    const Vector3 to = in ? inPosition : outPosition;
    float elapsed = 0;
    // With 0.3 s and frames of 0.125 s the fractions are 0, 0.42 and 0.83, then 0.375 ends the
    // loop and the exact end is set below. A slideSeconds of 0 skips the loop, and with it the
    // division.
    while (elapsed < slideSeconds) {
        moved.localPosition = Vector3::lerp(from, to, MoveObject::smoothstep(elapsed / slideSeconds));
        co_await NextFrame();
        // The panel may have gone during the wait, and moved would then refer to a destroyed
        // transform.
        if (!panel) co_return;
        elapsed += Engine::current().time().unscaledDeltaTime();
    }
    moved.localPosition = to;
    if (!in) panel->setActive(false);
}

}  // namespace vantor
