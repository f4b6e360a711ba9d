/*
 * Plays clips as SDL_mixer chunks, calling the mixer through the table of function pointers that
 * open() fetches. play() asks chunkFor() for the clip's chunk, which comes from the chunks_ cache
 * or from convert(), then picks a channel, sets its volume and starts it. The cache is keyed by
 * the clip's address and holds sound in the open device's format, so close() empties it before the
 * device goes. open() must succeed first: until then open_ is false, and playback, lookup and
 * counting do nothing.
 */
#include "frontend/audio/SdlAudioOutput.h"

#include "engine/Log.h"
#include "frontend/audio/MixerLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vantor {

namespace {
// Set by the first open that loads the library; every other call runs only
// while the output is open.
const MixerLibrary* g_mix = nullptr;
}  // namespace

SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::open() {
    if (open_) return true;
    std::string problem;
    g_mix = MixerLibrary::get(problem);
    if (!g_mix) {
        Log::warning("Sound: " + problem + ", playing without sound");
        return false;
    }
    // SDL counts audio starts, so this one is paired with one SDL_QuitSubSystem: below if the
    // mixer fails to open, otherwise in close().
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("Sound: no audio device, playing without sound (") + SDL_GetError() + ")");
        return false;
    }
    if (g_mix->openAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::warning(std::string("Sound: cannot open the audio device, playing without sound (") + Mix_GetError() +
                     ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_mix->allocateChannels(kMixChannels);
    // The device may have settled on another rate or layout; clips are
    // converted to whatever it really uses.
    Uint16 format = 0;
    g_mix->querySpec(&deviceFrequency_, &format, &deviceChannels_);
    deviceFormat_ = format;
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info(std::string("Sound: ") + (driver ? driver : "?") + ", " + std::to_string(deviceFrequency_) + " Hz, " +
              std::to_string(deviceChannels_) + " channels");
    return true;
}

void SdlAudioOutput::close() {
    if (!open_) return;
    // Channels are halted before the chunks go, and the chunks are freed while the mixer is still
    // open. open_ turns false at the end, so a second close() returns at once.
    g_mix->haltChannel(-1);
    freeChunks();
    g_mix->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioOutput::freeChunks() {
    for (auto& [clip, converted] : chunks_) g_mix->freeChunk(converted.chunk);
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
        // Sized before the read and cut to the bytes really read before the chunk takes the
        // pointer: the mixer plays straight from this buffer, so it must not move later.
        into.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, into.pcm.data(), static_cast<int>(into.pcm.size()));
        ok = got > 0;
        if (ok) into.pcm.resize(static_cast<std::size_t>(got));
    }
    SDL_FreeAudioStream(stream);
    if (ok) into.chunk = g_mix->quickLoadRaw(into.pcm.data(), static_cast<Uint32>(into.pcm.size()));
    // One test covers both failures: when the stream failed, quickLoadRaw was skipped and chunk is
    // still null.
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
        g_mix->freeChunk(known.chunk);
        chunks_.erase(it);
    }
    if (clip.sampleRate <= 0) {
        Log::warning("Sound: '" + clip.name + "' has no sample rate, not played");
        return nullptr;
    }
    // Converted in place inside the map: an unordered_map keeps its elements where they are when
    // it grows, so the buffer the chunk points at stays put. A failed entry is erased, so the next
    // play tries again.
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
    int channel = g_mix->groupAvailable(-1);
    if (channel < 0) channel = g_mix->groupOldest(-1);  // the newest sound matters more
    if (channel < 0) return;
    const float level = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as silent
    // A volume of 0.5 gives 0.5 × 128 = 64; 3.0 is first cut to 1 and gives 128.
    g_mix->volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    if (g_mix->playChannelTimed(channel, chunk, 0, -1) < 0)
        Log::warning("Sound: '" + clip.name + "' not played (" + Mix_GetError() + ")");
}

int SdlAudioOutput::playingCount() const { return open_ ? g_mix->playing(-1) : 0; }

}  // namespace vantor
