#pragma once

#include <string>
#include <vector>

namespace vantor {

// Makes every picture of the game at start-up, so that the repository holds
// no image files: it fills in the pixels of the named sprites of
// SpriteRegistry that the game asks for (card faces and backs, backgrounds,
// avatars, suit pictures, icons, the panel, the wheel and its pointer). The
// pictures are drawn on all cores and the call returns when they are done;
// the sprites' pixels change during it, so nothing may draw them meanwhile,
// and no other thread may use SDL_ttf then.
class ArtworkGenerator {
public:
    // Every name the generator draws, in one list: "face/<set>/<suite>-<rank>"
    // for the six face sets, "back/0".."back/5", "background/0".."background/5",
    // "avatar/0".."avatar/7", "suit/1".."suit/4", "suit/auto", the four icons,
    // "ui/rounded_panel", "wheel/wheel", "wheel/pointer", the achievement
    // medals "achievement/<kind>" and the calendar's prizes
    // "reward/chips_1".."reward/chips_6" and "reward/chest".
    static std::vector<std::string> spriteNames();

    // Draws every picture of spriteNames() into its sprite.
    static void generateAll();
    // Draws only the given pictures (a face set when it is first shown, say);
    // returns how many it drew. An unknown name is logged and skipped, a name
    // given twice is drawn once.
    static int generate(const std::vector<std::string>& names);

    ArtworkGenerator() = delete;
};

}  // namespace vantor
