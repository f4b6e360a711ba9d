#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <vector>

namespace vantor {

// The profile picture: the avatar pictures, the stored index of the chosen
// one ("DP"), and on the main menu the chooser that lists them.
class UserDP : public Component {
public:
    static Ptr<UserDP> instance;  // the one of the current scene

    // The game's own avatar pictures, "avatar/0" .. "avatar/7".
    static constexpr int kBuiltInAvatars = 8;
    static std::vector<SpritePtr> builtInAvatars();

    std::vector<SpritePtr> avatars;
    Template avatarTemplate;  // one chooser entry: an Image and an AvatarItem
    Ptr<GameObject> list;     // holds the entries
    Color selectedItemColor{0.2f, 1, 0.2f, 1};

    // Picture i; an index outside the list (a stale stored index, or one from
    // an opponent with more avatars) gives the first. Null when there are none.
    SpritePtr getSprite(std::int32_t i) const;

    // Stores i as the chosen picture and refreshes the profile and the chooser.
    void setDp(std::int32_t i);

    // Fills list with one entry per avatar, in order.
    void SetupAvatars();
    // Tints every entry white and the chosen one selectedItemColor.
    void UpdateUi();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vantor
