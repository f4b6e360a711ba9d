/*
 * Chooses the vibrator callers get: the installed one, or a shared recording default. Only the
 * default's record is cleared through StaticRegistry; the installed pointer is left alone.
 */
#include "platform/Vibrator.h"

#include "engine/StaticRegistry.h"
#include "platform/RecordingVibrator.h"

namespace vantor {

namespace {
std::shared_ptr<Vibrator>& installed() {
    static std::shared_ptr<Vibrator> vibrator;
    return vibrator;
}

const bool g_resetRegistered = StaticRegistry::add([] { Vibrator::defaultVibrator().clear(); });
}  // namespace

Vibrator::~Vibrator() = default;

RecordingVibrator& Vibrator::defaultVibrator() {
    static RecordingVibrator vibrator;
    return vibrator;
}

Vibrator& Vibrator::current() {
    if (auto& v = installed()) return *v;
    return defaultVibrator();
}

std::shared_ptr<Vibrator> Vibrator::install(std::shared_ptr<Vibrator> vibrator) {
    // Moving out empties the slot, so the caller takes over the old reference.
    std::shared_ptr<Vibrator> previous = std::move(installed());
    installed() = std::move(vibrator);
    return previous;
}

}  // namespace vantor
