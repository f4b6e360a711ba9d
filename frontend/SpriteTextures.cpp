/*
 * Keeps one SDL texture per sprite, made on demand at a size that suits how the sprite is drawn.
 * get() checks that the stored texture still matches the sprite's pixels, then reuses it or
 * replaces it through upload(), either shrunk by a whole factor or scaled to an exact size. trim()
 * ends each draw and frees what is idle, orphaned or over budget. Two counters drive this: one
 * rises with each request and orders entries by use, the other rises with each draw and measures
 * idleness.
 */
#include "frontend/SpriteTextures.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor {

namespace {
constexpr int kMaxShrink = 4;
constexpr int kMaxExactSide = 4096;

// Four bytes a pixel and no padding; the loops below index the pixels without further checks.
bool usable(const Sprite& s) {
    return s.width > 0 && s.height > 0 &&
           s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
}

// The picture divided by k in both directions, each block of k x k pixels
// averaged with its alpha as weight (so transparent pixels lend no colour).
std::vector<std::uint8_t> shrunk(const Sprite& s, int k, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // At most 16 pixels of 255 x 255 are added up, about a million, so 32 bits are plenty.
            // With k = 2, one opaque red pixel and three clear ones give red 255 and alpha 64: the
            // colour stays pure and only the cover drops.
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < k; ++dy) {
                const std::uint8_t* p =
                    &s.pixels[(static_cast<std::size_t>(y * k + dy) * static_cast<std::size_t>(s.width) +
                               static_cast<std::size_t>(x * k)) * 4];
                for (int dx = 0; dx < k; ++dx, p += 4) {
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                }
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            // A fully transparent block has no weight to divide by and keeps the zeros it was
            // created with.
            if (a > 0) {
                o[0] = static_cast<std::uint8_t>((r + a / 2) / a);
                o[1] = static_cast<std::uint8_t>((g + a / 2) / a);
                o[2] = static_cast<std::uint8_t>((b + a / 2) / a);
            }
            const std::uint32_t n = static_cast<std::uint32_t>(k * k);
            o[3] = static_cast<std::uint8_t>((a + n / 2) / n);
        }
    }
    return out;
}
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::size_t maxBytes, std::size_t maxCount)
    : renderer_(renderer), maxBytes_(maxBytes), maxCount_(maxCount) {}

SpriteTextures::~SpriteTextures() { clear(); }

// Zeroing the byte count makes a second release harmless to the total. The entry itself stays in
// the map for the caller to refill or erase.
void SpriteTextures::release(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    bytes_ -= e.bytes;
    e.bytes = 0;
}

bool SpriteTextures::upload(Entry& e, const SpritePtr& sprite, const void* pixels, int w, int h, int shrink) {
    // The old texture goes first, so after a failure the entry holds none and the caller has to
    // erase it.
    release(e);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels, w * 4) != 0) {
        Log::warning("Can't upload the picture '" + sprite->name + "': " + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    e.sprite = sprite;
    e.texture = texture;
    // Address, size and dimensions of the pixels are noted so that get() can spot replaced ones;
    // the contents are not compared.
    e.data = sprite->pixels.data();
    e.size = sprite->pixels.size();
    e.width = sprite->width;
    e.height = sprite->height;
    e.shrink = shrink;
    e.opaque = true;
    for (std::size_t i = 3; i < sprite->pixels.size() && e.opaque; i += 4) e.opaque = sprite->pixels[i] == 255;
    // A shrink of 0 marks a texture scaled to an exact size, and only then are exactW and exactH
    // set.
    e.exactW = shrink == 0 ? w : 0;
    e.exactH = shrink == 0 ? h : 0;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    bytes_ += e.bytes;
    return true;
}

SDL_Texture* SpriteTextures::get(const SpritePtr& sprite, float drawnWidth, float drawnHeight, bool exact) {
    if (!sprite || !usable(*sprite)) return nullptr;
    ++clock_;
    Entry& e = entries_[sprite.get()];
    // Entries are keyed by address, and a new sprite can be given the address of a freed one, so
    // the weak reference has to lead to this very sprite.
    const bool same = e.texture && !e.sprite.expired() && e.sprite.lock() == sprite &&
                      e.data == sprite->pixels.data() && e.size == sprite->pixels.size() &&
                      e.width == sprite->width && e.height == sprite->height;
    const auto used = [&]() {
        e.lastUse = clock_;
        e.lastDraw = draw_;
        return e.texture;
    };

    const int wantW = static_cast<int>(std::lround(drawnWidth));
    const int wantH = static_cast<int>(std::lround(drawnHeight));
    // Not below half the picture's size: shrunk by a whole factor, averaged,
    // it looks cleaner than filtered.
    if (exact && wantW > 0 && wantH > 0 && wantW * 2 >= sprite->width && wantH * 2 >= sprite->height &&
        wantW <= kMaxExactSide && wantH <= kMaxExactSide) {
        if (same && e.exactW == wantW && e.exactH == wantH) return used();
        // An exact copy is made only once the same size is asked for twice, in this draw or the
        // one before. A picture that grows from frame to frame asks for a new size each time and
        // is stretched by the renderer, not rescaled and uploaded on every frame.
        const bool steady = e.askedW == wantW && e.askedH == wantH && e.askedDraw + 1 >= draw_;
        e.askedW = wantW;
        e.askedH = wantH;
        e.askedDraw = draw_;
        if (steady && (wantW != sprite->width || wantH != sprite->height)) {
            // This surface only borrows the sprite's pixels, so freeing it leaves them alone; the
            // cast is needed because SDL takes no const pointer, and the stretch only reads them.
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(sprite->pixels.data()),
                                                                   sprite->width, sprite->height, 32,
                                                                   sprite->width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, wantW, wantH, 32, SDL_PIXELFORMAT_RGBA32);
            const bool scaled = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
            const bool made = scaled && upload(e, sprite, to->pixels, wantW, wantH, 0);
            if (!scaled) Log::warning("Can't scale the picture '" + sprite->name + "': " + SDL_GetError());
            SDL_FreeSurface(from);
            SDL_FreeSurface(to);
            if (made) return used();
            // A failed upload has already released the old texture, so the empty entry is dropped.
            // After a failed stretch an older texture is still there, and the code below goes on
            // with it.
            if (!e.texture) {
                entries_.erase(sprite.get());
                return nullptr;
            }
        }
        // Meanwhile a texture of another size is stretched, as it is made
        // when not asked for an exact size.
        if (same && e.shrink == 0) return used();
    }

    // The largest whole factor that still leaves at least the drawn size
    // (up to 4: a card shown tiny for a moment is not worth a texture).
    int shrink = 1;
    if (drawnWidth > 0 && drawnHeight > 0)
        shrink = std::clamp(static_cast<int>(std::min(static_cast<float>(sprite->width) / drawnWidth,
                                                      static_cast<float>(sprite->height) / drawnHeight)),
                            1, kMaxShrink);
    // Never shrink a texture already made larger: a picture shown at two
    // sizes would be uploaded on every frame.
    if (!same || e.shrink == 0 || shrink < e.shrink) {
        if (same && e.shrink > 0) shrink = std::min(shrink, e.shrink);
        const int w = sprite->width / shrink;
        const int h = sprite->height / shrink;
        // At factor 1 the sprite's own pixels are uploaded without a copy. For a 400 x 600 picture
        // drawn at 150 x 225 the ratio 2.67 gives factor 2 and a 200 x 300 texture. Columns and
        // rows left over by the division are dropped.
        const std::vector<std::uint8_t> small = shrink > 1 ? shrunk(*sprite, shrink, w, h) : std::vector<std::uint8_t>();
        if (!upload(e, sprite, shrink > 1 ? small.data() : sprite->pixels.data(), w, h, shrink)) {
            entries_.erase(sprite.get());
            return nullptr;
        }
    }
    return used();
}

// Speaks of the texture now held, so it is asked after get(); a sprite without an entry counts as
// not opaque.
bool SpriteTextures::opaque(const Sprite* sprite) const {
    const auto it = entries_.find(sprite);
    return it != entries_.end() && it->second.texture && it->second.opaque;
}

void SpriteTextures::trim() {
    ++draw_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired() || draw_ - it->second.lastDraw > kIdleDraws) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ <= maxBytes_ && entries_.size() <= maxCount_) return;
    std::vector<std::pair<std::uint64_t, const Sprite*>> byAge;
    // Each request has its own clock value, so the order is strict, least recently used first.
    // Eviction stops as soon as both limits hold, and it can reach textures used in the draw just
    // ended.
    for (const auto& [key, e] : entries_) byAge.emplace_back(e.lastUse, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [use, key] : byAge) {
        if (bytes_ <= maxBytes_ && entries_.size() <= maxCount_) break;
        auto it = entries_.find(key);
        release(it->second);
        entries_.erase(it);
    }
}

void SpriteTextures::clear() {
    for (auto& [key, e] : entries_) release(e);
    entries_.clear();
}

}  // namespace vantor
