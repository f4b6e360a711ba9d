#include "profile/UserProfileManager.h"

#include "profile/CoinAmount.h"
#include "cards/Constants.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "profile/AchievementCatalog.h"
#include "profile/AchievementInterface.h"
#include "profile/PlayerName.h"
#include "profile/UserDP.h"
#include "rules/Saturating.h"

#include <initializer_list>
#include <limits>

#include <utility>

namespace vantor {

namespace {
// The spelling of these keys is part of the stored data: with any other spelling, "UeserName"
// included, existing profiles would not be found.
constexpr const char* kFirstLaunchKey = "isFirstGameLaunch";
constexpr const char* kCoinsKey = "coins";
constexpr const char* kMatchKey = "match";
constexpr const char* kWinKey = "win";
constexpr const char* kWinCoinKey = "winCoin";
constexpr const char* kNameKey = "UeserName";
// UserDP writes the chosen picture under this same key.
constexpr const char* kPictureKey = "DP";

SettingsStore& store() { return Engine::current().settings(); }


// Widgets left unset are skipped here and in the helpers below, so callers need no null checks.
void setLabel(const Ptr<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void setPicture(const Ptr<Image>& image, const SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}

// For a component, the whole object carrying it is switched on or off. A Ptr<GameObject> picks the
// plain overload below instead.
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
bool UserProfileManager::newPlayerThisRun = false;
Ptr<UserProfileManager> UserProfileManager::instance;

// Until a start-up loads them, the values read 0.
const bool UserProfileManager::resetRegistered = StaticRegistry::add([] {
    coins = 0;
    match = 0;
    win = 0;
    winCoin = 0;
    newPlayerThisRun = false;
    instance = nullptr;
});

std::int32_t UserProfileManager::Coins() { return coins; }

void UserProfileManager::setCoins(std::int32_t value) {
    coins = value < 0 ? 0 : value;
    store().setInt(kCoinsKey, coins);
}

std::int32_t UserProfileManager::TotalMatches() { return match; }

// Unlike setCoins, this and the two setters below store the value as given; the add functions hand
// them one that is already saturated.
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

std::int32_t UserProfileManager::addCoins(std::int64_t delta) {
    // With 30 coins a delta of -50 leaves 0, not -20.
    setCoins(rules::saturatingAdd(coins, delta));
    return coins;
}

std::int32_t UserProfileManager::addTotalMatches(std::int64_t delta) {
    setTotalMatches(rules::saturatingAdd(match, delta));
    return match;
}

std::int32_t UserProfileManager::addMatchWin(std::int64_t delta) {
    setMatchWin(rules::saturatingAdd(win, delta));
    return win;
}

std::int32_t UserProfileManager::addWinCoin(std::int64_t delta) {
    setWinCoin(rules::saturatingAdd(winCoin, delta));
    return winCoin;
}

std::int32_t UserProfileManager::loadStored(std::string& name) {
    SettingsStore& settings = store();
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t firstLaunch = settings.readInt(kFirstLaunchKey, kLowest, rules::kMaxCount, 0);
    bool profileStored = false;
    for (const char* key : {kCoinsKey, kMatchKey, kWinKey, kWinCoinKey, kNameKey})
        profileStored = profileStored || settings.holdsAnything(key);

    if (firstLaunch == 1 || profileStored) {
        // A returning player; a missing or damaged flag beside a stored
        // profile must not set a new player up over it.
        if (firstLaunch != 1)
            Log::warning("Stored \"isFirstGameLaunch\" holds " + settings.describe(kFirstLaunchKey) +
                         " beside a stored profile; keeping the profile");
        coins = settings.readInt(kCoinsKey, 0, rules::kMaxCount, 0);
        match = settings.readInt(kMatchKey, 0, rules::kMaxCount, 0);
        win = settings.readInt(kWinKey, 0, rules::kMaxCount, 0);
        winCoin = settings.readInt(kWinCoinKey, 0, rules::kMaxCount, 0);
        name = settings.readText(kNameKey, std::numeric_limits<std::size_t>::max());
        // A stored name beyond the bound (a damaged or foreign value) is
        // shown cut; the stored text is left for the player to replace.
        if (std::string fit = PlayerName::bounded(name); fit != name) {
            Log::warning("UserProfileManager: the stored name (" + std::to_string(name.size()) +
                         " bytes) is longer than a name may be or not plain text; showing \"" + fit + "\"");
            name = std::move(fit);
        }
    } else {
        // A new player, set up in one commit: a kill leaves no half profile.
        newPlayerThisRun = true;
        settings.transaction([&] {
            settings.setInt(kFirstLaunchKey, 1);
            setCoins(Constants::INIT_CHIPS);
            setTotalMatches(0);
            setMatchWin(0);
            setWinCoin(0);
            settings.setString(kNameKey, name);
        });
    }
    // Every counter counts from the first game, whether or not its board
    // has been shown.
    AchievementInterface::CreateMissingRecords(AchievementCatalog::boardIds());
    return firstLaunch;
}

void UserProfileManager::loadProfile() {
    // The name ends with this local; only the static values outlast the call.
    std::string name = PlayerName::kUnnamed;
    loadStored(name);
}

void UserProfileManager::awake() {
    instance = this;
    // Shows the values as they stand before start() loads them, which are already right if an
    // earlier scene has loaded them.
    UpdateProfile();
}

void UserProfileManager::start() {
    isFirstGameLaunch = loadStored(name);
    // Needed a second time because awake() filled the labels before this load.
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
        SpritePtr picture = UserDP::instance->getSprite(store().readInt(kPictureKey, 0, rules::kMaxCount, 0));
        setPicture(dp, picture);
        setPicture(MainCanvas_DP, picture);
    }
    // The panel's line invites a name; the menu calls an unnamed player as
    // the score card does.
    setLabel(nameText, name);
    setLabel(MainCanvas_UserName, PlayerName::shown(name));
    // Coins of a session that could not read the saved ones are not the player's.
    setLabel(totalCoins, (store().storedValuesUnread() ? "Practice coins: " : "Coins: ") + CoinAmount::format(coins));
    setLabel(MainCanvas_CoinsProfile, CoinAmount::format(coins));
    setLabel(totalMatchs, "Games played: " + std::to_string(match));
    setLabel(totalWins, "Games won: " + std::to_string(win));
    setLabel(totalCollectedCoin, "Coins won: " + CoinAmount::format(winCoin));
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
    if (nameInput) Rename(nameInput->text());
    setLabel(nameText, name);
    closeNameEdit();
    UpdateProfile();
}

bool UserProfileManager::Rename(const std::string& text) {
    const std::string typed = PlayerName::bounded(text);
    if (!PlayerName::isStorable(typed)) {
        Log::info("UserProfileManager: an empty name is not stored; the name stays \"" + name + "\"");
        return false;
    }
    name = typed;
    store().setString(kNameKey, name);
    UpdateProfile();
    return true;
}

void UserProfileManager::GoBack() {
    // What was typed and not saved is dropped: the stored name stays.
    setShown(userProfile, false);
    // The back key leads here even while the panel is closed; the calls then only set the resting
    // state again.
    closeNameEdit();
    UpdateProfile();
}

// The reverse of OnClickNameEdit and the panel's resting state: label and Edit button shown, input
// field and Save button hidden. Both ways out of an edit, saving and going back, pass through it.
void UserProfileManager::closeNameEdit() {
    setShown(nameInput, false);
    setShown(saveNameButton, false);
    setShown(editNameButton, true);
    setShown(nameText, true);
}

}  // namespace vantor
