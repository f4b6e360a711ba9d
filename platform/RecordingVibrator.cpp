/*
 * Appends each requested duration to an in-memory list, then logs it.
 */
#include "platform/RecordingVibrator.h"

#include "engine/Log.h"

#include <string>

namespace vantor {

void RecordingVibrator::vibrate(int ms) {
    durations_.push_back(ms);
    Log::info("Vibrate " + std::to_string(ms) + " ms");
}

}  // namespace vantor
