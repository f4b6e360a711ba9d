// In the page SDL_mixer is linked in (a browser cannot open shared
// libraries), so its functions are simply taken as they are.

#include "frontend/audio/MixerLibrary.h"

namespace vantor {

const MixerLibrary* MixerLibrary::get(std::string& problem) {
    static MixerLibrary library;
    static const bool loaded = library.load(problem);
    return loaded ? &library : nullptr;
}

bool MixerLibrary::load(std::string&) {
    openAudio = Mix_OpenAudio;
    closeAudio = Mix_CloseAudio;
    allocateChannels = Mix_AllocateChannels;
    querySpec = Mix_QuerySpec;
    haltChannel = Mix_HaltChannel;
    quickLoadRaw = Mix_QuickLoad_RAW;
    freeChunk = Mix_FreeChunk;
    groupAvailable = Mix_GroupAvailable;
    groupOldest = Mix_GroupOldest;
    volume = Mix_Volume;
    playChannelTimed = Mix_PlayChannelTimed;
    playing = Mix_Playing;
    return true;
}

}  // namespace vantor
