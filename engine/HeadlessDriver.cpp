/*
 * Drives an owned Engine frame by frame and passes simulated input to it. A click by name first
 * goes through refusal(), which either explains why it would miss or yields the point that is then
 * clicked. Waiting is measured on the engine's unscaled time, so it advances only through the
 * frames run here.
 */
#include "engine/HeadlessDriver.h"

#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Selectable.h"
#include "engine/Text.h"

namespace vantor {

namespace {

// Any object of that name, active or not, for telling "inactive" from "missing".
GameObject* findAnywhere(GameObject* o, std::string_view name) {
    if (o->name() == name) return o;
    for (const auto& c : o->children())
        if (GameObject* f = findAnywhere(c.get(), name)) return f;
    return nullptr;
}

// With a slash, the first name must be a root's and findChild follows the rest, trying each root
// of that name in turn. Without one, every tree is searched depth first.
GameObject* findAnywhere(const Engine& engine, std::string_view name) {
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        for (const auto& r : engine.roots())
            if (r->name() == name.substr(0, slash))
                if (GameObject* f = r->findChild(name.substr(slash + 1))) return f;
        return nullptr;
    }
    for (const auto& r : engine.roots())
        if (GameObject* f = findAnywhere(r.get(), name)) return f;
    return nullptr;
}

bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

// A dt of zero or less is replaced, because the waiting loops would never reach their end without
// time advancing.
HeadlessDriver::HeadlessDriver(EngineOptions options, float dt)
    : engine_(std::move(options)), dt_(dt > 0 ? dt : 1.0f / 60) {}

void HeadlessDriver::registerScene(std::string name, SceneBuilder builder) {
    engine_.registerScene(std::move(name), std::move(builder));
}

bool HeadlessDriver::loadScene(const std::string& name) {
    engine_.loadScene(name);
    step();
    // The request takes effect during the frame above, so a different active name here means the
    // load did not happen.
    if (engine_.activeSceneName() != name) return false;
    step();
    return true;
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.frame(dt_);
}

void HeadlessDriver::runSeconds(double seconds) {
    // The small tolerance avoids an extra frame when the summed dt lands just short of the target
    // through rounding.
    const double end = engine_.time().unscaledTime() + seconds - 1e-6;
    while (engine_.time().unscaledTime() < end) engine_.frame(dt_);
}

bool HeadlessDriver::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = engine_.time().unscaledTime() + maxSeconds - 1e-6;
    while (true) {
        // Checked before the time limit, so the state after the last frame still counts. With
        // maxSeconds 0 the predicate is asked once and no frame runs.
        if (pred()) return true;
        if (engine_.time().unscaledTime() >= end) return false;
        engine_.frame(dt_);
    }
}

GameObject* HeadlessDriver::find(std::string_view name) const { return engine_.find(name); }

// Returns the first reason that applies, or "" when the click would reach the control. The point
// is written only once the object is known to have a size, so callers use it only after an empty
// answer.
std::string HeadlessDriver::refusal(std::string_view name, Vector2& point) {
    GameObject* o = engine_.find(name);
    if (!o) return findAnywhere(engine_, name) ? "it is inactive" : "there is no such object";
    Selectable* control = EventSystem::handlerFor(o);
    if (!control) return "it is not a control";
    if (!control->isInteractable()) return "it is not interactable";
    Rect r = o->transform().worldRect();
    if (r.width <= 0 || r.height <= 0) return "it has no size";
    point = r.center();
    if (!CanvasGroup::blocksRaycastsFor(*o)) return "its canvas group lets clicks through";
    GameObject* hit = EventSystem::raycast(engine_, point);
    // Controls are compared, not objects, so a hit on a button's own label still counts as the
    // button.
    if (EventSystem::handlerFor(hit) == control) return "";
    // What was hit lies outside the object, which takes no raycasts itself, so it is reported as
    // hidden instead of covered. A null hit is never within anything and also gets here.
    if (!isWithin(hit, o) && !EventSystem::isRaycastTarget(*o)) {
        if (!hit) return "it is hidden";
        return "it is hidden, and '" + hit->name() + "' is under the pointer";
    }
    if (!hit) return "nothing takes clicks there (it is clipped away)";
    return "it is covered by '" + hit->name() + "'";
}

std::string HeadlessDriver::clickRefusal(std::string_view name) {
    Vector2 point;
    return refusal(name, point);
}

bool HeadlessDriver::click(std::string_view name) {
    Vector2 point;
    std::string why = refusal(name, point);
    if (!why.empty()) {
        Log::warning("Click on '" + std::string(name) + "' refused: " + why);
        return false;
    }
    // Uses the very point that was checked, with no frame in between that could move things.
    return EventSystem::click(engine_, point);
}

bool HeadlessDriver::clickAt(Vector2 point) { return EventSystem::click(engine_, point); }

// Only active objects are found, so an inactive one reads as "" just like a missing one. A Text
// wins over an InputField on the same object.
std::string HeadlessDriver::text(std::string_view name) const {
    GameObject* o = find(name);
    if (!o) return "";
    if (const Text* t = o->getComponent<Text>()) return t->text;
    if (const InputField* f = o->getComponent<InputField>()) return f->text();
    return "";
}

void HeadlessDriver::pressKey(Key key, unsigned mods) {
    engine_.input().pressKey(key, mods);
    step();
}

void HeadlessDriver::type(const std::string& text) {
    engine_.input().typeText(text);
    step();
}

}  // namespace vantor
