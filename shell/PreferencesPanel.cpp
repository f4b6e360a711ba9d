/*
 * Ties the speed buttons and the volume slider to GamePreferences, which holds the values; the
 * panel keeps no copy of them. A speed choice or a slider move stores the preference first and
 * then calls showChoices, which reads it back and refreshes buttons, slider and percentage
 * together.
 */
#include "shell/PreferencesPanel.h"

#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"

#include <string>

namespace vantor {

namespace {

constexpr Color kChosen = Color(0.85f, 0.62f, 0.16f, 1);
constexpr Color kOther = Color(0.16f, 0.3f, 0.52f, 1);

}  // namespace

void PreferencesPanel::awake() {
    if (Slider* s = volume.get()) {
        s->setMinValue(0);
        // The slider counts steps, not per cent: it runs from 0 to 100 / 5 = 20, and position 13
        // stores 65.
        s->setMaxValue(100 / kVolumeStep);
        s->setWholeNumbers(true);
        Ptr<PreferencesPanel> self(this);
        s->onValueChanged.addListener([self](float steps) {
            if (!self) return;
            GamePreferences::setSoundVolume(static_cast<int>(steps) * kVolumeStep);
            self->showChoices();
        });
    }
    showChoices();
}

void PreferencesPanel::chooseSpeed(AnimationSpeed speed) {
    GamePreferences::setAnimationSpeed(speed);
    showChoices();
}

void PreferencesPanel::showChoices() {
    const int chosen = static_cast<int>(GamePreferences::animationSpeed());
    for (int i = 0; i < 3; ++i)
        if (Image* face = speedFaces[static_cast<std::size_t>(i)].get()) face->color = i == chosen ? kChosen : kOther;
    // The text shows the exact stored value, the slider a rounded one: 63 gives (63 + 2) / 5 = 13,
    // the place of 65%. Setting it without notice keeps the listener from storing that 65 over the
    // 63.
    const int percent = GamePreferences::soundVolume();
    // A stored volume between two steps shows on the nearer one.
    if (Slider* s = volume.get()) s->setValueWithoutNotify(static_cast<float>((percent + kVolumeStep / 2) / kVolumeStep));
    if (Text* t = volumeText.get()) t->text = std::to_string(percent) + "%";
}

}  // namespace vantor
