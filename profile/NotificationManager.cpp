#include "profile/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Toast.h"

namespace vantor {

namespace {
constexpr const char* kMenu = "Menu";
}  // namespace

bool NotificationManager::HasCoin(int coin) {
    Engine& engine = Engine::current();
    // The store, not the held value: it is what every change has written.
    const int balance = engine.settings().getInt("coins");
    if (balance < coin && engine.activeSceneName() == kMenu) {
        if (GameObject* panel = notice.get()) {
            panel->setActive(true);
        } else {
            Log::warning("NotificationManager: no notice panel to tell the player he has too few coins");
        }
        return false;
    }
    if (balance >= coin) return true;
    // Not the scene's loader: this is a way out, not a scene change the
    // player asked for.
    engine.loadScene(kMenu);
    return false;
}

void NotificationManager::CloseNotice() {
    if (GameObject* panel = notice.get()) panel->setActive(false);
}

void NotificationManager::GetCoin() { Toast::ShowToast("Watch Video For Free 1000 Coins", Toast::BOTTOM, Toast::LONG); }

}  // namespace vantor
