#include "services/Toast.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "services/ToastTimer.h"

#include <set>

namespace vantor {

namespace {

constexpr float kStackGap = 10;

bool isTop(Toast::POSITION position) { return position == Toast::TOP; }

// The first place in the stack at this edge that no message on screen holds.
int freeSlot(Engine& engine, Toast::POSITION position) {
    std::set<int> taken;
    for (ToastTimer* timer : engine.findObjectsOfType<ToastTimer>())
        if (!timer->gameObject().pendingDestroy() && isTop(timer->position) == isTop(position))
            taken.insert(timer->slot);
    int slot = 0;
    while (taken.count(slot) != 0) ++slot;
    return slot;
}

}  // namespace

float Toast::secondsFor(LENGTH length) {
    switch (length) {
        case SHORT: return 1;
        case MEDIUM: return 2;
        default: return 3;
    }
}

void Toast::SetPosition(Transform& rectTransform, POSITION position) {
    const float y = isTop(position) ? kEdgeOffset : kCanvasHeight - kEdgeOffset;
    rectTransform.setPosition({kCanvasWidth / 2, y, 0});
}

void Toast::RemoveClone(GameObject* clone, float time) {
    if (!clone) return;
    if (clone->getComponent<ToastTimer>()) return;  // already on its way out
    clone->addComponent<ToastTimer>(time);
}

void Toast::ShowToast(const std::string& msg, POSITION position, LENGTH length) { show(msg, position, length, false); }

void Toast::ShowToastOverSceneChange(const std::string& msg, POSITION position, LENGTH length) {
    show(msg, position, length, true);
}

void Toast::show(const std::string& msg, POSITION position, LENGTH length, bool overSceneChange) {
    Template message = TemplateRegistry::get("Message");
    std::unique_ptr<GameObject> copy = message ? message() : nullptr;
    GameObject* box = copy ? copy->child(0) : nullptr;
    Text* label = box ? box->getComponentInChildren<Text>(true) : nullptr;
    if (!label) {
        Log::error("Toast \"" + msg + "\" not shown: the Message template has no message box with a text");
        return;
    }
    label->text = msg;
    SetPosition(box->transform(), position);

    Engine& engine = Engine::current();
    // A scene whose bottom edge holds its main buttons names a free place for
    // its messages; a place in the upper half stacks them downwards.
    bool downwards = isTop(position);
    if (!isTop(position)) {
        if (const GameObject* place = engine.find(kPlaceName)) {
            const Vector3 at = place->transform().position();
            box->transform().setPosition({at.x, at.y, 0});
            downwards = at.y < kCanvasHeight / 2;
        }
    }
    // The same message again replaces the one on screen: a repeated refusal
    // must not pile copies up over the controls.
    for (ToastTimer* timer : engine.findObjectsOfType<ToastTimer>()) {
        GameObject& shown = timer->gameObject();
        if (shown.pendingDestroy() || isTop(timer->position) != isTop(position) || !shown.child(0)) continue;
        Text* text = shown.child(0)->getComponentInChildren<Text>(true);
        if (text && text->text == msg) engine.destroy(&shown);
    }
    // Messages already on screen at the same edge keep their place; a new
    // one goes next to them instead of on top.
    const int slot = freeSlot(engine, position);
    const float step = box->transform().size.y + kStackGap;
    Vector3 at = box->transform().position();
    at.y += downwards ? slot * step : -slot * step;
    box->transform().setPosition(at);

    copy->setName("Message(Clone)");
    copy->setSortingOrder(kSortingOrder);
    // The timer goes on before the copy enters the scene, so it starts with it.
    copy->addComponent<ToastTimer>(secondsFor(length), position, slot);
    GameObject* shown = engine.addRoot(std::move(copy));
    if (shown && overSceneChange) engine.dontDestroyOnLoad(shown);
}

}  // namespace vantor
