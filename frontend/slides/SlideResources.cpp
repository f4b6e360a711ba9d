/*
 * Loads fonts, renders and measures lines of text, and draws card, wheel and avatar pictures on
 * first request, keeping each result for later calls. Public calls take the mutex and then look in
 * a map or pointer; on a miss they build the entry while still holding the lock, so two drawing
 * threads can't build the same one twice. Entries are not erased before destruction and map nodes
 * don't move, which keeps returned references valid after the lock is released. Without a usable
 * font, text becomes empty masks of zero width while the pictures are still requested.
 */
#include "frontend/slides/SlideResources.h"

#include "engine/Log.h"
#include "frontend/art/AvatarArt.h"
#include "frontend/art/BackArt.h"
#include "frontend/art/FaceArt.h"
#include "frontend/art/TextRasterizer.h"
#include "frontend/art/WheelArt.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace vantor::slides {

SlideResources::SlideResources() {
    if (TTF_Init() != 0) {
        Log::error(std::string("Slides: SDL_ttf could not start (") + TTF_GetError() + "); the slides are drawn without text");
        return;
    }
    // Set only after a successful start, so the destructor's TTF_Quit balances exactly one
    // TTF_Init.
    ttfReady_ = true;
}

SlideResources::~SlideResources() {
    // Fonts must be closed before TTF_Quit; null entries stand for faces that failed to open.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (ttfReady_) TTF_Quit();
}

// Expects the caller to hold mutex_, as it changes fonts_ without locking.
void* SlideResources::font(art::ArtFont which, int pixelSize) {
    const auto key = std::make_pair(static_cast<int>(which), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* opened = nullptr;
    // The same faces as the cards' text, found in the same place.
    const auto found = FontLocator::shared().find(art::TextRasterizer::faceOf(which));
    if (ttfReady_ && found) opened = TTF_OpenFontIndex(found->file.c_str(), pixelSize, found->index);
    if (found && !opened && !reportedMissing_) {
        reportedMissing_ = true;
        Log::error("Slides: font " + found->file.string() + " is unreadable; reinstall the package " +
                   FontLocator::kPackage + ". The slides are drawn without text.");
    }
    // A failure is stored as null too, so a missing face is looked up once per size and not on
    // each call.
    fonts_[key] = opened;
    return opened;
}

const art::Mask& SlideResources::line(art::ArtFont which, int pixelSize, const std::string& utf8) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(static_cast<int>(which), pixelSize, utf8);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    art::Mask mask;
    // With no font or empty text the default mask is cached and returned, as SDL_ttf refuses
    // zero-width text.
    if (auto* f = static_cast<TTF_Font*>(font(which, pixelSize)); f && !utf8.empty()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        mask = art::TextRasterizer::alphaOf(s);
        SDL_FreeSurface(s);
    }
    return lines_.emplace(key, std::move(mask)).first->second;
}

int SlideResources::lineSkip(art::ArtFont which, int pixelSize) {
    std::lock_guard lock(mutex_);
    auto* f = static_cast<TTF_Font*>(font(which, pixelSize));
    // The pixel size stands in for the spacing when there is no font, so layout still advances
    // down the slide.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

// The mutex is not recursive, so wrap, which already holds it, must measure through this and not
// through textWidth.
int SlideResources::widthLocked(art::ArtFont which, int pixelSize, const std::string& utf8) {
    auto* f = static_cast<TTF_Font*>(font(which, pixelSize));
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int SlideResources::textWidth(art::ArtFont which, int pixelSize, const std::string& utf8) {
    std::lock_guard lock(mutex_);
    return widthLocked(which, pixelSize, utf8);
}

std::vector<std::string> SlideResources::wrap(art::ArtFont which, int pixelSize, const std::string& utf8,
                                              float maxWidth) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets an empty string, or the end after a final '\n', yield one empty line: "a\n" has
    // size 2, start becomes 2, and the result is "a" and "".
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string paragraph = utf8.substr(start, end - start);
        std::string current;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
            const std::string word = paragraph.substr(pos, space - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // A break needs a non-empty current line, so a single word wider than maxWidth stays
            // whole on its own line and overflows.
            if (!current.empty() && static_cast<float>(widthLocked(which, pixelSize, candidate)) > maxWidth) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            pos = space + 1;
        }
        lines.push_back(current);
        start = end + 1;
    }
    return lines;
}

const art::Canvas& SlideResources::face(CardValue card) {
    std::lock_guard lock(mutex_);
    // The first request creates a null slot, which is filled through this reference.
    auto& slot = faces_[{card.suite, card.rank}];
    if (!slot) {
        slot = std::make_unique<art::Canvas>(art::FaceArt::kWidth, art::FaceArt::kHeight);
        art::FaceArt::draw(*slot, 0, card, faceText_);
    }
    return *slot;
}

const art::Canvas& SlideResources::back() {
    std::lock_guard lock(mutex_);
    if (!back_) {
        back_ = std::make_unique<art::Canvas>(art::FaceArt::kWidth, art::FaceArt::kHeight);
        art::BackArt::draw(*back_, 0);
    }
    return *back_;
}

const art::Canvas& SlideResources::wheel() {
    std::lock_guard lock(mutex_);
    if (!wheel_) {
        wheel_ = std::make_unique<art::Canvas>(art::WheelArt::kWheelSize, art::WheelArt::kWheelSize);
        art::WheelArt::drawWheel(*wheel_, faceText_);
    }
    return *wheel_;
}

const art::Canvas& SlideResources::avatar(int index) {
    std::lock_guard lock(mutex_);
    auto& slot = avatars_[index];
    if (!slot) {
        slot = std::make_unique<art::Canvas>(art::AvatarArt::kSize, art::AvatarArt::kSize);
        art::AvatarArt::draw(*slot, index);
    }
    return *slot;
}

}  // namespace vantor::slides
