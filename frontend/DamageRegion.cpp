/*
 * Finds the part of the canvas to redraw by comparing this frame's draw list with a stored copy of
 * the last one, index by index. Each item is reduced to a snapshot, and where two snapshots differ
 * the bounds of both are merged into one rectangle. Every call replaces the stored copy, so a list
 * passed in must really reach the screen, or the next comparison starts from a picture never
 * shown.
 */
#include "frontend/DamageRegion.h"

#include "frontend/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {

constexpr SDL_Rect kCanvas{0, 0, Window::kCanvasWidth, Window::kCanvasHeight};

// Leaves out the sprite, which same() compares by itself. A drawing property missing here could
// change without causing a redraw.
bool sameLook(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.rect == b.rect && a.angle == b.angle && a.color == b.color && a.clip == b.clip &&
           a.type == b.type && a.fillMethod == b.fillMethod && a.fillAmount == b.fillAmount &&
           a.preserveAspect == b.preserveAspect && a.text == b.text && a.font == b.font && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.wrap == b.wrap && a.fitWidth == b.fitWidth && a.alignment == b.alignment &&
           a.caret == b.caret && a.markAll == b.markAll;
}

void add(SDL_Rect& area, const SDL_Rect& more) {
    if (more.w <= 0 || more.h <= 0) return;
    if (area.w <= 0 || area.h <= 0)
        area = more;
    else
        SDL_UnionRect(&area, &more, &area);
}

}  // namespace

SDL_Rect DamageRegion::bounds(const Rect& rect, float angle) {
    float halfW = rect.width / 2;
    float halfH = rect.height / 2;
    if (angle != 0) {
        const float turn = angle * std::numbers::pi_v<float> / 180.0f;
        const float c = std::abs(std::cos(turn));
        const float s = std::abs(std::sin(turn));
        // Kept apart because the next line still needs the unturned halfW. At 90 degrees, halves
        // of 50 and 20 become 20 and 50.
        const float w = halfW * c + halfH * s;
        halfH = halfW * s + halfH * c;
        halfW = w;
    }
    const float cx = rect.x + rect.width / 2;
    const float cy = rect.y + rect.height / 2;
    // Rounds outwards: x 10.5 with width 20 covers 8 to 33, margin included.
    const int x0 = static_cast<int>(std::floor(cx - halfW)) - kMargin;
    const int y0 = static_cast<int>(std::floor(cy - halfH)) - kMargin;
    const int x1 = static_cast<int>(std::ceil(cx + halfW)) + kMargin;
    const int y1 = static_cast<int>(std::ceil(cy + halfH)) + kMargin;
    const SDL_Rect covered{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect inside{0, 0, 0, 0};
    if (!SDL_IntersectRect(&covered, &kCanvas, &inside)) return {0, 0, 0, 0};
    return inside;
}

DamageRegion::Shown DamageRegion::snapshot(const DrawItem& item) {
    Shown shown;
    shown.item = item;
    // Drops the owning reference; the raw addresses kept below are only compared, never followed.
    shown.item.sprite = nullptr;
    if (const Sprite* sprite = item.sprite.get()) {
        shown.sprite = sprite;
        shown.pixels = sprite->pixels.data();
        shown.bytes = sprite->pixels.size();
        shown.width = sprite->width;
        shown.height = sprite->height;
    }
    return shown;
}

bool DamageRegion::same(const Shown& a, const Shown& b) {
    // The buffer's address and size reveal pixels filled in or released under an unchanged sprite.
    return a.sprite == b.sprite && a.pixels == b.pixels && a.bytes == b.bytes && a.width == b.width &&
           a.height == b.height && sameLook(a.item, b.item);
}

std::optional<SDL_Rect> DamageRegion::advance(const DrawList& list) {
    std::vector<Shown> now;
    now.reserve(list.items().size());
    for (const DrawItem& item : list.items()) now.push_back(snapshot(item));

    std::optional<SDL_Rect> changed = SDL_Rect{0, 0, 0, 0};
    if (!known_ || now.size() != shown_.size()) {
        changed.reset();
    } else {
        for (std::size_t i = 0; i < now.size() && changed; ++i) {
            if (same(shown_[i], now[i])) continue;
            if (now[i].item.kind != DrawItem::Kind::Image || shown_[i].item.kind != DrawItem::Kind::Image) {
                changed.reset();
                break;
            }
            // The old place needs repainting too, to uncover what lay beneath.
            add(*changed, bounds(shown_[i].item.rect, shown_[i].item.angle));
            add(*changed, bounds(now[i].item.rect, now[i].item.angle));
        }
    }
    shown_ = std::move(now);
    known_ = true;
    return changed;
}

}  // namespace vantor
