/*
 * Supplies avatar pictures by index and, in the "Menu" scene, builds a chooser with one entry per
 * avatar. The choice lives in the stored "DP" value, not in a field: setDp writes it first, then
 * the profile panel and UpdateUi read it back. An entry's position in the chooser is its avatar's
 * index.
 */
#include "profile/UserDP.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "engine/StaticRegistry.h"
#include "profile/AvatarItem.h"
#include "profile/UserProfileManager.h"

#include <limits>
#include <string>

namespace vantor {

Ptr<UserDP> UserDP::instance;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] { UserDP::instance = nullptr; });

Image* entryImage(GameObject& entry) {
    if (auto* image = entry.getComponent<Image>()) return image;
    return entry.getComponentInChildren<Image>(true);
}
}  // namespace

std::vector<SpritePtr> UserDP::builtInAvatars() {
    std::vector<SpritePtr> out;
    for (int i = 0; i < kBuiltInAvatars; ++i) out.push_back(SpriteRegistry::get("avatar/" + std::to_string(i)));
    return out;
}

void UserDP::awake() {
    instance = this;
    // Only the main menu offers the chooser; other scenes just need pictures.
    if (Engine::current().activeSceneName() == "Menu") SetupAvatars();
}

void UserDP::onDestroy() {
    if (instance == this) instance = nullptr;
}

SpritePtr UserDP::getSprite(std::int32_t i) const {
    if (avatars.empty()) return nullptr;
    // With 8 avatars, both -1 and 9 give picture 0.
    if (i < 0 || static_cast<std::size_t>(i) >= avatars.size()) return avatars.front();
    return avatars[static_cast<std::size_t>(i)];
}

void UserDP::setDp(std::int32_t i) {
    Log::info("Setting DP:" + std::to_string(i));
    Engine::current().settings().setInt("DP", i);
    // A scene may have no profile panel; the choice is stored all the same.
    if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
    UpdateUi();
}

void UserDP::SetupAvatars() {
    if (!list) {
        Log::warning("UserDP: no list to build the avatar chooser in");
        return;
    }
    if (!avatarTemplate) {
        Log::warning("UserDP: no avatar template to build the chooser from");
        return;
    }
    // The list should be empty here: UpdateUi matches entries by their position among its
    // children, so an earlier child would shift every index.
    Engine& engine = Engine::current();
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        GameObject* entry = engine.instantiate(avatarTemplate, list.get());
        if (!entry) continue;
        auto* item = entry->getComponentInChildren<AvatarItem>(true);
        // The picture named by the entry's AvatarItem goes first; entryImage is the fallback.
        Image* image = item && item->picture ? item->picture.get() : entryImage(*entry);
        if (image) image->sprite = avatars[i];
        if (item) item->id = static_cast<std::int32_t>(i);
    }
    UpdateUi();
}

void UserDP::UpdateUi() {
    if (!list) return;
    const auto& entries = list->children();
    // A stored index beyond the entries matches none of them, so no entry is marked, while
    // getSprite shows the first picture for it.
    const std::int32_t chosen =
        Engine::current().settings().readInt("DP", 0, std::numeric_limits<std::int32_t>::max(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool selected = chosen >= 0 && static_cast<std::size_t>(chosen) == i;
        auto* item = entries[i]->getComponentInChildren<AvatarItem>(true);
        // An entry with a highlight image shows the choice through that image and keeps its
        // picture untinted; without one the picture itself takes the tint.
        if (Image* mark = item ? item->highlight.get() : nullptr) {
            mark->color = selected ? selectedItemColor : Color::white();
            mark->setVisible(selected);
        } else if (auto* image = entryImage(*entries[i])) {
            image->color = selected ? selectedItemColor : Color::white();
        }
    }
}

}  // namespace vantor
