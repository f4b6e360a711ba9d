#pragma once

#include "frontend/FontLocator.h"
#include "frontend/art/Mask.h"

struct SDL_Surface;

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace vantor::art {

enum class ArtFont { Sans, SansBold, SerifBold, MonoBold };

// Text for the artwork, rendered once by SDL_ttf with the DejaVu fonts (or
// what the FontLocator finds in their place) and kept as trimmed coverage
// masks. Safe to call from the generator's worker threads: every SDL_ttf call
// happens under one lock, and a mask once made stays at its address. A font
// that cannot be found or opened is logged once, naming the package, and its
// texts come back empty, so the pictures are drawn without them.
class TextRasterizer {
public:
    static constexpr std::array<ArtFont, 4> kFonts = {ArtFont::Sans, ArtFont::SansBold, ArtFont::SerifBold,
                                                      ArtFont::MonoBold};

    explicit TextRasterizer(FontLocator& fonts = FontLocator::shared());
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The ink of text at the given font size in pixels, with blur > 0 a
    // softened copy grown by blur on every side (for glows).
    const Mask& text(ArtFont font, int pixelSize, const std::string& utf8, int blur = 0);

    // The alpha channel of a rendered SDL_ttf surface, untrimmed (an empty
    // mask for a null surface).
    static Mask alphaOf(SDL_Surface* surface);

    // The font's face name in the DejaVu set ("DejaVuSerif-Bold"), as the
    // FontLocator knows it.
    static const char* faceOf(ArtFont font);

private:
    void* openFont(ArtFont font, int pixelSize);  // TTF_Font*, null when missing
    Mask render(ArtFont font, int pixelSize, const std::string& utf8);

    FontLocator& locator_;
    std::mutex mutex_;
    bool ttfReady_ = false;
    std::map<std::tuple<int, int, std::string, int>, Mask> masks_;
    std::map<std::pair<int, int>, void*> fonts_;
    std::map<int, bool> reportedMissing_;
};

}  // namespace vantor::art
