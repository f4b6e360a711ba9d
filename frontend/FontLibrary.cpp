/*
 * Opens font files through SDL_ttf and keeps one open font per face name until the library is
 * destroyed. A request goes from face() to load(), which asks the locator for a file and remembers
 * the outcome, failures included. Opening the library loads both default faces up front, so later
 * requests have them to fall back on.
 */
#include "frontend/FontLibrary.h"

#include "engine/Log.h"
#include "frontend/art/TextRasterizer.h"

namespace vantor {

namespace {
constexpr int kOpenSize = 24;  // any size; it is set again before each use
}

std::unique_ptr<FontLibrary> FontLibrary::open(std::string& error, FontLocator& locator) {
    // TTF_Init counts its callers; each library object quits once.
    if (TTF_Init() != 0) {
        error = std::string("can't start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    // From here the object owns the TTF_Init, so a failed return below also closes what was opened
    // and quits SDL_ttf.
    std::unique_ptr<FontLibrary> library(new FontLibrary(locator));
    for (const char* face : {kRegular, kBold}) {
        if (library->load(face)) continue;
        // The locator answers from its memory here; a file found means that opening it failed,
        // none that there is no font.
        const auto found = locator.find(face);
        error = found ? "can't open the font " + found->file.string() + " for " + FontLocator::displayName(face) +
                            ": " + TTF_GetError() + " (reinstall the package " + kPackage + ")"
                      : "no font for " + FontLocator::displayName(face) +
                            " and none with its letters; install the package " + kPackage + " (sudo apt-get install " +
                            kPackage + ")";
        return nullptr;
    }
    // The results are dropped on purpose: a missing artwork face is logged and noted by the
    // locator but does not stop the start.
    for (art::ArtFont font : art::TextRasterizer::kFonts) locator.find(art::TextRasterizer::faceOf(font));
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [name, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontLibrary::load(const std::string& face) {
    if (auto it = fonts_.find(face); it != fonts_.end()) return it->second;
    const auto found = locator_.find(face);
    TTF_Font* font = found ? TTF_OpenFontIndex(found->file.c_str(), kOpenSize, found->index) : nullptr;
    if (found && !font) Log::error("Can't open the font " + found->file.string() + ": " + TTF_GetError());
    fonts_[face] = font;
    return font;
}

// The font returned is shared: a later call for the same face changes its size, so use it before
// asking again.
TTF_Font* FontLibrary::face(const std::string& name, bool bold, int pixelSize) {
    TTF_Font* font = nullptr;
    if (!name.empty()) {
        font = load(bold ? name + "-Bold" : name);
        if (!font && bold) font = load(name);
        if (!font && !fonts_.count("!" + name)) {
            // The "!" key only marks the name as warned about; its null is skipped when the fonts
            // are closed.
            fonts_["!" + name] = nullptr;  // warn once
            Log::warning("No font for '" + name + "'; the default font is used");
        }
    }
    if (!font) font = load(bold ? kBold : kRegular);
    if (font && TTF_SetFontSize(font, pixelSize < 1 ? 1 : pixelSize) != 0) return nullptr;
    return font;
}

}  // namespace vantor
