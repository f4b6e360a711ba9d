#pragma once

#include "frontend/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantor {

// What changed on the canvas between the frame shown and the next: the
// frame loop redraws and shows only that rectangle while cards fly over a
// still table, instead of the whole canvas. It keeps what it needs of the
// shown frame's items (not their sprites, which it must not keep alive).
//
// Only pictures are followed item by item; a list of another length or a
// changed text (which may reach beyond its rectangle) is a change of the
// whole canvas.
class DamageRegion {
public:
    // Pixels added around each changed picture, for the filtering of
    // scaled and turned copies.
    static constexpr int kMargin = 2;

    // The canvas rectangle that differs between the frame remembered last
    // and `list`; empty when nothing does, nothing when the whole canvas
    // must be drawn (no frame remembered). Then remembers `list`.
    std::optional<SDL_Rect> advance(const DrawList& list);
    // The next frame is drawn whole (the window lost its picture).
    void forget() { shown_.clear(); known_ = false; }

    // The canvas rectangle covering an item drawn at `rect` turned by
    // `angle` degrees about its centre, with the margin.
    static SDL_Rect bounds(const Rect& rect, float angle);

private:
    struct Shown {
        DrawItem item;  // its sprite left out
        const Sprite* sprite = nullptr;
        const std::uint8_t* pixels = nullptr;
        std::size_t bytes = 0;
        int width = 0;
        int height = 0;
    };
    static Shown snapshot(const DrawItem& item);
    static bool same(const Shown& shown, const Shown& now);

    std::vector<Shown> shown_;
    bool known_ = false;
};

}  // namespace vantor
