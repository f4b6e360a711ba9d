/*
 * Answers fade, input and click questions with one shared walk from an object up through its
 * parents, each query supplying its own callback.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace vantor {

namespace {

// Calls fn for each enabled group over the object, nearest first; fn returns
// false to stop early.
template <class Fn>
void forEachGroup(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Only noted here, so the remaining groups on this same object still count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Each alpha is clamped before multiplying, so 0.5 and 2 give 0.5.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::isInteractable(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Returning the value ends the walk at the first false, before a farther group could
        // overwrite it.
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::blocksRaycastsFor(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace vantor
