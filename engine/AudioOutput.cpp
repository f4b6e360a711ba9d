/*
 * Holds the process-wide choice of output: the installed one if there is one, otherwise a
 * recording output whose clearing is registered with StaticRegistry.
 */
#include "engine/AudioOutput.h"

#include "engine/RecordingAudioOutput.h"
#include "engine/StaticRegistry.h"

namespace vantor {

namespace {
std::shared_ptr<AudioOutput>& installed() {
    static std::shared_ptr<AudioOutput> output;
    return output;
}

const bool g_resetRegistered = StaticRegistry::add([] { AudioOutput::defaultOutput().clear(); });
}  // namespace

AudioOutput::~AudioOutput() = default;

RecordingAudioOutput& AudioOutput::defaultOutput() {
    static RecordingAudioOutput output;
    return output;
}

AudioOutput& AudioOutput::current() {
    if (auto& out = installed()) return *out;
    return defaultOutput();
}

std::shared_ptr<AudioOutput> AudioOutput::install(std::shared_ptr<AudioOutput> output) {
    // The old output is moved out before the slot is overwritten, so its ownership passes to the
    // caller.
    std::shared_ptr<AudioOutput> previous = std::move(installed());
    installed() = std::move(output);
    return previous;
}

}  // namespace vantor
