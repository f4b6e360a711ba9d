#include "services/GamePreferences.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vantor {

namespace {

SettingsStore* store() {
    Engine* engine = Engine::currentOrNull();
    return engine ? &engine->settings() : nullptr;
}

}  // namespace

AnimationSpeed GamePreferences::animationSpeed() {
    const SettingsStore* s = store();
    if (!s) return AnimationSpeed::Normal;
    return static_cast<AnimationSpeed>(s->readInt(kAnimationSpeedKey, 0, 2, 0));
}

void GamePreferences::setAnimationSpeed(AnimationSpeed speed) {
    if (SettingsStore* s = store()) s->setInt(kAnimationSpeedKey, static_cast<int>(speed));
}

float GamePreferences::paced(float normalSeconds) {
    switch (animationSpeed()) {
        case AnimationSpeed::Normal: return normalSeconds;
        case AnimationSpeed::Fast: return normalSeconds / 3;
        case AnimationSpeed::Instant: return 0;
    }
    return normalSeconds;
}

int GamePreferences::soundVolume() {
    const SettingsStore* s = store();
    return s ? s->readInt(kSoundVolumeKey, 0, 100, kDefaultVolume) : kDefaultVolume;
}

void GamePreferences::setSoundVolume(int percent) {
    if (SettingsStore* s = store()) s->setInt(kSoundVolumeKey, std::clamp(percent, 0, 100));
}

const char* GamePreferences::nameOf(AnimationSpeed speed) {
    switch (speed) {
        case AnimationSpeed::Normal: return "Normal";
        case AnimationSpeed::Fast: return "Fast";
        case AnimationSpeed::Instant: return "Instant";
    }
    return "Normal";
}

std::optional<AnimationSpeed> GamePreferences::speedNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (AnimationSpeed s : {AnimationSpeed::Normal, AnimationSpeed::Fast, AnimationSpeed::Instant}) {
        std::string n = nameOf(s);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
        if (n == lower) return s;
    }
    return std::nullopt;
}

}  // namespace vantor
