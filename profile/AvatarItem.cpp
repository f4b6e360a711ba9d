/*
 * Turns a tap on an avatar entry into a UserDP::setDp call with the entry's id; without a UserDP
 * instance the tap is only logged.
 */
#include "profile/AvatarItem.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "profile/UserDP.h"

namespace vantor {

void AvatarItem::awake() {
    if (auto* button = gameObject().getComponent<Button>()) {
        // The handle is captured and tested at each click, so a click after this component is gone
        // does nothing.
        Ptr<AvatarItem> self(this);
        button->onClick.addListener([self] {
            if (self) self->onClick();
        });
    }
}

void AvatarItem::onClick() {
    if (!UserDP::instance) {
        Log::warning("Avatar " + std::to_string(id) + " chosen without a UserDP in the scene");
        return;
    }
    UserDP::instance->setDp(id);
}

}  // namespace vantor
