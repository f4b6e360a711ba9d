#pragma once

#include "engine/Component.h"

#include <string>

namespace vantor {

// The achievement counters and, on the board object, the board that lists
// them. The counter operations are process-wide: game events bump a counter
// by id whether or not a board exists, straight in its stored record.
class AchievementInterface : public Component {
public:
    // One more. A counter without a record is not counted; the claimed flag
    // stays as it was. A damaged record is logged and left unchanged.
    static void Increment(int id);

    // Back by 10 (not below 0) and marked unclaimed. A counter without a
    // record is left alone; a damaged record is logged and left unchanged.
    static void Decrement(int id);

    // The settings key of a counter: its id in decimal.
    static std::string keyOf(int id) { return std::to_string(id); }
};

}  // namespace vantor
