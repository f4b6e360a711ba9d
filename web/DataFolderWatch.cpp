/*
 * Folds the path, size and modification time of the folder's entries into one 64-bit number, so
 * that two looks compare as two integers and no file list is kept. The mixing depends on order, so
 * the same entries listed in another order count as a change.
 */
#include "web/DataFolderWatch.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

namespace vantor {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

std::uint64_t DataFolderWatch::fingerprint() const {
    std::uint64_t h = 1469598103934665603ULL;
    std::error_code ec;
    // A folder that can't be opened gives the bare starting value, just as an empty one does.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        const std::string path = it->path().string();
        if (::stat(path.c_str(), &st) != 0) continue;
        for (char c : path) h = mix(h, static_cast<unsigned char>(c));
        h = mix(h, static_cast<std::uint64_t>(st.st_size));
        h = mix(h, static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ULL +
                       static_cast<std::uint64_t>(st.st_mtim.tv_nsec));
    }
    return h;
}

bool DataFolderWatch::changed() {
    const std::uint64_t now = fingerprint();
    // Without looked_, the first call would compare against the initial 0 and report a change.
    const bool differs = looked_ && now != seen_;
    looked_ = true;
    seen_ = now;
    return differs;
}

}  // namespace vantor
