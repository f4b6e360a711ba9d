#pragma once

#include "engine/Sprite.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vantor {

// The renderer's copy of each sprite's pixels, uploaded the first time the
// sprite is drawn and kept by Sprite object. A sprite drawn at half its size
// or less (the card faces are drawn at twice the table's card size) is
// uploaded shrunk by a whole factor, averaging each block of pixels, which
// looks cleaner than the renderer's own filtering and needs a quarter of the
// memory; drawn larger later, it is uploaded again. A sprite whose pixels
// change (the artwork is made after the scenes have asked for pictures by
// name) is uploaded again too. Textures of sprites nobody holds any more are
// dropped, and so are those not drawn for kIdleDraws drawn frames (the
// sprite registry keeps every sprite, the screens that show them come and
// go); the least recently drawn ones go when the cache holds too many bytes
// or too many textures.
//
// Asked for a picture at an exact size (a frame drawn at the window's
// scale), the same size on two draws running, it is uploaded scaled to just
// that size: then each copy is a plain one instead of a stretch, which in
// software costs a pass over a scratch picture of the copy's size.
class SpriteTextures {
public:
    // A screen draws a few dozen pictures (a full deck at most); the count
    // bound leaves room for several screens.
    static constexpr std::size_t kMaxTextures = 256;
    static constexpr std::uint64_t kIdleDraws = 600;  // 10 s at 60 frames a second
    explicit SpriteTextures(SDL_Renderer* renderer, std::size_t maxBytes = 96u << 20,
                            std::size_t maxCount = kMaxTextures);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Null when the sprite has no usable pixels (RGBA, width x height); the
    // caller then draws a flat rectangle. `drawnWidth` and `drawnHeight` are
    // the output pixels it will cover; 0 asks for the full picture. With
    // `exact`, they are whole pixels and a texture of just that size is best.
    SDL_Texture* get(const SpritePtr& sprite, float drawnWidth = 0, float drawnHeight = 0, bool exact = false);
    // Whether the picture's pixels are all opaque (as of its last upload).
    bool opaque(const Sprite* sprite) const;
    // Ends a drawn frame: drops what is no longer needed.
    void trim();
    void clear();

    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        SDL_Texture* texture = nullptr;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        int shrink = 1;  // the texture is the picture divided by this (0: scaled to exactW x exactH)
        int exactW = 0;
        int exactH = 0;
        int askedW = 0;  // the last exact size asked for, and in which drawn frame
        int askedH = 0;
        std::uint64_t askedDraw = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;   // order of use, for the bounds
        std::uint64_t lastDraw = 0;  // drawn frame of the last use
    };
    void release(Entry& e);
    // The texture of `pixels` (w x h, RGBA) into e; false (logged) when it can't be made.
    bool upload(Entry& e, const SpritePtr& sprite, const void* pixels, int w, int h, int shrink);

    SDL_Renderer* renderer_;
    std::size_t maxBytes_;
    std::size_t maxCount_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::uint64_t draw_ = 0;  // drawn frames so far
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace vantor
