#include "frontend/ArtOnDemand.h"

#include "engine/SpriteRegistry.h"
#include "frontend/art/ArtworkGenerator.h"
#include "frontend/slides/SlideArt.h"

#include <malloc.h>

#include <iterator>
#include <string_view>

namespace vantor {

namespace {
// "face/3/2-11" belongs to the set "face/3/"; other names stand alone.
std::string_view familyOf(std::string_view name) {
    if (name.rfind("face/", 0) != 0) return {};
    const auto slash = name.find('/', 5);
    return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
}
}  // namespace

ArtOnDemand::ArtOnDemand() {
    for (std::string& name : ArtworkGenerator::spriteNames()) known_.insert(std::move(name));
    for (std::string& name : SlideArt::spriteNames()) known_.insert(std::move(name));
}

bool ArtOnDemand::wanted(const Sprite& sprite) const {
    return sprite.pixels.empty() && known_.count(sprite.name) && !drawn_.count(sprite.name);
}

void ArtOnDemand::fill(const std::vector<SpritePtr>& missing) {
    std::set<std::string, std::less<>> names;
    for (const SpritePtr& sprite : missing) {
        if (!sprite || !wanted(*sprite)) continue;
        const std::string_view family = familyOf(sprite->name);
        if (family.empty()) {
            names.insert(sprite->name);
            continue;
        }
        for (auto it = known_.lower_bound(family); it != known_.end() && it->rfind(family, 0) == 0; ++it)
            if (!drawn_.count(*it)) names.insert(*it);
    }
    if (names.empty()) return;
    // In batches: each drawing thread holds a working canvas several times
    // the picture's size, and a whole face set at once on every core would
    // add that up to the game's peak memory.
    std::vector<std::string> batch;
    std::vector<std::string> slides;  // the help slides have a painter of their own
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it->rfind("slide/", 0) == 0)
            slides.push_back(*it);
        else
            batch.push_back(*it);
        if (batch.size() == kBatch || (std::next(it) == names.end() && !batch.empty())) {
            ArtworkGenerator::generate(batch);
            batch.clear();
        }
    }
    if (!slides.empty()) SlideArt::generate(slides);
    drawn_.insert(names.begin(), names.end());
    // Drawing leaves megabytes of freed working canvases in the worker
    // threads' heaps; give them back rather than carry them all game.
    malloc_trim(0);
}

std::size_t ArtOnDemand::frameDrawn() {
    if (++frames_ % kCheckEvery != 0) return 0;
    std::map<std::string, std::uint64_t, std::less<>> stillUnheld;
    std::size_t dropped = 0;
    for (const SpritePtr& sprite : SpriteRegistry::unheld()) {
        if (!drawn_.count(sprite->name)) continue;  // not drawn here, or not yet
        const auto it = unheldSince_.find(sprite->name);
        const std::uint64_t since = it == unheldSince_.end() ? frames_ : it->second;
        if (frames_ - since < kUnheldDraws) {
            stillUnheld.emplace(sprite->name, since);
            continue;
        }
        std::vector<std::uint8_t>().swap(sprite->pixels);
        drawn_.erase(sprite->name);
        ++dropped;
    }
    // A picture held again in between starts over.
    unheldSince_ = std::move(stillUnheld);
    if (dropped > 0) malloc_trim(0);
    return dropped;
}

}  // namespace vantor
