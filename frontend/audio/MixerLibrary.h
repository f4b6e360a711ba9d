#pragma once

#include <SDL_mixer.h>

#include <string>

namespace vantor {

// SDL_mixer, opened when the sound device is first opened (after the first
// frame) rather than when the program starts: the distribution's build
// brings a chain of decoder and synthesizer libraries the game never uses,
// since every sound is synthesized, and loading them only delays the window.
class MixerLibrary {
public:
    // The loaded library, or null (with the reason in problem). Opened once
    // per process; later calls give the same answer.
    static const MixerLibrary* get(std::string& problem);

    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int count) = nullptr;
    int (*querySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*haltChannel)(int channel) = nullptr;
    Mix_Chunk* (*quickLoadRaw)(Uint8* memory, Uint32 length) = nullptr;
    void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*groupAvailable)(int tag) = nullptr;
    int (*groupOldest)(int tag) = nullptr;
    int (*volume)(int channel, int volume) = nullptr;
    int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*playing)(int channel) = nullptr;

private:
    MixerLibrary() = default;
    bool load(std::string& problem);
};

}  // namespace vantor
