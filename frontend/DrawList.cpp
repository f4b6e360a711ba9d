/*
 * Flattens the scene's object trees into a list of draw items and reduces that list to one hash.
 * build walks the roots through collect, which passes down whether a mask lies above, then appends
 * the focus marks and computes the signature last. Each item holds copies of the scene's values,
 * apart from the shared sprite, so the list can be read without going back to the objects.
 */
#include "frontend/DrawList.h"

#include "frontend/FocusMarks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace vantor {

namespace {

// FNV-1a over the fields that decide what a frame looks like.
class Signature {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        // The length goes in first, so that neighbouring strings can't run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        value(s.size());
        bytes(s.data(), s.size());
    }
    void rect(const Rect& r) {
        value(r.x);
        value(r.y);
        value(r.width);
        value(r.height);
    }
    void color(const Color& c) {
        value(c.r);
        value(c.g);
        value(c.b);
        value(c.a);
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// A field added to DrawItem that affects drawing has to be added here too, or a change in it alone
// would not alter the signature.
std::uint64_t signatureOf(const std::vector<DrawItem>& items) {
    Signature s;
    s.value(items.size());
    for (const DrawItem& d : items) {
        s.value(d.kind);
        s.rect(d.rect);
        s.value(d.angle);
        s.color(d.color);
        // Hashing the presence as well keeps an item without a clip apart from one whose clip
        // follows.
        s.value(d.clip.has_value());
        if (d.clip) s.rect(*d.clip);
        if (d.kind == DrawItem::Kind::Image) {
            // The same sprite object can get its pixels later (the artwork is
            // generated after the scene may have asked for it by name).
            const Sprite* sp = d.sprite.get();
            s.value(sp);
            if (sp) {
                s.value(sp->width);
                s.value(sp->height);
                // Only the buffer's address and size count, not its contents, which keeps the hash
                // cheap for large pictures. New artwork is noticed when it arrives in another
                // buffer or with another size.
                s.value(sp->pixels.data());
                s.value(sp->pixels.size());
            }
            s.value(d.type);
            s.value(d.fillMethod);
            s.value(d.fillAmount);
            s.value(d.preserveAspect);
        } else {
            s.text(d.text);
            s.text(d.font);
            s.value(d.fontSize);
            s.value(d.bold);
            s.value(d.wrap);
            s.value(d.fitWidth);
            s.value(d.alignment);
            s.value(d.caret);
            s.value(d.markAll);
        }
    }
    return s.result();
}

bool hasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

}  // namespace

std::vector<SpritePtr> DrawList::missingPictures() const {
    // A sprite shown by several items is listed once for each; ArtOnDemand::fill merges the names
    // in a set.
    std::vector<SpritePtr> missing;
    for (const DrawItem& item : items_)
        if (item.kind == DrawItem::Kind::Image && item.sprite && item.sprite->pixels.empty())
            missing.push_back(item.sprite);
    return missing;
}

void DrawList::build(const Engine& engine) {
    items_.clear();
    for (const GameObject* root : engine.rootsInDrawOrder()) collect(*root, false);
    // The marks come after all the roots so that they lie on top, and before the signature so that
    // a moved focus or caret changes it.
    FocusMarks::append(engine, items_);
    signature_ = signatureOf(items_);
}

void DrawList::collect(const GameObject& object, bool masked) {
    // Leaving here drops the whole subtree, children included.
    if (!object.activeSelf() || object.pendingDestroy()) return;

    const Transform& t = object.transform();
    const Rect rect = t.worldRect();
    bool rotationKnown = false;
    float angle = 0;
    std::optional<Rect> clip;
    // With no mask above, the clip is already known to be none and the lookup is skipped.
    // Otherwise clip and rotation are worked out once, at the first component that really draws,
    // and shared by the object's other graphics.
    bool clipKnown = !masked;

    for (const auto& component : object.components()) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        const auto* text = image ? nullptr : dynamic_cast<const Text*>(component.get());
        // An empty rectangle hides only this object's own graphics; its children are still visited
        // below.
        if ((!image && !text) || !component->enabled() || !hasArea(rect)) continue;

        DrawItem item;
        if (image) {
            item.color = image->drawColor();
            if (item.color.a <= 0) continue;  // a click area, or faded out
            if (image->type == ImageType::Filled && image->fillAmount() <= 0) continue;
            item.kind = DrawItem::Kind::Image;
            item.sprite = image->sprite;
            item.type = image->type;
            item.fillMethod = image->fillMethod;
            item.fillAmount = image->fillAmount();
            item.preserveAspect = image->preserveAspect;
        } else {
            item.color = text->drawColor();
            if (item.color.a <= 0 || text->text.empty() || text->fontSize <= 0) continue;
            item.kind = DrawItem::Kind::Text;
            item.text = text->text;
            item.font = text->font;
            item.fontSize = text->fontSize;
            item.bold = text->bold;
            // Fitting to the width takes precedence over wrapping, so an item never asks for both.
            item.wrap = text->wrap && !text->fitWidth;
            item.fitWidth = text->fitWidth;
            item.alignment = text->alignment;
        }
        if (!rotationKnown) {
            angle = t.rotation().zDegrees();
            // A tilt below a thousandth of a degree counts as upright, so tiny rounding remainders
            // don't make the item a rotated one.
            if (std::abs(angle) < 1e-3f) angle = 0;
            rotationKnown = true;
        }
        if (!clipKnown) {
            clip = RectMask::clipRect(object);
            clipKnown = true;
        }
        item.rect = rect;
        item.angle = angle;
        item.clip = clip;
        items_.push_back(std::move(item));
    }

    // An object's own mask applies to its children, not to its own graphics, which were collected
    // above with the inherited flag. Once set, the flag stays set for everything further down.
    bool masksChildren = masked;
    if (const auto* mask = object.getComponent<RectMask>(); mask && mask->enabled()) masksChildren = true;
    for (const auto& child : object.children()) collect(*child, masksChildren);
}

}  // namespace vantor
