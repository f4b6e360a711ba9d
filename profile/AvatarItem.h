#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace vantor {

// One entry of the avatar chooser: the index into UserDP::avatars it shows.
class AvatarItem : public Component {
public:
    std::int32_t id = 0;

    // Makes this entry's picture the chosen one.
    void onClick();

protected:
    // Binds onClick to the entry's own button, when it has one.
    void awake() override;
};

}  // namespace vantor
