/*
 * Lays children out in two independent passes, first along the main axis and then across it. Both
 * get each child's minimum, preferred and flexible size from sizesOf(), so the control and expand
 * flags are read per axis. The main pass shares out the inner length between all children, while
 * the cross pass fits each child alone.
 */
#include "engine/HorizontalOrVerticalLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/LayoutElement.h"

#include <algorithm>

namespace vantor {

namespace {
float pick(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::sizesOf(const GameObject& child,
                                                                                int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s{0, 0, 0};
    if (!control) {
        // Equal minimum and preferred sizes mean the slot of an uncontrolled child never shrinks.
        // Force-expand can still widen the slot, though the child itself keeps its size.
        s.min = s.preferred = sizeAlong(child, axis);
    } else if (const LayoutElement* e = layoutElementOf(child)) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        s.min = std::max(0.0f, mn);
        s.preferred = std::max(s.min, pr);
        s.flexible = std::max(0.0f, fl);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::arrange(const std::vector<GameObject*>& children) {
    const int main = vertical_ ? 1 : 0;
    arrangeMain(children, main);
    arrangeCross(children, 1 - main);
}

void HorizontalOrVerticalLayoutGroup::arrangeMain(const std::vector<GameObject*>& children, int axis) {
    if (children.empty()) return;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float align = axis == 0 ? horizontalFraction(childAlignment) : verticalFraction(childAlignment);
    const float inner = pick(innerSize(), axis);
    const float lead = axis == 0 ? padding.left : padding.top;
    // The count is unsigned, so the subtraction depends on the empty case having returned already.
    const float gaps = spacing * static_cast<float>(children.size() - 1);

    std::vector<Sizes> sizes;
    float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
    for (const GameObject* c : children) {
        sizes.push_back(sizesOf(*c, axis));
        totalMin += sizes.back().min;
        totalPreferred += sizes.back().preferred;
        totalFlexible += sizes.back().flexible;
    }

    float pos = lead;
    float perFlexible = 0;
    // With inner 300, two children preferring 100 and spacing 20, the surplus is 80. Without
    // flexible sizes a centred row starts 40 further in; with flexible sizes 1 and 3 each unit is
    // worth 20, giving slots of 120 and 160.
    const float surplus = inner - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0)
            pos += surplus * align;
        else
            perFlexible = surplus / totalFlexible;
    }
    // Stays 1 when minimum and preferred totals are equal, which avoids dividing by zero. With
    // inner 200, minimums 50, preferred sizes 100 and spacing 20, it is (200 - 120) / (220 - 120)
    // = 0.8, so both slots are 90. Below the total minimum it is 0 and the row overflows.
    float towardPreferred = 1;
    if (totalPreferred != totalMin)
        towardPreferred = std::clamp((inner - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    for (std::size_t i = 0; i < children.size(); ++i) {
        const Sizes& s = sizes[i];
        // Shrinking and growing never mix: perFlexible is above 0 only with a surplus, and then
        // towardPreferred is 1.
        const float slot = s.min + (s.preferred - s.min) * towardPreferred + s.flexible * perFlexible;
        if (control) {
            placeAlong(*children[i], axis, pos, slot, true);
        } else {
            // The child keeps its size and sits in its slot by the alignment.
            const float own = sizeAlong(*children[i], axis);
            placeAlong(*children[i], axis, pos + (slot - own) * align, own, false);
        }
        // Advances by the slot, not the child's own size, so uncontrolled children keep their
        // share of the spare room.
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::arrangeCross(const std::vector<GameObject*>& children, int axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float align = axis == 0 ? horizontalFraction(childAlignment) : verticalFraction(childAlignment);
    const float inner = pick(innerSize(), axis);
    const float lead = axis == 0 ? padding.left : padding.top;
    for (GameObject* c : children) {
        const Sizes s = sizesOf(*c, axis);
        // The minimum is applied last and may exceed the inner size: inner 100, preferred 140 and
        // minimum 120 give 120. The offset below is then negative unless the alignment fraction is
        // 0. Flexible sizes have no effect on an uncontrolled child here.
        float size = control ? std::max(s.min, s.flexible > 0 ? inner : std::min(inner, s.preferred))
                             : sizeAlong(*c, axis);
        placeAlong(*c, axis, lead + (inner - size) * align, size, control);
    }
}

}  // namespace vantor
