#pragma once

namespace vantor {

class Scene;

// The scene "Menu", the home scene, on a 1280 x 720 canvas: the title, the
// profile at the top left, the coins with the add-chips button at the top
// right, three big play buttons in the middle with two picture shortcuts on
// either side, and a row of smaller buttons at the bottom. Panels open over
// it: settings (sliding in from the right), the profile, free coins, the
// themes, the achievements, the wheel, the quests, the daily reward, the coin
// notice, more games, and the exit dialog.
//
// Object names, for tests and tools:
//   "MainMenu"            MenuBehavior, NotificationManager and ChipsManager
//   buttons of the menu:
//     "PlayButton"        play against the computer (choice 0)
//     "MultiplayerButton" play on two devices (choice 5)
//     "TableButton"       the table choice (choice 6)
//     "HowToPlayButton"   how-to-play slides (choice 1)
//     "AboutButton"       about slides (choice 2)
//     "MoreGamesButton"   more games (choice 3)
//     "SettingsButton"    slides the settings panel in or out
//     "ProfileButton"     opens the profile panel
//     "AddChipsButton"    opens the free-coins panel
//     "GiftButton"        shows or hides the daily reward calendar
//     "WheelMenuButton"   opens the fortune wheel
//     "ThemesButton"      opens the theme screen
//     "TrophiesButton"    opens the achievement board
//                         (these four: a picture "Icon" and a "Caption")
//   "MenuAvatar", "MenuUserName", "MenuCoins"
//                         the picture, name and coins on the menu itself
//   "Settings"            Setting and its Animator; the sliding panel
//                         "SettingsPanel" holds the switches "SoundToggle"
//                         and "VibrationToggle" and "SettingsCloseButton"
//   "UserDP"              the avatar chooser's UserDP
//   "UserProfileManager"  the profile's component; its panel "UserProfile"
//                         holds "ProfilePicture", "ProfileName",
//                         "EditNameButton", "NameInput", "TotalCoins",
//                         "TotalMatches", "TotalWins", "TotalCollectedCoins",
//                         "AvatarList" (one "Avatar" entry per picture) and
//                         "ProfileBackButton"
//   "AddChipsCanvas"      the free-coins panel: "DailyRewardButton",
//                         "WheelButton", "AchievementButton",
//                         "DailyQuestButton", "AddChipsCloseButton"
//   "AchievementBoard"    the achievement board (see AchievementBoard.h),
//                         opened by "AchievementButton"
//   "FortuneWheel"        the wheel; its panel "SpinnerCanvas" is opened by
//                         "WheelButton" (see FortuneWheelPanel.h)
//   "DailyQuestPanel"     today's quests, opened by "DailyQuestButton"
//                         (see DailyQuestPanel.h)
//   "DailyReward"         the calendar; its window "DailyRewardWindow" is
//                         opened by "DailyRewardButton", and by itself 3 s
//                         after the menu opens when a reward is ready
//                         (see DailyRewardWindow.h)
//   "ThemeCanvas"         the theme screen (see ThemeScreen.h)
//   "Notice"              the coin notice: "NoticeText", "GetCoinsButton",
//                         "NoticeCloseButton"
//   "TryMoreAppsPopUp"    the more-games pop-up (a CanvasGroup), with
//                         "MoreGamesList" and "MoreGamesCloseButton"
//   "ExitPopup"           the exit dialog: "ExitYesButton", "ExitNoButton"
//   "Background" (tagged so), "SoundManager", "SceneController" (the loader)
class MenuScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
