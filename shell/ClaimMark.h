#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "profile/Achievement.h"

#include <memory>
#include <vector>

namespace vantor {

// Shows a mark (on a menu button) while any of its entries can be claimed:
// a record at its goal and not yet claimed. Looked at on waking and a few
// times a second after, so a claim or a counted game shows without a reload.
class ClaimMark : public Component {
public:
    std::vector<std::shared_ptr<AchievementSystem::Achievement>> entries;
    Ptr<GameObject> mark;

    static constexpr double kCheckSeconds = 0.25;

    // Whether anything is claimable now; shows or hides the mark to match.
    bool refresh();

protected:
    void start() override;
    void update() override;

private:
    double sinceCheck_ = 0;
};

}  // namespace vantor
