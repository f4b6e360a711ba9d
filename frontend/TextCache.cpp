/*
 * Turns texts into textures and keeps them in a list ordered by use, with a hash index pointing
 * into it. A lookup that misses uploads a surface rendered beforehand if one waits under the same
 * key, and otherwise renders one on the spot. Each new entry adds its size to a byte total and may
 * push out entries from the old end. Ending a drawn frame frees unused surfaces and drops texts
 * that have gone undrawn too long.
 */
#include "frontend/TextCache.h"

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "frontend/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

namespace vantor {

namespace {
// Widened before multiplying, so large sizes don't overflow int. A failed text is 0 x 0 and counts
// no bytes.
std::size_t textureBytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }
}  // namespace

// Mixes in the same fields that Key's operator== compares. The order matters: swapping text and
// font gives a different chain of mixes.
std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.font));
    mix(static_cast<std::size_t>(k.pixelSize));
    mix(static_cast<std::size_t>(k.bold));
    mix(static_cast<std::size_t>(k.wrapWidth));
    mix(static_cast<std::size_t>(k.align));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t maxBytes, std::size_t maxCount)
    : renderer_(renderer), fonts_(fonts), maxBytes_(maxBytes), maxCount_(maxCount) {}

TextCache::~TextCache() { clear(); }

void TextCache::freeAhead() {
    for (auto& [key, surface] : ahead_) SDL_FreeSurface(surface);
    ahead_.clear();
}

// Takes ownership of the surface. For a key already waiting, the first surface stays and the new
// one is freed.
void TextCache::keepAhead(Ahead text) {
    if (!text.surface) return;  // rendered again, and its failure logged again, when drawn
    auto [it, fresh] = ahead_.try_emplace(std::move(text.key), text.surface);
    if (!fresh) SDL_FreeSurface(text.surface);
}

TextCache::Ahead TextCache::renderAhead(FontLibrary& fonts, const Key& key) { return {key, renderSurface(fonts, key)}; }

void TextCache::clear() {
    freeAhead();
    for (Node& n : lru_)
        if (n.entry.texture) SDL_DestroyTexture(n.entry.texture);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

const TextCache::Entry* TextCache::get(const Key& key) {
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without moving it, so the iterator in index_ stays valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->lastDraw = draw_;
        return it->second->entry.texture ? &it->second->entry : nullptr;
    }
    Node node{key, {}, draw_};
    node.entry.texture = render(key, node.entry.width, node.entry.height);
    ++renders_;
    lru_.push_front(std::move(node));
    index_[key] = lru_.begin();  // a failure is kept too, so it is not retried every frame
    bytes_ += textureBytes(lru_.front().entry.width, lru_.front().entry.height);
    evict();
    return lru_.front().entry.texture ? &lru_.front().entry : nullptr;
}

// get() returns a pointer into the front node right after this, so that node must survive.
void TextCache::evict() {
    // The newest entry stays even if it alone is over the budget.
    while ((bytes_ > maxBytes_ || lru_.size() > maxCount_) && lru_.size() > 1) dropOldest();
}

// Use moves a node to the front, so lastDraw never rises towards the back and checking the last
// node is enough. A text last drawn at draw_ 10 survives when draw_ becomes 610 and goes at 611.
void TextCache::endDraw() {
    freeAhead();
    ++draw_;
    while (!lru_.empty() && draw_ - lru_.back().lastDraw > kIdleDraws) dropOldest();
}

// Needs a non-empty list. The index entry is erased first, because its key is read from the node
// that pop_back() destroys.
void TextCache::dropOldest() {
    Node& old = lru_.back();
    bytes_ -= textureBytes(old.entry.width, old.entry.height);
    if (old.entry.texture) SDL_DestroyTexture(old.entry.texture);
    index_.erase(old.key);
    lru_.pop_back();
}

std::string TextCache::bounded(std::string_view text) {
    std::size_t end = std::min(text.size(), kMaxTextBytes);
    std::size_t lines = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] != '\n') continue;
        if (++lines > kMaxTextLines) {
            end = i;
            break;
        }
    }
    return std::string(text.substr(0, Utf8::prefixWithin(text, end)));
}

SDL_Surface* TextCache::renderSurface(FontLibrary& fonts, const Key& key) {
    const std::string text = bounded(key.text);
    if (text.size() < key.text.size())
        Log::warning("A text of " + std::to_string(key.text.size()) + " bytes is drawn cut to its first " +
                     std::to_string(text.size()) + " (\"" + text.substr(0, 40) + "...\")");
    TTF_Font* font = fonts.face(key.font, key.bold, key.pixelSize);
    if (!font) {
        Log::warning("Can't set up the font for the text '" + text.substr(0, 200) + "'");
        return nullptr;
    }
    // The alignment stays set on the font between calls, so it is set for every text, left
    // included.
    TTF_SetFontWrappedAlign(font, key.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(key.wrapWidth));
    if (!surface) Log::warning("Can't draw the text '" + text.substr(0, 200) + "': " + TTF_GetError());
    return surface;
}

SDL_Texture* TextCache::render(const Key& key, int& width, int& height) {
    width = height = 0;
    SDL_Surface* surface = nullptr;
    if (auto it = ahead_.find(key); it != ahead_.end()) {
        surface = it->second;
        // The surface now belongs to this function; left in the map, freeAhead() would free it a
        // second time.
        ahead_.erase(it);
        ++aheadUsed_;
    } else {
        surface = renderSurface(fonts_, key);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) {
        width = surface->w;
        height = surface->h;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        Log::warning(std::string("Can't upload a text: ") + SDL_GetError());
    }
    // The texture has its own copy of the pixels, so the surface goes whether or not the upload
    // worked.
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace vantor
