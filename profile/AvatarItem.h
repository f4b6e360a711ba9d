#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>

namespace vantor {

class Image;

// One entry of the avatar chooser: the index into UserDP::avatars it shows.
class AvatarItem : public Component {
public:
    std::int32_t id = 0;
    // Optional: a mark behind the picture that carries the chooser's
    // colours instead of the picture itself, shown on the chosen entry only,
    // so the chosen face is framed rather than dyed.
    Ptr<Image> highlight;
    // Optional: where the picture goes; else the entry's first image.
    Ptr<Image> picture;

    // Makes this entry's picture the chosen one.
    void onClick();

protected:
    // Binds onClick to the entry's own button, when it has one.
    void awake() override;
};

}  // namespace vantor
