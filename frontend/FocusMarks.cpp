/*
 * Adds the marks for keyboard and mouse use to a finished draw list: a ring around the hovered
 * control, one around the selected control, and the caret of the input field being edited. The
 * state comes from EventSystem on each call and nothing is kept here but the shared ring sprite.
 * Since the items go at the end of the list, they are drawn over the scene.
 */
#include "frontend/FocusMarks.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/RectMask.h"
#include "engine/Selectable.h"
#include "engine/Text.h"
#include "frontend/DrawList.h"
#include "frontend/art/Canvas.h"

#include <cmath>

namespace vantor {

namespace {

constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;
constexpr Color kFocusColour{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kHoverColour{0.55f, 0.85f, 1.0f, 0.95f};  // light blue: seen on white cards too

// Skips controls without area and those covering at least 1152 by 648 of the canvas; both sides
// must reach the limit, so a full-width but low bar still gets its ring.
void ringAround(const Selectable& control, float outset, const Color& colour, std::vector<DrawItem>& items) {
    const GameObject& o = control.gameObject();
    const Rect r = o.transform().worldRect();
    if (r.width <= 0 || r.height <= 0) return;
    // A backdrop over the whole canvas (a tap beside a panel closes it) is
    // no button to point at.
    if (r.width >= kCanvasWidth * 0.9f && r.height >= kCanvasHeight * 0.9f) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.sprite = FocusMarks::ring();
    item.type = ImageType::Sliced;
    item.color = colour;
    // Grows the rectangle evenly on all sides: with an outset of 5, a control at (100, 50) sized
    // 200 by 60 gets a ring at (95, 45) sized 210 by 70.
    item.rect = {r.x - outset, r.y - outset, r.width + 2 * outset, r.height + 2 * outset};
    const float angle = o.transform().rotation().zDegrees();
    item.angle = std::abs(angle) < 1e-3f ? 0 : angle;
    item.clip = RectMask::clipRect(o);
    items.push_back(std::move(item));
}

}  // namespace

const SpritePtr& FocusMarks::ring() {
    // Painted once, on the first call, and in white, so that one sprite serves both ring colours
    // through the item's tint.
    static const SpritePtr sprite = [] {
        constexpr int kSize = 48;
        art::Canvas canvas(kSize, kSize);
        canvas.clear(Color(0, 0, 0, 0));
        canvas.strokeRoundedRect(2, 2, kSize - 4, kSize - 4, 12, 3.5f, Color(1, 1, 1, 1));
        SpritePtr s = Sprite::named("FocusRing", kSize, kSize);
        s->pixels = canvas.rgba8();
        return s;
    }();
    return sprite;
}

void FocusMarks::append(const Engine&, std::vector<DrawItem>& items) {
    const Selectable* focus = EventSystem::selected();
    const Selectable* hover = EventSystem::hovered();
    // A control both hovered and focused gets only the focus ring. The hover ring is added first,
    // so where two rings meet the focus ring lies on top, and it is left out while a control is
    // pressed.
    if (hover && hover != focus && hover->isNavigable() && !EventSystem::pressed()) ringAround(*hover, 3, kHoverColour, items);
    if (focus && focus->isNavigable()) ringAround(*focus, 5, kFocusColour, items);

    const InputField* field = EventSystem::focused();
    if (!field || !field->isFocused()) return;
    const Text* text = field->textComponent.get();
    if (!text || !text->isActiveAndEnabled() || !text->gameObject().activeInHierarchy()) return;
    DrawItem caret;
    caret.kind = DrawItem::Kind::Caret;
    caret.rect = text->gameObject().transform().worldRect();
    caret.clip = RectMask::clipRect(text->gameObject());
    caret.color = text->drawColor();
    // The caret stays opaque even when the text's own colour is faint or fully transparent.
    caret.color.a = 1;
    // Text and caret index both come from the field, so they belong together; the Text component
    // supplies only the place and the style.
    caret.text = field->text();
    caret.font = text->font;
    caret.fontSize = text->fontSize;
    caret.bold = text->bold;
    caret.alignment = text->alignment;
    caret.caret = field->caret();
    caret.markAll = field->allSelected();
    items.push_back(std::move(caret));
}

}  // namespace vantor
