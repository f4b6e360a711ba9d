#include "profile/UserProfileManager.h"

#include "cards/Constants.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "profile/PlayerName.h"
#include "profile/UserDP.h"

#include <utility>

namespace vantor {

namespace {
constexpr const char* kFirstLaunchKey = "isFirstGameLaunch";
constexpr const char* kCoinsKey = "coins";
constexpr const char* kMatchKey = "match";
constexpr const char* kWinKey = "win";
constexpr const char* kWinCoinKey = "winCoin";
constexpr const char* kNameKey = "UeserName";
constexpr const char* kPictureKey = "DP";

SettingsStore& store() { return Engine::current().settings(); }

void setLabel(const Ptr<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void setPicture(const Ptr<Image>& image, const SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}

template <class T>
void setShown(const Ptr<T>& object, bool shown) {
    if (object) object->gameObject().setActive(shown);
}

void setShown(const Ptr<GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

std::int32_t UserProfileManager::coins = 0;
std::int32_t UserProfileManager::match = 0;
std::int32_t UserProfileManager::win = 0;
std::int32_t UserProfileManager::winCoin = 0;
Ptr<UserProfileManager> UserProfileManager::instance;

// Until a start-up loads them, the values read 0.
const bool UserProfileManager::resetRegistered = StaticRegistry::add([] {
    coins = 0;
    match = 0;
    win = 0;
    winCoin = 0;
    instance = nullptr;
});

std::int32_t UserProfileManager::Coins() { return coins; }

void UserProfileManager::setCoins(std::int32_t value) {
    coins = value < 0 ? 0 : value;
    store().setInt(kCoinsKey, coins);
}

std::int32_t UserProfileManager::TotalMatches() { return match; }

void UserProfileManager::setTotalMatches(std::int32_t value) {
    match = value;
    store().setInt(kMatchKey, match);
}

std::int32_t UserProfileManager::MatchWin() { return win; }

void UserProfileManager::setMatchWin(std::int32_t value) {
    win = value;
    store().setInt(kWinKey, win);
}

std::int32_t UserProfileManager::WinCoin() { return winCoin; }

void UserProfileManager::setWinCoin(std::int32_t value) {
    winCoin = value;
    store().setInt(kWinCoinKey, winCoin);
}

std::int32_t UserProfileManager::loadStored(std::string& name) {
    SettingsStore& settings = store();
    const std::int32_t firstLaunch = settings.getInt(kFirstLaunchKey);
    if (firstLaunch == 1) {
        coins = settings.getInt(kCoinsKey);
        match = settings.getInt(kMatchKey);
        win = settings.getInt(kWinKey);
        winCoin = settings.getInt(kWinCoinKey);
        name = settings.getString(kNameKey);
        // A stored name beyond the bound (a damaged or foreign value) is
        // shown cut; the stored text is left for the player to replace.
        if (std::string fit = PlayerName::bounded(name); fit != name) {
            Log::warning("UserProfileManager: the stored name (" + std::to_string(name.size()) +
                         " bytes) is longer than a name may be or not plain text; showing \"" + fit + "\"");
            name = std::move(fit);
        }
    } else if (firstLaunch == 0) {
        // A new player.
        settings.setInt(kFirstLaunchKey, 1);
        setCoins(Constants::INIT_CHIPS);
        setTotalMatches(0);
        setMatchWin(0);
        setWinCoin(0);
        settings.setString(kNameKey, name);
    }
    // Any other stored flag is not ours to interpret: the values stay as held.
    return firstLaunch;
}

void UserProfileManager::loadProfile() {
    std::string name = PlayerName::kUnnamed;
    loadStored(name);
}

void UserProfileManager::awake() {
    instance = this;
    UpdateProfile();
}

void UserProfileManager::start() {
    isFirstGameLaunch = loadStored(name);
    UpdateProfile();
}

void UserProfileManager::update() {
    // Escape is also the phone's back key.
    if (Engine::current().input().backPressed()) GoBack();
}

void UserProfileManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void UserProfileManager::UpdateProfile() {
    if (UserDP::instance) {
        SpritePtr picture = UserDP::instance->getSprite(store().getInt(kPictureKey));
        setPicture(dp, picture);
        setPicture(MainCanvas_DP, picture);
    }
    setLabel(nameText, name);
    setLabel(MainCanvas_UserName, name);
    setLabel(totalCoins, "Coins: " + std::to_string(coins));
    setLabel(MainCanvas_CoinsProfile, std::to_string(coins));
    setLabel(totalMatchs, "Total Matches: " + std::to_string(match));
    setLabel(totalWins, "Total Win: " + std::to_string(win));
    setLabel(totalCollectedCoin, "Total Coin Collected: " + std::to_string(winCoin));
}

void UserProfileManager::OnClick() {
    setShown(userProfile, true);
    UpdateProfile();
}

void UserProfileManager::OnClickNameEdit() {
    setShown(nameText, false);
    // The field starts with the name, so a small change is a small edit; a
    // player never named starts on an empty field under its placeholder.
    if (nameInput) nameInput->setTextWithoutNotify(name == PlayerName::kUnnamed ? std::string() : PlayerName::bounded(name));
    setShown(nameInput, true);
    setShown(saveNameButton, true);
    setShown(editNameButton, false);
}

void UserProfileManager::EditName() {
    // Kept as typed within the bound; a blank name would leave the player
    // nameless, so it keeps the stored one.
    if (nameInput) {
        const std::string typed = PlayerName::bounded(nameInput->text());
        if (PlayerName::isStorable(typed)) {
            name = typed;
            store().setString(kNameKey, name);
        } else {
            Log::info("UserProfileManager: an empty name is not stored; the name stays \"" + name + "\"");
        }
    }
    setLabel(nameText, name);
    closeNameEdit();
    UpdateProfile();
}

void UserProfileManager::GoBack() {
    // What was typed and not saved is dropped: the stored name stays.
    setShown(userProfile, false);
    closeNameEdit();
    UpdateProfile();
}

void UserProfileManager::closeNameEdit() {
    setShown(nameInput, false);
    setShown(saveNameButton, false);
    setShown(editNameButton, true);
    setShown(nameText, true);
}

}  // namespace vantor
