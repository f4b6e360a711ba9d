#pragma once

#include "frontend/FontLocator.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

namespace vantor {

// The faces the menus and the table's texts are written with (DejaVu, from
// fonts-dejavu-core where the system has it), found by the FontLocator. One
// open font per face; the size is set per use, since rendered texts are
// cached anyway.
class FontLibrary {
public:
    static constexpr const char* kPackage = FontLocator::kPackage;
    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";

    // Opens the regular and the bold face, and looks up every face the
    // artwork draws with too, so that what is missing is known (and can be
    // told) before the first frame. On failure (no font with the game's
    // letters at all) returns null and says in `error` which package brings
    // the fonts.
    static std::unique_ptr<FontLibrary> open(std::string& error, FontLocator& locator = FontLocator::shared());

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a pixel size. `name` is a DejaVu file name without ".ttf"
    // ("DejaVuSerif"); empty, or a face no font stands in for, gives the
    // default one (logged once).
    TTF_Font* face(const std::string& name, bool bold, int pixelSize);

private:
    explicit FontLibrary(FontLocator& locator) : locator_(locator) {}
    TTF_Font* load(const std::string& face);

    FontLocator& locator_;
    std::map<std::string, TTF_Font*, std::less<>> fonts_;  // null: tried and missing
};

}  // namespace vantor
