#pragma once

#include <optional>
#include <string_view>

namespace vantor {

enum class AnimationSpeed { Normal = 0, Fast = 1, Instant = 2 };

// The choices of the settings panel: how fast the match animates, how loud
// the sound effects play and whether sound and vibration are on. All are
// read from the running engine's settings store each time (a damaged value
// is logged and the default used), so a change applies at once.
//
// "Normal" keeps the match's own timings exactly; "Fast" plays every card
// flight and wait of the match in a third of the time; "Instant" skips them
// (each wait still ends a frame later, so the order of events stays the same).
class GamePreferences {
public:
    static constexpr const char* kAnimationSpeedKey = "AnimationSpeed";
    static constexpr const char* kSoundVolumeKey = "SoundVolume";  // per cent
    static constexpr int kDefaultVolume = 100;

    static AnimationSpeed animationSpeed();
    static void setAnimationSpeed(AnimationSpeed speed);
    // The seconds a flight or wait of the match lasts at the chosen speed.
    static float paced(float normalSeconds);

    static int soundVolume();  // 0 to 100
    static void setSoundVolume(int percent);

    // The sound effects' and the vibration's switches, kept between starts
    // (1 on, the default, 0 off).
    static constexpr const char* kSoundOnKey = "SoundOn";
    static constexpr const char* kVibrationOnKey = "VibrationOn";
    static bool soundOn();
    static void setSoundOn(bool on);
    static bool vibrationOn();
    static void setVibrationOn(bool on);

    // "Normal", "Fast", "Instant"; and back, ignoring case.
    static const char* nameOf(AnimationSpeed speed);
    static std::optional<AnimationSpeed> speedNamed(std::string_view name);
};

}  // namespace vantor
