#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "frontend/SpriteTextures.h"
#include "frontend/TextCache.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace vantor {

class DrawList;
class FontLibrary;
struct DrawItem;

// Draws a DrawList with an SDL renderer whose logical size is the canvas:
// images as their sprite's texture (or a flat rectangle in their colour when
// the sprite has no pixels), tinted and faded by the item's colour, rotated
// about their centre, filled or sliced; texts through SDL_ttf, rendered at
// the output's pixel scale so they stay sharp when the window is scaled.
// Drawn into a target texture larger than the canvas, the canvas is mapped
// onto all of it: each rectangle's edges rounded to whole pixels (so pieces
// side by side still meet), texts rendered at that scale and copied pixel
// for pixel.
// Sliced pictures keep a border of a third of their smaller side unscaled (the
// panel art keeps its rounded corners inside it).
class SceneRenderer {
public:
    static constexpr int kCanvasWidth = 1280;
    static constexpr int kCanvasHeight = 720;

    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the target (black shows as the letterbox bars) and draws the
    // list. Does not present. With `area` (canvas units) only that part of
    // the target (in a larger one, Window::pixelsOf the area) is cleared and
    // drawn; the rest keeps the frame before.
    void draw(const DrawList& list, const SDL_Rect* area = nullptr);
    // After the renderer lost its textures (a device reset).
    void forgetTextures();

    // Asked before each list is drawn, with the sprites it shows that have
    // no pixels (usually none; the source may also give back the pixels of
    // pictures no screen holds, and draw them again when they are shown).
    using PictureSource = std::function<void(const std::vector<SpritePtr>& missing)>;
    void setPictureSource(PictureSource source) { source_ = std::move(source); }

    // The texts of a list rendered without a renderer, at the canvas's scale
    // (what a frame is drawn at, in the canvas or in a window of exactly its
    // size), for texts().keepAhead.
    static std::vector<TextCache::Ahead> renderTextsAhead(const DrawList& list, FontLibrary& fonts);

    // A list drawn without a window, by a software renderer of a
    // canvas-sized surface (SDL_CreateSoftwareRenderer), with the texts
    // rendered ahead (copies are taken; the texts stay the caller's). May
    // run on another thread while SDL opens the window; the renderer is
    // then destroyed on the window's thread (SDL_DestroyRenderer touches
    // the event watchers that SDL's start makes).
    static void drawPicture(SDL_Renderer* canvas, const DrawList& list, FontLibrary& fonts,
                            const std::vector<TextCache::Ahead>& texts);

    SpriteTextures& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }

private:
    static TextCache::Key textKey(const DrawItem& item, float scale);
    void drawImage(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawCaret(const DrawItem& item);
    void fill(const SDL_FRect& r, const Color& c);
    // A one-line text made to fit width output pixels: smaller, then cut with an ellipsis.
    const TextCache::Entry* fittedText(TextCache::Key& key, float width, const TextCache::Entry* entry);
    void drawSliced(SDL_Texture* texture, int texW, int texH, const SDL_FRect& dst);
    // One copy, `dst` and `centre` in the target's pixels. Unturned copies are
    // cut to the mask here: SDL's software renderer drops a stretched copy
    // that its clip rectangle cuts.
    void blit(SDL_Texture* texture, const SDL_Rect& src, SDL_FRect dst, float angle, const SDL_FPoint* centre);
    void drawRadial(SDL_Texture* texture, const DrawItem& item, const SDL_FRect& dst);
    float outputScale() const;
    // The item's mask cut to the area being drawn; false when nothing of it is inside.
    bool clipFor(const DrawItem& item, SDL_Rect& clip) const;
    // Canvas to target: the same unless the target is larger than the canvas.
    SDL_FRect toTarget(const SDL_FRect& canvas) const;
    float targetX(float x) const;
    float targetY(float y) const;
    SDL_Rect maskOf(const Rect& clip) const;

    SDL_Renderer* renderer_;
    const SDL_Rect* area_ = nullptr;  // while drawing only part of the target
    SDL_Rect areaPixels_{};            // that part in the target's pixels
    // Target pixels a canvas unit, while drawing into a target larger than the canvas.
    bool mapped_ = false;
    float sx_ = 1;
    float sy_ = 1;
    SDL_Point target_{0, 0};
    FontLibrary& fonts_;
    SpriteTextures sprites_;
    TextCache texts_;
    SDL_Texture* white_ = nullptr;  // one pixel, for flat rectangles
    PictureSource source_;
    bool clipping_ = false;
    SDL_Rect clip_{};
};

}  // namespace vantor
