#pragma once

#include <string>
#include <vector>

namespace vantor {

// Draws the pictures of the slide show at start-up, as the artwork generator
// draws the rest: it fills in the pixels of the named sprites of
// SpriteRegistry that SlideDeck lists ("slide/howto/<i>", "slide/about/<i>"),
// each SlideDeck::kWidth x kHeight. The slides are drawn on all cores; call
// it before the renderer first reads them.
class SlideArt {
public:
    static std::vector<std::string> spriteNames();

    static void generateAll();
    // Draws only the given slides; returns how many of the names it knows (an
    // unknown name is logged and skipped).
    static int generate(const std::vector<std::string>& names);

    SlideArt() = delete;
};

}  // namespace vantor
