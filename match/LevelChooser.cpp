/*
 * Stores the clicked level and recolours the three buttons from the stored value, also whenever
 * the component is enabled, so a change made elsewhere shows up.
 */
#include "match/LevelChooser.h"

#include "engine/Image.h"
#include "engine/Log.h"

namespace vantor {

namespace {

constexpr Color kChosen = Color(0.7f, 0.44f, 0.11f, 1);
constexpr Color kOther = Color(0.24f, 0.26f, 0.3f, 1);

}  // namespace

void LevelChooser::OnClickLevel(ComputerLevel::Value level) {
    ComputerLevel::store(level);
    Log::info(std::string("Computer level: ") + ComputerLevel::name(level));
    refresh();
}

void LevelChooser::refresh() {
    const ComputerLevel::Value chosen = ComputerLevel::stored();
    // The index is compared with the level's numeric value, so faces must keep the enum's order.
    for (int i = 0; i < 3; ++i)
        if (faces[static_cast<std::size_t>(i)])
            faces[static_cast<std::size_t>(i)]->color = i == static_cast<int>(chosen) ? kChosen : kOther;
}

void LevelChooser::onEnable() { refresh(); }

}  // namespace vantor
