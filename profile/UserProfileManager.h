#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "profile/PlayerName.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor {

class Image;
class InputField;
class Text;

// The player's profile: the coin balance and the two-device statistics as
// process-wide values, written to the settings store on every change; and,
// as a component, the profile panel of the main menu that shows them and
// lets the player rename himself.
class UserProfileManager : public Component {
public:
    // Every change of the balance goes through here. A negative value is
    // stored as 0.
    static std::int32_t Coins();
    static void setCoins(std::int32_t value);
    static std::int32_t TotalMatches();
    static void setTotalMatches(std::int32_t value);
    static std::int32_t MatchWin();
    static void setMatchWin(std::int32_t value);
    static std::int32_t WinCoin();
    static void setWinCoin(std::int32_t value);

    // Add to a value (subtract with a negative delta), saturating at 0 and
    // 2^31 - 1 instead of wrapping; the value is written at once. Return the
    // new value.
    static std::int32_t addCoins(std::int64_t delta);
    static std::int32_t addTotalMatches(std::int64_t delta);
    static std::int32_t addMatchWin(std::int64_t delta);
    static std::int32_t addWinCoin(std::int64_t delta);

    // Loads the profile values from the settings store, or sets up a new
    // player on the very first start, without a panel in the scene. Scenes
    // that can open before the menu call it at start-up.
    static void loadProfile();
    // Whether this run set a new player up: the very first start, when
    // nothing is pushed over the menu by itself.
    static bool isFirstStart() { return newPlayerThisRun; }

    static Ptr<UserProfileManager> instance;  // the panel of the current scene

    std::int32_t isFirstGameLaunch = 0;
    std::string name = PlayerName::kUnnamed;

    Ptr<GameObject> userProfile;  // the panel
    Ptr<Image> dp;
    Ptr<Text> nameText;
    Ptr<Text> totalCoins;
    Ptr<Text> totalMatchs;
    Ptr<Text> totalWins;
    Ptr<Text> totalCollectedCoin;
    Ptr<InputField> nameInput;
    // Shown instead of each other: Edit opens the name field, Save stores
    // what it holds. Optional.
    Ptr<GameObject> editNameButton;
    Ptr<GameObject> saveNameButton;
    Ptr<Image> MainCanvas_DP;
    Ptr<Text> MainCanvas_UserName;
    Ptr<Text> MainCanvas_CoinsProfile;

    // Refreshes every picture and label from the current values.
    void UpdateProfile();
    // Opens the panel.
    void OnClick();
    // Swaps the name label for the name input.
    void OnClickNameEdit();
    // Takes the input's text, cut to PlayerName::kMaxLength, as the new name
    // and stores it; a blank text keeps the stored name. Bound to Enter in
    // the field and to the Save button only.
    void EditName();
    // Takes a typed name (cut to PlayerName::kMaxLength) as the player's and
    // stores it, as EditName does with the field's text; a blank one changes
    // nothing. True when stored.
    bool Rename(const std::string& typed);
    // Closes the panel and the name input; an unsaved edit is dropped.
    void GoBack();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void closeNameEdit();
    // The start-up rule shared by the panel and loadProfile(): returns the
    // stored "isFirstGameLaunch" as read; a returning player's name is put
    // in name, a new player's name is stored from it.
    static std::int32_t loadStored(std::string& name);

    static std::int32_t coins;
    static std::int32_t match;
    static std::int32_t win;
    static std::int32_t winCoin;
    static bool newPlayerThisRun;
    static const bool resetRegistered;
};

}  // namespace vantor
