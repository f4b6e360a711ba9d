#pragma once

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <vector>

namespace vantor {

class AudioSource;
class Image;

// The sound effects by number and their on/off switch. Lives on the scene
// object named "SoundManager"; callers find that object and call Play.
//   0 trick won, 1 trick lost, 2 match won, 3 match lost, 4 match drawn,
//   5 illegal-move warning, 6 card dealt, 7 card played, 8 a nudge.
class SoundManager : public Component {
public:
    static bool isSoundOn;  // as stored (GamePreferences::soundOn); set it through setSoundOn

    std::vector<AudioClipPtr> soundFiles;
    std::vector<SpritePtr> icons;  // [0] sound on, [1] sound off
    Ptr<Image> statusImage;        // the on/off button's image
    Ptr<AudioSource> audioSource;  // taken from this object when created

    // Plays effect index once at full volume, on top of anything playing,
    // while sound is on. An index outside soundFiles is logged and ignored.
    void Play(int index);
    // Switches sound on or off, stores it and shows it on the scene's button.
    static void setSoundOn(bool on);
    // The sound button: switches sound on or off and updates the icon.
    void changeStatus();
    // Shows the icon of the current state.
    void showIcon();

    // The SoundManager of the active object named "SoundManager", or null.
    static SoundManager* find();

protected:
    // Takes the stored switch.
    void awake() override;
};

}  // namespace vantor
