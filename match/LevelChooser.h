#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "match/ComputerLevel.h"

#include <array>

namespace vantor {

class Image;

// Three buttons, Easy, Normal and Hard, that choose and store the
// computer's level; the chosen one is lit. Shown where a table is chosen
// and in the settings panel.
class LevelChooser : public Component {
public:
    // The faces of the Easy, Normal and Hard buttons.
    std::array<Ptr<Image>, 3> faces;

    void OnClickLevel(ComputerLevel::Value level);
    // Lights the stored level.
    void refresh();

protected:
    void onEnable() override;
};

}  // namespace vantor
