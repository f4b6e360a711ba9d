/*
 * Looks for a first claimable entry and matches the mark to the result, at start and then whenever
 * update() has gathered 0.25 s of unscaled time.
 */
#include "shell/ClaimMark.h"

#include "engine/Engine.h"
#include "profile/AchievementInterface.h"

namespace vantor {

bool ClaimMark::refresh() {
    bool claimable = false;
    for (const auto& entry : entries)
        if (entry && AchievementInterface::IsClaimable(*entry)) {
            claimable = true;
            break;
        }
    // Without a mark the result is still returned.
    if (GameObject* m = mark.get(); m && m->activeSelf() != claimable) m->setActive(claimable);
    return claimable;
}

void ClaimMark::start() { refresh(); }

void ClaimMark::update() {
    sinceCheck_ += Engine::current().time().unscaledDeltaTime();
    if (sinceCheck_ < kCheckSeconds) return;
    sinceCheck_ = 0;
    refresh();
}

}  // namespace vantor
