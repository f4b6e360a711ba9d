/*
 * Shows and hides the menu's add-chips panel and turns a button number into one of four panels to
 * open, after settling the day's quests on start.
 */
#include "profile/ChipsManager.h"

#include "profile/DailyQuest.h"

#include "engine/Log.h"

#include <string>

namespace vantor {

namespace {

void show(const Ptr<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.get()) p->setActive(shown);
}

}  // namespace

void ChipsManager::start() {
    GameObject* quests = DailyQuset.get();
    // A null panel, or one without the component, settles nothing. The panel may call settleDay
    // again later; its own flag makes that a no-op.
    if (DailyQuest* q = quests ? quests->getComponent<DailyQuest>() : nullptr) q->settleDay();
}

void ChipsManager::onClickAdd() { show(addChipsCanvas, true); }

void ChipsManager::onClickBtn(int i) {
    // Points at the member itself, which keeps two cases apart: an unknown number leaves this null
    // and passes silently, while a known number with no panel is logged.
    const Ptr<GameObject>* panel = nullptr;
    switch (i) {
        case 1: panel = &DailReward; break;
        case 2: panel = &Spinner; break;
        case 3: panel = &Achievement; break;
        case 4: panel = &DailyQuset; break;
        default: break;
    }
    if (panel) {
        if (GameObject* p = panel->get()) {
            p->setActive(true);
        } else {
            Log::info("ChipsManager: panel " + std::to_string(i) + " is not in this scene yet");
        }
    }
    onClose();
}

void ChipsManager::onClose() { show(addChipsCanvas, false); }

}  // namespace vantor
