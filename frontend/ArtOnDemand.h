#pragma once

#include "engine/Sprite.h"
#include "frontend/SpriteTextures.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantor {

// Draws the generated artwork when it is first shown rather than all of it
// at start-up: the whole catalogue is six card-face sets, six backgrounds and
// more, over 50 MB of pixels and about 1.5 s of CPU, of which a game shows a
// small part. A missing card face brings its whole set (the rest of the
// deck follows within seconds), drawn in parallel batches. What it drew for
// a screen gone for a while (the menu's pictures during a long run of games
// at the table) is given back, and drawn again should the screen return.
class ArtOnDemand {
public:
    static constexpr std::size_t kBatch = 8;  // pictures drawn at once
    // Drawn frames a picture may lie unheld before its pixels go: as long
    // as the renderer keeps an unused texture (ten seconds of busy frames).
    // A quick look at the menu between two games keeps the deck's faces;
    // drawing the whole set again takes some 30 ms.
    static constexpr std::uint64_t kUnheldDraws = SpriteTextures::kIdleDraws;
    static constexpr std::uint64_t kCheckEvery = 60;  // drawn frames between looks

    ArtOnDemand();

    // Fills the sprites among `missing` that the artwork generator (or the
    // help slides' painter) knows and
    // has not drawn yet; the others are left as they are.
    void fill(const std::vector<SpritePtr>& missing);

    // Whether the sprite is one the generator has not drawn yet.
    bool wanted(const Sprite& sprite) const;

    // Ends a drawn frame. Pictures drawn here that nothing has held (no
    // scene shows or keeps them) for kUnheldDraws drawn frames lose their
    // pixels, and fill draws them again when they are next shown. Returns
    // how many went.
    std::size_t frameDrawn();

    std::size_t drawn() const { return drawn_.size(); }

private:
    std::set<std::string, std::less<>> known_;
    std::set<std::string, std::less<>> drawn_;
    std::uint64_t frames_ = 0;
    // Drawn pictures found unheld at the last look, and since which frame.
    std::map<std::string, std::uint64_t, std::less<>> unheldSince_;
};

}  // namespace vantor
