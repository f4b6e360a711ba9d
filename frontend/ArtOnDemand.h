#pragma once

#include "engine/Sprite.h"

#include <set>
#include <string>
#include <vector>

namespace vantor {

// Draws the generated artwork when it is first shown rather than all of it
// at start-up: the whole catalogue is six card-face sets, six backgrounds and
// more, over 50 MB of pixels and about 1.5 s of CPU, of which a game shows a
// small part. A missing card face brings its whole set (the rest of the
// deck follows within seconds), drawn in parallel batches.
class ArtOnDemand {
public:
    static constexpr std::size_t kBatch = 8;  // pictures drawn at once

    ArtOnDemand();

    // Fills the sprites among `missing` that the artwork generator (or the
    // help slides' painter) knows and
    // has not drawn yet; the others are left as they are.
    void fill(const std::vector<SpritePtr>& missing);

    // Whether the sprite is one the generator has not drawn yet.
    bool wanted(const Sprite& sprite) const;

    std::size_t drawn() const { return drawn_.size(); }

private:
    std::set<std::string, std::less<>> known_;
    std::set<std::string, std::less<>> drawn_;
};

}  // namespace vantor
