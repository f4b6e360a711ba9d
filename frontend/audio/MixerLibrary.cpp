/*
 * Loads SDL2_mixer at run time and hands out one shared table of its functions. The first call to
 * get does the loading, and concurrent callers wait for it. Its outcome is final: a failure is not
 * retried, and later callers receive the same text.
 */
#include "frontend/audio/MixerLibrary.h"

#include "engine/SharedLibrary.h"

#include <mutex>

namespace vantor {

const MixerLibrary* MixerLibrary::get(std::string& problem) {
    static std::once_flag once;
    static MixerLibrary* library = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        auto* candidate = new MixerLibrary();
        if (candidate->load(failure))
            library = candidate;  // kept for the life of the process, like the library itself
        else
            delete candidate;
    });
    // problem is left untouched on success.
    if (!library) problem = failure;
    return library;
}

bool MixerLibrary::load(std::string& problem) {
    SharedLibrary lib;
    if (!lib.open("libSDL2_mixer-2.0.so.0", problem)) return false;
    // The chain stops at the first function that cannot be bound. Earlier pointers are set by
    // then, so get discards the whole object instead of sharing a partly filled table.
    return lib.bind("Mix_OpenAudio", openAudio, problem) && lib.bind("Mix_CloseAudio", closeAudio, problem) &&
           lib.bind("Mix_AllocateChannels", allocateChannels, problem) &&
           lib.bind("Mix_QuerySpec", querySpec, problem) && lib.bind("Mix_HaltChannel", haltChannel, problem) &&
           lib.bind("Mix_QuickLoad_RAW", quickLoadRaw, problem) && lib.bind("Mix_FreeChunk", freeChunk, problem) &&
           lib.bind("Mix_GroupAvailable", groupAvailable, problem) &&
           lib.bind("Mix_GroupOldest", groupOldest, problem) && lib.bind("Mix_Volume", volume, problem) &&
           lib.bind("Mix_PlayChannelTimed", playChannelTimed, problem) && lib.bind("Mix_Playing", playing, problem);
}

}  // namespace vantor
