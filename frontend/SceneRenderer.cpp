/*
 * Turns a DrawList into SDL render calls, one item after another in list order, so later items
 * cover earlier ones. draw() lets the picture source supply missing pixels, works out the scale to
 * the target, clears, sets each item's clip and hands the item to drawImage, drawText or
 * drawCaret, which mostly end in blit(). Scale, area and clip are members that draw() sets and the
 * helpers read, so the helpers only make sense during a draw. Textures come from the two caches,
 * which are told when the list is finished.
 */
#include "frontend/SceneRenderer.h"

#include "engine/Log.h"
#include "engine/StartTrace.h"
#include "engine/TextAlignment.h"
#include "engine/Utf8.h"
#include "frontend/DamageRegion.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"
#include "frontend/Window.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vantor {

namespace {

// Clamped before the cast, so a value outside 0 to 1 can't wrap round in the byte. 0.5 gives
// 127.5, which rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The colour stays on the texture after the copy, and one texture can serve many items, so each
// drawing path sets it anew.
void tint(SDL_Texture* texture, const Color& c) {
    SDL_SetTextureColorMod(texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(texture, channel(c.a));
}

SDL_FRect toFRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Rounded outwards, so a partly covered pixel stays inside the clip: 10.4 to 20.2 becomes 10 to
// 21, a width of 11. The size comes from the rounded edges; rounding the width by itself could
// lose the last pixel.
SDL_Rect clipRectOf(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width));
    const int y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Fits a picture of aspect w:h inside dst, centred.
SDL_FRect fitted(const SDL_FRect& dst, int w, int h) {
    // An empty size would divide by zero below, so the rectangle goes back unchanged. Otherwise
    // the tighter side decides: a 200 x 100 picture in a 100 x 100 box gets scale 0.5 and becomes
    // 100 x 50, moved down by 25.
    if (w <= 0 || h <= 0 || dst.w <= 0 || dst.h <= 0) return dst;
    const float scale = std::min(dst.w / static_cast<float>(w), dst.h / static_cast<float>(h));
    const float fw = static_cast<float>(w) * scale;
    const float fh = static_cast<float>(h) * scale;
    return {dst.x + (dst.w - fw) / 2, dst.y + (dst.h - fh) / 2, fw, fh};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), sprites_(renderer), texts_(renderer, fonts) {
    // One opaque white pixel that tint() turns into any flat colour. If it can't be created white_
    // stays null, and the places that use it draw nothing.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const std::uint32_t pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

// An SDL texture belongs to its renderer and is freed along with it, so this object has to go
// before the renderer does.
SceneRenderer::~SceneRenderer() {
    if (white_) SDL_DestroyTexture(white_);
}

void SceneRenderer::forgetTextures() {
    sprites_.clear();
    texts_.clear();
}

// Output pixels per canvas unit, the smaller of the two directions. The text code divides by it,
// so it must not be zero: an unusable SDL scale counts as 1.
float SceneRenderer::outputScale() const {
    if (mapped_) return std::min(sx_, sy_);  // SDL's own scale is 1 on a target
    float sx = 1;
    float sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const float s = std::min(sx, sy);
    return s > 0 ? s : 1;
}

// Edges are rounded, not widths, so neighbours share theirs. At a scale of 1.5, the spans 0 to 3
// and 3 to 6 become 0 to 5 and 5 to 9: one pixel different in width, but with no gap between them.
float SceneRenderer::targetX(float x) const { return mapped_ ? std::round(x * sx_) : x; }
float SceneRenderer::targetY(float y) const { return mapped_ ? std::round(y * sy_) : y; }

SDL_FRect SceneRenderer::toTarget(const SDL_FRect& r) const {
    if (!mapped_) return r;
    const float x0 = targetX(r.x);
    const float y0 = targetY(r.y);
    return {x0, y0, targetX(r.x + r.w) - x0, targetY(r.y + r.h) - y0};
}

// Masks round outwards while toTarget rounds to the nearest pixel, so a picture that exactly fills
// its mask is not trimmed by it.
SDL_Rect SceneRenderer::maskOf(const Rect& clip) const {
    if (!mapped_) return clipRectOf(clip);
    return clipRectOf({clip.x * sx_, clip.y * sy_, clip.width * sx_, clip.height * sy_});
}

// An item without a mask of its own still gets the area as its clip, so a partial draw can't touch
// pixels outside it. Both rectangles are in target pixels before they are intersected.
bool SceneRenderer::clipFor(const DrawItem& item, SDL_Rect& clip) const {
    if (!item.clip) {
        clip = areaPixels_;
        return true;
    }
    const SDL_Rect mask = maskOf(*item.clip);
    return mask.w > 0 && mask.h > 0 && SDL_IntersectRect(&mask, &areaPixels_, &clip);
}

void SceneRenderer::draw(const DrawList& list, const SDL_Rect* area) {
    // This comes before any drawing because the sprite cache gives no texture for a sprite without
    // pixels, and the item would show as a flat rectangle. The source is called even when nothing
    // is missing.
    if (source_) {
        const std::vector<SpritePtr> missing = list.missingPictures();
        source_(missing);
        if (!missing.empty() && StartTrace::enabled())
            StartTrace::mark("pictures drawn: " + std::to_string(missing.size()));
    }

    // Worked out anew for each draw, since the render target may have changed in between. A 2560 x
    // 1440 target gives a scale of 2 both ways; a target no larger than the canvas, or none, keeps
    // the scale at 1.
    mapped_ = false;
    sx_ = sy_ = 1;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        int w = 0;
        int h = 0;
        if (SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0 && w > 0 && h > 0 &&
            (w > kCanvasWidth || h > kCanvasHeight)) {
            mapped_ = true;
            target_ = {w, h};
            sx_ = static_cast<float>(w) / kCanvasWidth;
            sy_ = static_cast<float>(h) / kCanvasHeight;
        }
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // area_ is null both for a full draw and for an empty area, so the next line looks at the
    // argument again to tell them apart. Without that check an empty area would clear and redraw
    // everything.
    area_ = area != nullptr && area->w > 0 && area->h > 0 ? area : nullptr;
    if (area != nullptr && !area_) return;  // nothing changed
    if (area_) {
        areaPixels_ = mapped_ ? Window::pixelsOf(*area_, target_.x, target_.y) : *area_;
        // SDL_RenderClear wipes the whole target, clip or not, so a partial draw clears with a
        // filled rectangle instead. Blending is off for it so that the black replaces the old
        // pixels.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &areaPixels_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderClear(renderer_);
    }

    clipping_ = false;
    for (const DrawItem& item : list.items()) {
        if (area_) {
            // Everything is cut to the area; what lies outside it is not drawn at all.
            SDL_Rect r;
            if (!clipFor(item, r)) continue;
            if (item.kind == DrawItem::Kind::Image) {
                // Only images are skipped by their bounds, turned ones included. A text is placed
                // by its own rendered size and can reach beyond its rectangle, so for it the clip
                // alone decides.
                SDL_Rect covers = DamageRegion::bounds(item.rect, item.angle);
                if (mapped_) covers = Window::pixelsOf(covers, target_.x, target_.y);
                if (!SDL_HasIntersection(&covers, &r)) continue;
            }
            // The clip is passed to SDL only when it differs from the one in force; clip_ must
            // match what SDL holds, because blit() cuts copies by it.
            if (!clipping_ || !SDL_RectEquals(&r, &clip_)) {
                SDL_RenderSetClipRect(renderer_, &r);
                clipping_ = true;
                clip_ = r;
            }
        } else if (item.clip) {
            const SDL_Rect r = maskOf(*item.clip);
            // SDL takes an empty clip rectangle as "no clipping"; nothing of
            // this item is inside the mask anyway.
            if (r.w <= 0 || r.h <= 0) continue;
            if (!clipping_ || !SDL_RectEquals(&r, &clip_)) {
                SDL_RenderSetClipRect(renderer_, &r);
                clipping_ = true;
                clip_ = r;
            }
        } else if (clipping_) {
            // An item without a mask must not inherit the clip of the one before it.
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping_ = false;
        }
        if (item.kind == DrawItem::Kind::Image)
            drawImage(item);
        else if (item.kind == DrawItem::Kind::Text)
            drawText(item);
        else
            drawCaret(item);
    }
    // SDL keeps the clip rectangle between calls, so it is lifted for whatever is drawn next.
    // area_ points at the caller's rectangle and must not outlive this call.
    if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    area_ = nullptr;
    // Trimming waits until the list is done, so no texture is freed between being fetched and
    // being copied. It also advances the draw count by which the sprite cache judges age.
    sprites_.trim();
    texts_.endDraw();
}

void SceneRenderer::blit(SDL_Texture* texture, const SDL_Rect& src, SDL_FRect dst, float angle,
                         const SDL_FPoint* centre) {
    // Empty copies end here, which the callers rely on: a fill of 0 or a sliced part squeezed to
    // nothing needs no check of its own.
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    SDL_Rect part = src;
    if (clipping_ && angle == 0) {
        const float x0 = std::max(dst.x, static_cast<float>(clip_.x));
        const float y0 = std::max(dst.y, static_cast<float>(clip_.y));
        const float x1 = std::min(dst.x + dst.w, static_cast<float>(clip_.x + clip_.w));
        const float y1 = std::min(dst.y + dst.h, static_cast<float>(clip_.y + clip_.h));
        if (x1 <= x0 || y1 <= y0) return;
        // Cuts source and destination together. With a source 50 wide drawn 100 wide at x 0 and a
        // clip from 25 to 60, the factor is 0.5, so source columns 12 to 30 land on the 35 pixels
        // from 25 to 60. Source edges round outwards to whole pixels, and at least one pixel is
        // kept, so a thin strip still has something to stretch.
        if (x0 != dst.x || y0 != dst.y || x1 != dst.x + dst.w || y1 != dst.y + dst.h) {
            const float sx = static_cast<float>(src.w) / dst.w;
            const float sy = static_cast<float>(src.h) / dst.h;
            const int left = static_cast<int>(std::floor((x0 - dst.x) * sx));
            const int top = static_cast<int>(std::floor((y0 - dst.y) * sy));
            const int right = static_cast<int>(std::ceil((x1 - dst.x) * sx));
            const int bottom = static_cast<int>(std::ceil((y1 - dst.y) * sy));
            part = {src.x + left, src.y + top, std::max(1, right - left), std::max(1, bottom - top)};
            dst = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    if (angle == 0)
        SDL_RenderCopyF(renderer_, texture, &part, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, &part, &dst, angle, centre, SDL_FLIP_NONE);
}

void SceneRenderer::drawImage(const DrawItem& item) {
    SDL_FRect dst = toFRect(item.rect);
    const Sprite* sprite = item.sprite.get();
    // The fitting needs the sprite's own size, not the texture's, which may have been shrunk.
    if (item.preserveAspect && sprite) dst = fitted(dst, sprite->width, sprite->height);
    // Sliced pictures keep their borders at full size.
    const float scale = item.type == ImageType::Sliced ? 0 : outputScale();
    // At the window's scale a picture's copy covers whole pixels; one of its
    // texture's size is a plain copy.
    const SDL_FRect covers = toTarget(dst);
    SDL_Texture* texture = mapped_ && scale > 0 ? sprites_.get(item.sprite, covers.w, covers.h, true)
                                                : sprites_.get(item.sprite, dst.w * scale, dst.h * scale);
    int texW = 1;
    int texH = 1;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    } else {
        // Without a texture the item becomes a flat rectangle over its full rectangle, so the
        // fitting to the picture's aspect is undone.
        texture = white_;
        if (!texture) return;
        dst = toFRect(item.rect);
    }
    const bool flat = texture == white_;
    tint(texture, item.color);
    // At the window's scale an opaque picture, unfaded and unturned, is
    // copied without blending: most of a frame is the table's felt.
    if (!flat)
        SDL_SetTextureBlendMode(texture, mapped_ && item.angle == 0 && item.color.a >= 1 && sprites_.opaque(sprite)
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);

    // Flat or turned sliced items skip this and are stretched whole by the last copy: one white
    // pixel has no borders, and drawSliced passes no angle.
    if (item.type == ImageType::Sliced && !flat && item.angle == 0) {
        drawSliced(texture, texW, texH, dst);
        return;
    }
    if (item.type == ImageType::Filled && item.fillAmount < 1) {
        if (item.fillMethod == FillMethod::Radial360) {
            drawRadial(texture, item, dst);
            return;
        }
        // Horizontal fills grow from the left, vertical ones from the top;
        // the turn stays about the whole rectangle's centre.
        const SDL_FRect whole = toTarget(dst);
        // Taken before dst is narrowed, so a half-filled bar turns about the same point as a full
        // one. SDL wants the centre relative to the copy's top left corner.
        const SDL_FPoint centre{whole.w / 2, whole.h / 2};
        SDL_Rect src{0, 0, texW, texH};
        if (item.fillMethod == FillMethod::Horizontal) {
            dst.w *= item.fillAmount;
            // The source is cut in the same proportion, so the picture is revealed and not
            // squeezed: 200 texels at 0.25 show the first 50. The white pixel can't be cut and
            // stays whole.
            if (!flat) src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(texW) * item.fillAmount)));
        } else {
            dst.h *= item.fillAmount;
            if (!flat) src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(texH) * item.fillAmount)));
        }
        blit(texture, src, toTarget(dst), item.angle, &centre);
        return;
    }
    blit(texture, {0, 0, texW, texH}, toTarget(dst), item.angle, nullptr);
}

void SceneRenderer::drawSliced(SDL_Texture* texture, int texW, int texH, const SDL_FRect& dst) {
    // A 90 x 60 texture has a border of 20 and is cut at 0, 20, 70 and 90 across. Drawn less than
    // 40 wide, the edge drops to half the width, so opposite corners meet and don't overlap. One
    // edge length serves both directions, which keeps the corners in proportion.
    const int border = std::max(1, std::min(texW, texH) / 3);
    const float edge = std::min({static_cast<float>(border), dst.w / 2, dst.h / 2});
    const int sx[4] = {0, border, texW - border, texW};
    const int sy[4] = {0, border, texH - border, texH};
    // Mapped edge by edge, so neighbouring parts share theirs.
    const float dx[4] = {targetX(dst.x), targetX(dst.x + edge), targetX(dst.x + dst.w - edge), targetX(dst.x + dst.w)};
    const float dy[4] = {targetY(dst.y), targetY(dst.y + edge), targetY(dst.y + dst.h - edge), targetY(dst.y + dst.h)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect part{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            blit(texture, src, part, 0, nullptr);
        }
    }
}

void SceneRenderer::drawRadial(SDL_Texture* texture, const DrawItem& item, const SDL_FRect& dst) {
    // A fan from the centre, clockwise from the top, out to the rectangle's
    // edge; the colour goes in the vertices.
    const float cx = dst.x + dst.w / 2;
    const float cy = dst.y + dst.h / 2;
    const float hw = dst.w / 2;
    const float hh = dst.h / 2;
    const float turn = item.angle * std::numbers::pi_v<float> / 180.0f;
    const float cosT = std::cos(turn);
    const float sinT = std::sin(turn);
    const SDL_Color colour{channel(item.color.r), channel(item.color.g), channel(item.color.b),
                           channel(item.color.a)};
    // Turns a point about the centre in canvas units and only then scales it to the target, so
    // unequal scales don't change the angle itself. The texture coordinate comes from the unturned
    // point, so the picture turns with the shape.
    auto vertex = [&](float px, float py) {
        const float rx = px - cx;
        const float ry = py - cy;
        SDL_Vertex v;
        v.position = {(cx + rx * cosT - ry * sinT) * sx_, (cy + rx * sinT + ry * cosT) * sy_};
        v.color = colour;
        v.tex_coord = {(px - dst.x) / dst.w, (py - dst.y) / dst.h};
        return v;
    };
    constexpr int kSegments = 64;
    // A full circle has 64 steps and a part has its share, so a quarter gets 16. At least one step
    // keeps the division by segments valid when the fill is 0.
    const int segments = std::max(1, static_cast<int>(std::ceil(kSegments * item.fillAmount)));
    std::vector<SDL_Vertex> vertices;
    vertices.push_back(vertex(cx, cy));
    for (int i = 0; i <= segments; ++i) {
        // Starts at minus a quarter turn, which is straight up, and runs clockwise because y grows
        // downwards.
        const float a = 2 * std::numbers::pi_v<float> * item.fillAmount * static_cast<float>(i) /
                            static_cast<float>(segments) -
                        std::numbers::pi_v<float> / 2;
        const float dirX = std::cos(a);
        const float dirY = std::sin(a);
        const float t = std::min(std::abs(dirX) > 1e-6f ? hw / std::abs(dirX) : 1e9f,
                                 std::abs(dirY) > 1e-6f ? hh / std::abs(dirY) : 1e9f);
        vertices.push_back(vertex(cx + dirX * t, cy + dirY * t));
    }
    std::vector<int> indices;
    // Vertex 0 is the centre and the rim starts at 1, so the segments need one rim point more than
    // their number.
    for (int i = 1; i <= segments; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    // The vertices already carry the colour; what tint() left on the texture would be multiplied
    // in a second time.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

const TextCache::Entry* SceneRenderer::fittedText(TextCache::Key& key, float width, const TextCache::Entry* entry) {
    if (static_cast<float>(entry->width) <= width) return entry;
    // Smaller first, to two thirds of the size.
    const int smallest = std::max(1, key.pixelSize * 2 / 3);
    // Each step takes off a tenth, rounded down, so the size always falls and the loop ends. From
    // 30 the limit is 20, and the sizes tried are 27, 24, 21 and 20.
    while (key.pixelSize > smallest) {
        key.pixelSize = std::max(smallest, key.pixelSize * 9 / 10);
        entry = texts_.get(key);
        if (!entry || static_cast<float>(entry->width) <= width) return entry;
    }
    // Then the longest start of the text, in whole characters, that fits
    // with an ellipsis after it.
    const std::string full = key.text;
    std::vector<std::size_t> starts;
    // Byte offsets of character starts, so a cut never splits a UTF-8 sequence. The first is 0,
    // which stands for the ellipsis alone.
    for (std::size_t i = 0; i < full.size(); i += Utf8::at(full, i).length) starts.push_back(i);
    std::size_t lo = 0;
    std::size_t hi = starts.size();
    const TextCache::Entry* best = nullptr;
    // A binary search for the most characters that fit, which counts on a longer start being
    // wider. Each try goes through the text cache, and key is left at the last text tried, not at
    // the best one.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        key.text = full.substr(0, starts[mid]) + "\u2026";
        const TextCache::Entry* e = texts_.get(key);
        if (e && static_cast<float>(e->width) <= width) {
            best = e;
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (best) return best;
    // Nothing fitted, so the ellipsis is used even if it is too wide.
    key.text = "\u2026";
    return texts_.get(key);
}

// Both drawText and renderTextsAhead build their keys here, so a text rendered ahead can be found
// again when it is drawn. Sizes are in output pixels, at least 1, and a wrap width of 0 means a
// single line.
TextCache::Key SceneRenderer::textKey(const DrawItem& item, float scale) {
    const float hf = horizontalFraction(item.alignment);
    TextCache::Key key;
    key.text = item.text;
    key.font = item.font;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
    key.bold = item.bold;
    key.wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::lround(item.rect.width * scale))) : 0;
    key.align = hf < 0.25f ? 0 : hf > 0.75f ? 2 : 1;
    return key;
}

std::vector<TextCache::Ahead> SceneRenderer::renderTextsAhead(const DrawList& list, FontLibrary& fonts) {
    std::vector<TextCache::Ahead> texts;
    for (const DrawItem& item : list.items())
        if (item.kind == DrawItem::Kind::Text) texts.push_back(TextCache::renderAhead(fonts, textKey(item, 1)));
    return texts;
}

void SceneRenderer::drawPicture(SDL_Renderer* canvas, const DrawList& list, FontLibrary& fonts,
                                const std::vector<TextCache::Ahead>& texts) {
    SDL_SetRenderDrawBlendMode(canvas, SDL_BLENDMODE_BLEND);
    SceneRenderer scene(canvas, fonts);
    for (const TextCache::Ahead& text : texts)
        if (text.surface) scene.texts().keepAhead({text.key, SDL_DuplicateSurface(text.surface)});
    // The flush makes SDL carry out its queued commands, so the surface holds the finished picture
    // on return.
    scene.draw(list);
    SDL_RenderFlush(canvas);
}

void SceneRenderer::drawText(const DrawItem& item) {
    const float scale = outputScale();
    const float hf = horizontalFraction(item.alignment);
    const float vf = verticalFraction(item.alignment);
    TextCache::Key key = textKey(item, scale);
    const TextCache::Entry* entry = texts_.get(key);
    if (!entry) return;
    if (item.fitWidth) entry = fittedText(key, item.rect.width * scale, entry);
    if (!entry) return;

    // The entry is measured in output pixels and the layout is in canvas units. A text 80 wide in
    // a rectangle of 200 starts 60 in when centred; one wider than its rectangle gets a negative
    // offset and overhangs.
    const float w = static_cast<float>(entry->width) / scale;
    const float h = static_cast<float>(entry->height) / scale;
    SDL_FRect dst{item.rect.x + (item.rect.width - w) * hf, item.rect.y + (item.rect.height - h) * vf, w, h};
    // The text turns about the middle of its rectangle, not its own, so the centre is given
    // relative to the text's corner. It is worked out again below once that corner has moved to a
    // whole pixel.
    SDL_FPoint centre{item.rect.x + item.rect.width / 2 - dst.x, item.rect.y + item.rect.height / 2 - dst.y};
    if (mapped_) {
        // On whole pixels at the text's own size: copied unscaled, it stays sharp.
        dst = {targetX(dst.x), targetY(dst.y), static_cast<float>(entry->width), static_cast<float>(entry->height)};
        centre = {(item.rect.x + item.rect.width / 2) * sx_ - dst.x, (item.rect.y + item.rect.height / 2) * sy_ - dst.y};
    }
    tint(entry->texture, item.color);
    blit(entry->texture, {0, 0, entry->width, entry->height}, dst, item.angle, &centre);
}

void SceneRenderer::fill(const SDL_FRect& r, const Color& c) {
    if (!white_) return;
    tint(white_, c);
    blit(white_, {0, 0, 1, 1}, toTarget(r), 0, nullptr);
}

void SceneRenderer::drawCaret(const DrawItem& item) {
    // Measured with the font the text is drawn with, at the output's scale,
    // as drawText places it (one line).
    const float scale = outputScale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
    TTF_Font* face = fonts_.face(item.font, item.bold, pixelSize);
    if (!face) return;
    // The caret counts characters, the string counts bytes.
    const std::size_t cut = Utf8::offsetOf(item.text, item.caret);
    int fullW = 0;
    int beforeW = 0;
    // The height comes from the font and not from the text, so an empty field still shows a caret
    // of full height.
    int h = TTF_FontHeight(face);
    if (!item.text.empty()) TTF_SizeUTF8(face, item.text.c_str(), &fullW, nullptr);
    const std::string before = item.text.substr(0, cut);
    if (!before.empty()) TTF_SizeUTF8(face, before.c_str(), &beforeW, nullptr);
    const float hf = horizontalFraction(item.alignment);
    const float vf = verticalFraction(item.alignment);
    const float textW = static_cast<float>(fullW) / scale;
    const float textH = static_cast<float>(h) / scale;
    const float x = item.rect.x + (item.rect.width - textW) * hf;
    const float y = item.rect.y + (item.rect.height - textH) * vf;
    if (item.markAll && fullW > 0) {
        Color mark = item.color;
        mark.a = 0.35f;
        fill({x, y, textW, textH}, mark);
    }
    // At least 2 canvas units and at least 2 output pixels: at a scale of 0.5 it is 4 units wide,
    // which is 2 pixels. The caret is centred on the gap between the characters.
    const float width = std::max(2.0f, 2.0f / scale);
    fill({x + static_cast<float>(beforeW) / scale - width / 2, y, width, textH}, item.color);
}

}  // namespace vantor
