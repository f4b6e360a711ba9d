#include "shell/NamePrompt.h"

#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/PlayerName.h"
#include "profile/UserProfileManager.h"

#include <string>

namespace vantor {

bool NamePrompt::shouldAsk() {
    SettingsStore& settings = Engine::current().settings();
    if (settings.readInt(kAskedKey, 0, 1, 0) == 1) return false;
    // A session that cannot read the saved game (nor keep an answer) is no
    // new player's.
    if (settings.storedValuesUnread()) return false;
    // Only a player set up in this run is new; one who played before the
    // question existed is not stopped by it.
    return UserProfileManager::isFirstStart();
}

void NamePrompt::start() {
    // The profile (added to the scene before this) has set a new player up by now.
    const bool ask = shouldAsk();
    if (GameObject* p = panel.get()) p->setActive(ask);
    if (!ask) return;
    Log::info("NamePrompt: a new player; asking for a name");
    if (InputField* f = field.get()) {
        f->setTextWithoutNotify("");
        f->activate();
    }
}

bool NamePrompt::isOpen() const { return panel && panel->activeSelf(); }

void NamePrompt::Confirm() {
    if (!isOpen()) return;
    const std::string typed = field ? PlayerName::bounded(field->text()) : std::string();
    if (PlayerName::isStorable(typed)) {
        if (UserProfileManager* profile = UserProfileManager::instance.get())
            profile->Rename(typed);
        else
            Log::error("NamePrompt: no profile to take the name \"" + typed + "\"");
    } else {
        Log::info("NamePrompt: no name typed; the player stays unnamed");
    }
    finish();
}

void NamePrompt::Skip() {
    if (!isOpen()) return;
    Log::info("NamePrompt: skipped; the player stays unnamed");
    finish();
}

void NamePrompt::finish() {
    Engine::current().settings().setInt(kAskedKey, 1);
    if (InputField* f = field.get()) f->deactivate();
    if (GameObject* p = panel.get()) p->setActive(false);
}

}  // namespace vantor
