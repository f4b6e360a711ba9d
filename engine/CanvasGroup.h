#pragma once

#include "engine/Component.h"

namespace vantor {

class GameObject;

// Fades, disables or makes click-through a whole subtree at once (a pop-up
// that is "closed" by making it transparent and letting clicks pass).
// Groups on an object and its ancestors combine, up to and including the
// first one that ignores its parent groups. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: nothing in the subtree takes or blocks clicks
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups over the object.
    static float effectiveAlpha(const GameObject& object);
    // False when any group over the object is not interactable.
    static bool isInteractable(const GameObject& object);
    // False when any group over the object lets clicks through.
    static bool blocksRaycastsFor(const GameObject& object);
};

}  // namespace vantor
