#include "frontend/audio/SdlAudioOutput.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vantor {

SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("Sound: no audio device, playing without sound (") + SDL_GetError() + ")");
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::warning(std::string("Sound: cannot open the audio device, playing without sound (") + Mix_GetError() +
                     ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    // The device may have settled on another rate or layout; clips are
    // converted to whatever it really uses.
    Uint16 format = 0;
    Mix_QuerySpec(&deviceFrequency_, &format, &deviceChannels_);
    deviceFormat_ = format;
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info(std::string("Sound: ") + (driver ? driver : "?") + ", " + std::to_string(deviceFrequency_) + " Hz, " +
              std::to_string(deviceChannels_) + " channels");
    return true;
}

void SdlAudioOutput::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    freeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioOutput::freeChunks() {
    for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
}

bool SdlAudioOutput::convert(const AudioClip& clip, Converted& into) const {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate, deviceFormat_,
                                                 static_cast<Uint8>(deviceChannels_), deviceFrequency_);
    if (!stream) {
        Log::warning("Sound: cannot convert '" + clip.name + "' for the device (" + SDL_GetError() + ")");
        return false;
    }
    const int bytes = static_cast<int>(clip.samples.size() * sizeof(float));
    bool ok = SDL_AudioStreamPut(stream, clip.samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        into.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, into.pcm.data(), static_cast<int>(into.pcm.size()));
        ok = got > 0;
        if (ok) into.pcm.resize(static_cast<std::size_t>(got));
    }
    SDL_FreeAudioStream(stream);
    if (ok) into.chunk = Mix_QuickLoad_RAW(into.pcm.data(), static_cast<Uint32>(into.pcm.size()));
    if (!into.chunk) {
        Log::warning("Sound: cannot convert '" + clip.name + "' for the device (" + SDL_GetError() + ")");
        return false;
    }
    into.source = clip.samples.data();
    into.sourceSize = clip.samples.size();
    return true;
}

Mix_Chunk* SdlAudioOutput::chunkFor(const AudioClip& clip) {
    if (!open_ || clip.samples.empty()) return nullptr;
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) {
        const Converted& known = it->second;
        if (known.source == clip.samples.data() && known.sourceSize == clip.samples.size()) return known.chunk;
        // The clip was made again since: drop the old sound (this also stops it).
        Mix_FreeChunk(known.chunk);
        chunks_.erase(it);
    }
    if (clip.sampleRate <= 0) {
        Log::warning("Sound: '" + clip.name + "' has no sample rate, not played");
        return nullptr;
    }
    Converted& entry = chunks_[&clip];
    if (!convert(clip, entry)) {
        chunks_.erase(&clip);
        return nullptr;
    }
    return entry.chunk;
}

void SdlAudioOutput::play(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);  // the newest sound matters more
    if (channel < 0) return;
    const float level = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as silent
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::warning("Sound: '" + clip.name + "' not played (" + Mix_GetError() + ")");
}

int SdlAudioOutput::playingCount() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace vantor
