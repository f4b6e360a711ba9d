/*
 * Turns strings into coverage masks with SDL_ttf and keeps each result for the life of the object.
 * A request enters through text, which holds the lock while it looks for a finished mask; on a
 * miss, render gets a font from openFont, draws the string in white and passes the surface to
 * alphaOf. Failures are kept as well, as null fonts and empty masks, so they are not tried again.
 */
#include "frontend/art/TextRasterizer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>

namespace vantor::art {

TextRasterizer::TextRasterizer(FontLocator& fonts) : locator_(fonts) {
    if (TTF_Init() != 0) {
        Log::error(std::string("Artwork: SDL_ttf could not start (") + TTF_GetError() +
                   "); the pictures are drawn without text");
        return;
    }
    ttfReady_ = true;
}

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed before TTF_Quit shuts the library down; null entries stand for fonts
    // that failed to open.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (ttfReady_) TTF_Quit();
}

const char* TextRasterizer::faceOf(ArtFont font) {
    switch (font) {
        case ArtFont::Sans: return "DejaVuSans";
        case ArtFont::SansBold: return "DejaVuSans-Bold";
        case ArtFont::SerifBold: return "DejaVuSerif-Bold";
        case ArtFont::MonoBold: return "DejaVuSansMono-Bold";
    }
    return "DejaVuSans";
}

// Takes no lock itself and changes fonts_ and reportedMissing_, so it relies on text holding
// mutex_.
void* TextRasterizer::openFont(ArtFont font, int pixelSize) {
    const auto key = std::make_pair(static_cast<int>(font), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* opened = nullptr;
    // The locator says once itself when it has no font for the face.
    const auto found = locator_.find(faceOf(font));
    if (ttfReady_ && found) opened = TTF_OpenFontIndex(found->file.c_str(), pixelSize, found->index);
    // Keyed by face alone, so a bad font asked for at sizes 20 and 40 is logged once.
    if (found && !opened && !reportedMissing_[static_cast<int>(font)]) {
        reportedMissing_[static_cast<int>(font)] = true;
        const std::string why = !ttfReady_ ? "SDL_ttf did not start" : TTF_GetError();
        Log::error("Artwork: font " + found->file.string() + " is unreadable (" + why + "); reinstall the package " +
                   FontLocator::kPackage + ". Drawing the pictures without its text.");
    }
    fonts_[key] = opened;
    return opened;
}

const Mask& TextRasterizer::text(ArtFont font, int pixelSize, const std::string& utf8, int blur) {
    std::lock_guard lock(mutex_);
    // A negative blur shares the sharp mask's key instead of storing a duplicate.
    blur = std::max(blur, 0);
    const auto key = std::make_tuple(static_cast<int>(font), pixelSize, utf8, blur);
    if (auto it = masks_.find(key); it != masks_.end()) return it->second;
    if (blur > 0) {
        // A glow is made from the sharp mask, which is made (and kept) first.
        const auto sharpKey = std::make_tuple(static_cast<int>(font), pixelSize, utf8, 0);
        auto sharp = masks_.find(sharpKey);
        if (sharp == masks_.end()) sharp = masks_.emplace(sharpKey, render(font, pixelSize, utf8)).first;
        // Inserting into a std::map moves no existing entry, so the sharp mask and references
        // returned earlier stay valid. A first request with blur 6 stores two masks, under blur 0
        // and blur 6.
        return masks_.emplace(key, sharp->second.blurred(blur)).first->second;
    }
    return masks_.emplace(key, render(font, pixelSize, utf8)).first->second;
}

Mask TextRasterizer::render(ArtFont font, int pixelSize, const std::string& utf8) {
    auto* f = static_cast<TTF_Font*>(openFont(font, pixelSize));
    if (!f || utf8.empty()) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    Mask mask = alphaOf(s).trimmed();
    SDL_FreeSurface(s);
    return mask;
}

Mask TextRasterizer::alphaOf(SDL_Surface* surface) {
    if (!surface) return {};
    Mask out(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const SDL_PixelFormat* f = surface->format;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are pitch bytes apart, which may exceed width times pixel size.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // Zeroed first because formats under four bytes per pixel fill only part of it.
            Uint32 p = 0;
            SDL_memcpy(&p, row + static_cast<std::size_t>(x) * f->BytesPerPixel, f->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, f, &r, &g, &b, &a);
            out.set(x, y, a);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}


}  // namespace vantor::art
