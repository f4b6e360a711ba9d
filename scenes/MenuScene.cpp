#include "scenes/MenuScene.h"

#include "engine/Panel.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "platform/HouseAdPanel.h"
#include "profile/AvatarItem.h"
#include "profile/ChipsManager.h"
#include "profile/AchievementCatalog.h"
#include "profile/CoinAmount.h"
#include "profile/DailyRewardManager.h"
#include "profile/FortuneWheelManager.h"
#include "profile/NotificationManager.h"
#include "profile/PlayerName.h"
#include "profile/ThemeManager.h"
#include "profile/UserDP.h"
#include "profile/UserProfileManager.h"
#include "scenes/AchievementBoard.h"
#include "scenes/CoinNoticeObjects.h"
#include "scenes/DailyQuestPanel.h"
#include "scenes/DailyRewardWindow.h"
#include "scenes/FortuneWheelPanel.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/ThemeScreen.h"
#include "scenes/UiParts.h"
#include "scenes/MoreGamesPanel.h"
#include "scenes/NamePromptPanel.h"
#include "services/AdManager.h"
#include "services/MoreGames.h"
#include "services/ShareApp.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"
#include "shell/ClaimMark.h"
#include "shell/MenuBehavior.h"
#include "shell/PreferencesPanel.h"
#include "shell/Setting.h"
#include "shell/StoredDataNotice.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

namespace {

// Two kinds of coordinates are used below. The settings tree hangs from an unplaced root and is
// positioned from the canvas corner with kW and kH, while the menu and the boxes on overlays are
// positioned from the middle. In both, y grows downward: the title is at -270 and the bottom row
// at 250.
constexpr float kW = UiParts::kCanvasWidth;
constexpr float kH = UiParts::kCanvasHeight;

// Draw order of the panels over the menu: later ones cover earlier ones. The
// achievement board (AchievementBoard::kSortingOrder) lies between the
// free-coins panel and the coin notice.
constexpr int kSettingsOrder = 100;
constexpr int kProfileOrder = 200;
constexpr int kChipsOrder = 300;
constexpr int kNoticeOrder = 500;
constexpr int kMoreGamesOrder = 600;
constexpr int kNamePromptOrder = 640;
constexpr int kStoredDataOrder = 650;
// Highest of the orders listed here, so the question about leaving covers whichever of these
// panels is still showing.
constexpr int kExitOrder = 700;

constexpr Color kSecondaryColor = Color(0.16f, 0.3f, 0.52f, 1);
constexpr Color kQuietText = Color(1, 1, 1, 0.75f);

// Calls a member of a component that may be gone by the time of the click.
template <class T, class F>
std::function<void()> on(T* component, F call) {
    // The closure keeps a Ptr rather than the raw pointer, so a click after the component is gone
    // finds null and does nothing. The callable is copied in, so whatever it captures must itself
    // outlive the build; the callers capture small values, not references to locals.
    Ptr<T> target = component;
    return [target, call] {
        if (T* t = target.get()) call(*t);
    };
}

// A square button with a picture and a caption under it, for the shortcuts
// beside the play buttons.
Button* iconButton(GameObject& parent, const std::string& name, Vector3 position, const std::string& caption,
                   const std::string& sprite, std::function<void()> onClick) {
    // The button's own caption stays empty because the text is a separate child placed below the
    // picture. In the 150 high face the picture covers -64 to 32 and the caption 34 to 70, so they
    // do not overlap.
    Button* button = UiParts::button(parent, name, position, {150, 150}, "", 20, std::move(onClick),
                                     Color(0, 0, 0, 0.45f));
    GameObject& o = button->gameObject();
    auto* picture = UiParts::child(o, "Icon", {0, -16, 0}, {96, 96})->addComponent<Image>();
    picture->sprite = SpriteRegistry::get(sprite);
    picture->preserveAspect = true;
    // The picture lies over most of the face; with raycasts off it leaves the tap to the button
    // under it.
    picture->raycastTarget = false;
    Text* label = UiParts::label(o, "Caption", {0, 52, 0}, {150, 36}, caption, 20);
    label->bold = true;
    label->wrap = false;
    return button;
}

// A switch with its name on the left and a check box on the right; the box
// shows the "on" icon while the switch is on and the "off" icon (returned
// through offMark) while it is off, never a blank box.
Toggle* addToggle(GameObject& parent, const std::string& name, Vector3 position, const std::string& caption,
                  const std::string& onIcon, const std::string& offIcon, Ptr<Image>& offMark) {
    Image* face = UiParts::box(parent, name, position, {320, 72}, Color(1, 1, 1, 0.12f));
    GameObject& o = face->gameObject();
    UiParts::label(o, "Label", {-40, 0, 0}, {220, 60}, caption, 30, TextAlignment::MiddleLeft);
    Image* frame = UiParts::box(o, "Box", {115, 0, 0}, {58, 58}, Color(1, 1, 1, 0.9f));
    // The off mark and the check mark have the same place and size inside the frame. Toggle is
    // given only the check mark, so whoever receives offMark has to show and hide the other one in
    // step with the switch.
    auto* off = UiParts::child(frame->gameObject(), "OffMark", {}, {46, 46})->addComponent<Image>();
    off->sprite = SpriteRegistry::get(offIcon);
    off->color = Color::rgb(150, 60, 50);
    off->raycastTarget = false;
    offMark = off;
    auto* mark = UiParts::child(frame->gameObject(), "Checkmark", {}, {46, 46})->addComponent<Image>();
    mark->sprite = SpriteRegistry::get(onIcon);
    mark->color = Color::rgb(30, 110, 60);
    // The Toggle goes on the wide strip, not on the small frame, which makes the 320 x 72 face
    // with the name the switch rather than just the 58 x 58 box.
    auto* toggle = o.addComponent<Toggle>();
    toggle->graphic = mark;
    return toggle;
}

// A track with a gold fill and a white knob; the slider takes the pointer
// and the arrow keys.
Slider* volumeSlider(GameObject& parent, Vector3 position) {
    // Track and fill share this width, and the knob starts at -kWidth / 2 = -150, the left end of
    // the track. Changing the constant keeps the three in line.
    constexpr float kWidth = 300;
    GameObject* o = UiParts::child(parent, "VolumeSlider", position, {kWidth, 26});
    auto* track = o->addComponent<Image>();
    track->sprite = SpriteRegistry::get("ui/rounded_panel");
    track->type = ImageType::Sliced;
    track->color = Color(0.25f, 0.25f, 0.28f, 1);
    auto* fill = UiParts::child(*o, "Fill", {}, {kWidth, 26})->addComponent<Image>();
    fill->sprite = SpriteRegistry::get("ui/rounded_panel");
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->color = Color(0.85f, 0.62f, 0.16f, 1);
    // Neither the fill nor the knob takes the pointer, so a press anywhere along the bar lands on
    // the track, whose object carries the Slider.
    fill->raycastTarget = false;
    GameObject* handle = UiParts::child(*o, "Handle", {-kWidth / 2, 0, 0}, {28, 44});
    auto* knob = handle->addComponent<Image>();
    knob->sprite = SpriteRegistry::get("ui/rounded_panel");
    knob->type = ImageType::Sliced;
    knob->raycastTarget = false;
    auto* slider = o->addComponent<Slider>();
    slider->fillImage = fill;
    slider->handle = handle;
    return slider;
}

std::unique_ptr<GameObject> makeSettings() {
    auto root = GameObject::create("Settings");
    root->setSortingOrder(kSettingsOrder);
    auto* setting = root->addComponent<Setting>();
    setting->animator = root->addComponent<Animator>();
    auto* share = root->addComponent<ShareApp>();

    // While the panel is in, the menu under it is dimmed and takes no tap: a
    // tap beside the panel closes it.
    Button* shade = UiParts::button(*root, "SettingsShade", {kW / 2, kH / 2, 0}, {kW, kH}, "", 20,
                                    on(setting, [](Setting& s) { s.TogglePanel(false); }), Color(0, 0, 0, 0.5f));
    shade->gameObject().setActive(false);
    setting->shade = &shade->gameObject();

    // Short enough to leave the bottom row of buttons (the settings button
    // among them) uncovered while it slides; two columns: the phone game's
    // switches and services on the left, our speed and volume on the right.
    Image* panelImage = UiParts::box(*root, "SettingsPanel", {}, {720, 550});
    GameObject& panel = panelImage->gameObject();
    UiParts::label(panel, "SettingsTitle", {0, -245, 0}, {340, 56}, "Settings", 44)->bold = true;
    constexpr float kLeft = -180;
    constexpr float kRight = 180;
    setting->toggleAudio = addToggle(panel, "SoundToggle", {kLeft, -180, 0}, "Sound", "icon/sound_on",
                                     "icon/sound_off", setting->audioOffMark);
    setting->toggleVibration = addToggle(panel, "VibrationToggle", {kLeft, -106, 0}, "Vibration", "icon/vibrate_on",
                                         "icon/vibrate_off", setting->vibrationOffMark);
    UiParts::label(panel, "SettingsHint", {kLeft, -56, 0}, {340, 26}, "Both are kept for the next start.", 19,
                   TextAlignment::MiddleCenter, kQuietText);
    UiParts::label(panel, "LevelLabel", {kLeft, -26, 0}, {340, 26}, "Computer", 22);
    UiParts::levelChooser(panel, {kLeft, 14, 0}, {104, 44}, 8);
    struct Service {
        const char* name;
        const char* caption;
        float y;
        std::function<void()> onClick;
    };
    const Service services[] = {
        {"ShareButton", "Share with a friend", 66, on(share, [](ShareApp& a) { a.shareText(); })},
        {"RateUsButton", "Rate us", 116, [] {
             if (AdManager::instance) AdManager::instance->RateUs();
         }},
        {"OtherAppsButton", "Other apps", 166, [] {
             if (AdManager::instance) AdManager::instance->OtherApps();
         }},
    };
    for (const Service& e : services)
        UiParts::button(panel, e.name, {kLeft, e.y, 0}, {320, 44}, e.caption, 24, e.onClick, kSecondaryColor);

    auto* preferences = root->addComponent<PreferencesPanel>();
    UiParts::label(panel, "SpeedTitle", {kRight, -175, 0}, {320, 40}, "Animations", 28, TextAlignment::MiddleLeft);
    const std::pair<const char*, AnimationSpeed> speeds[] = {
        {"Normal", AnimationSpeed::Normal}, {"Fast", AnimationSpeed::Fast}, {"Instant", AnimationSpeed::Instant}};
    for (int i = 0; i < 3; ++i) {
        const auto& [caption, speed] = speeds[i];
        Button* b = UiParts::button(panel, std::string(caption) + "SpeedButton", {kRight - 108 + 108.0f * i, -122, 0},
                                    {100, 50}, caption, 22,
                                    on(preferences, [speed = speed](PreferencesPanel& p) { p.chooseSpeed(speed); }),
                                    kSecondaryColor);
        preferences->speedFaces[static_cast<std::size_t>(i)] = b->gameObject().getComponent<Image>();
    }
    UiParts::label(panel, "VolumeTitle", {kRight, -50, 0}, {320, 40}, "Sound volume", 28, TextAlignment::MiddleLeft);
    preferences->volumeText =
        UiParts::label(panel, "VolumeValue", {kRight, -50, 0}, {320, 40}, "", 28, TextAlignment::MiddleRight);
    preferences->volume = volumeSlider(panel, {kRight, 0, 0});
    UiParts::label(panel, "PreferencesHint", {kRight, 50, 0}, {340, 30}, "Both are kept.", 19,
                   TextAlignment::MiddleCenter, kQuietText);

    Panel::closedBy(panel, UiParts::button(panel, "SettingsCloseButton", {0, 230, 0}, {240, 54}, "Close", 30,
                                           on(setting, [](Setting& s) { s.TogglePanel(false); })));

    setting->panel = &panel;
    setting->inPosition = {kW - 370, 295, 0};
    setting->outPosition = {kW + 380, 295, 0};
    return root;
}

// A round picture button in a corner of the menu: the sound and the
// vibration switches with their icons, where a player looks for them.
Button* cornerSwitch(GameObject& parent, const std::string& name, Vector3 position, std::function<void()> onClick,
                     Ptr<Image>& icon) {
    Button* button = UiParts::button(parent, name, position, {72, 72}, "", 20, std::move(onClick), Color(0, 0, 0, 0.45f));
    // No sprite is set here. The icon shows the state of the switch, so the manager that receives
    // it through the icon reference has to choose the picture.
    auto* picture = UiParts::child(button->gameObject(), "Icon", {}, {52, 52})->addComponent<Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    icon = picture;
    return button;
}

// The picture with a ring behind it that only the chosen entry shows.
std::unique_ptr<GameObject> avatarEntry() {
    // Makes one fresh entry per call and gives it to the caller. UserDP receives the function
    // itself as its template, so it can make as many as it has avatars.
    auto entry = GameObject::create("Avatar");
    entry->transform().size = {90, 90};
    // The ring is 94 wide behind an 82 wide picture, which leaves a 6 wide border on each side. It
    // reaches 2 beyond the 90 wide entry, which the 12 of grid spacing absorbs.
    Image* ring = UiParts::box(*entry, "SelectedRing", {}, {94, 94});
    ring->raycastTarget = false;
    ring->setVisible(false);
    auto* picture = UiParts::child(*entry, "Picture", {}, {82, 82})->addComponent<Image>();
    picture->raycastTarget = false;
    // Ring and picture both ignore raycasts, so this fully transparent image is what receives the
    // tap for the Button on the same object. Removing it because it is invisible would leave the
    // entry with nothing to hit.
    entry->addComponent<Image>()->color = Color(0, 0, 0, 0);  // the click area
    entry->addComponent<Button>();
    auto* item = entry->addComponent<AvatarItem>();
    item->highlight = ring;
    item->picture = picture;
    return entry;
}

std::unique_ptr<GameObject> makeAvatarChooser() {
    auto root = GameObject::create("UserDP");
    auto* pictures = root->addComponent<UserDP>();
    pictures->avatars = UserDP::builtInAvatars();
    // The chosen face gets the app's gold frame, not a lime square.
    pictures->selectedItemColor = Color::rgb(240, 196, 80);
    pictures->avatarTemplate = avatarEntry;
    return root;
}

// The root owns the whole tree and panel points into it. The pointer stays good after root is
// moved into the scene, because moving a unique_ptr does not move the object it owns.
struct ProfileParts {
    std::unique_ptr<GameObject> root;
    GameObject* panel = nullptr;
};

// The profile panel, opened from the profile button on the menu.
ProfileParts makeProfile(UserDP& pictures, Image& menuPicture, Text& menuName, Text& menuCoins) {
    ProfileParts parts;
    parts.root = GameObject::create("UserProfileManager");
    parts.root->setSortingOrder(kProfileOrder);
    auto* profile = parts.root->addComponent<UserProfileManager>();

    GameObject* panel = parts.root->addChild(UiParts::overlay("UserProfile", 0));
    GameObject& box = UiParts::box(*panel, "ProfileBox", {}, {900, 580})->gameObject();
    UiParts::label(box, "ProfileTitle", {0, -245, 0}, {600, 60}, "Your Profile", 42)->bold = true;

    auto* picture = UiParts::child(box, "ProfilePicture", {-300, -120, 0}, {150, 150})->addComponent<Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;

    Text* name = UiParts::label(box, "ProfileName", {60, -170, 0}, {420, 54}, "", 36, TextAlignment::MiddleLeft);
    name->bold = true;
    name->fitWidth = true;

    InputField* input = UiParts::nameField(box, "NameInput", {60, -170, 0}, {420, 56}, "Type your name", 32);
    GameObject* inputObject = &input->gameObject();
    // Only Enter or Save stores the name; leaving the field any other way
    // keeps the stored one.
    input->onSubmit.addListener([p = Ptr<UserProfileManager>(profile)](const std::string&) {
        if (p) p->EditName();
    });
    inputObject->setActive(false);

    // Editing starts with the field focused, so the player can type at once.
    Button* edit = UiParts::button(box, "EditNameButton", {345, -170, 0}, {110, 54}, "Edit", 28,
                                   on(profile,
                                      [](UserProfileManager& p) {
                                          p.OnClickNameEdit();
                                          if (p.nameInput) p.nameInput->activate();
                                      }),
                                   kSecondaryColor);
    Button* save = UiParts::button(box, "SaveNameButton", {345, -170, 0}, {110, 54}, "Save", 28,
                                   on(profile, [](UserProfileManager& p) { p.EditName(); }),
                                   Color::rgb(40, 120, 70));
    save->gameObject().setActive(false);
    UiParts::label(box, "NameRule", {60, -136, 0}, {420, 24},
                   "Up to " + std::to_string(PlayerName::kMaxLength) + " characters; Enter or Save keeps it", 18,
                   TextAlignment::MiddleLeft, kQuietText);

    // One column from the name's left edge down.
    Text* coins = UiParts::label(box, "TotalCoins", {110, -95, 0}, {520, 38}, "", 28, TextAlignment::MiddleLeft);
    // The statistics count matches on two machines; games against the
    // computer live on the score card.
    UiParts::label(box, "StatisticsCaption", {110, -60, 0}, {520, 28}, "Matches on two machines:", 20,
                   TextAlignment::MiddleLeft, kQuietText);
    Text* matches = UiParts::label(box, "TotalMatches", {110, -28, 0}, {520, 36}, "", 26, TextAlignment::MiddleLeft);
    Text* wins = UiParts::label(box, "TotalWins", {110, 6, 0}, {520, 36}, "", 26, TextAlignment::MiddleLeft);
    Text* collected =
        UiParts::label(box, "TotalCollectedCoins", {110, 40, 0}, {520, 36}, "", 26, TextAlignment::MiddleLeft);

    UiParts::label(box, "ChooseAvatarText", {0, 88, 0}, {600, 36}, "Choose your picture", 26,
                   TextAlignment::MiddleCenter, kQuietText);
    // The chooser's entries: UserDP fills this list when it wakes.
    GameObject* avatarList = UiParts::child(box, "AvatarList", {0, 155, 0}, {840, 100});
    auto* grid = avatarList->addComponent<GridLayoutGroup>();
    grid->cellSize = {90, 90};
    grid->spacing = {12, 12};
    grid->childAlignment = TextAlignment::MiddleCenter;
    pictures.list = avatarList;

    Panel::closedBy(*panel, UiParts::button(box, "ProfileBackButton", {0, 240, 0}, {240, 62}, "Back", 30,
                                            on(profile, [](UserProfileManager& p) { p.GoBack(); })));
    panel->setActive(false);

    profile->userProfile = panel;
    profile->dp = picture;
    profile->nameText = name;
    profile->totalCoins = coins;
    profile->totalMatchs = matches;
    profile->totalWins = wins;
    profile->totalCollectedCoin = collected;
    profile->nameInput = input;
    profile->editNameButton = &edit->gameObject();
    profile->saveNameButton = &save->gameObject();
    profile->MainCanvas_DP = &menuPicture;
    profile->MainCanvas_UserName = &menuName;
    profile->MainCanvas_CoinsProfile = &menuCoins;
    parts.panel = panel;
    return parts;
}

std::unique_ptr<GameObject> makeChipsPanel(ChipsManager& chips) {
    auto root = UiParts::overlay("AddChipsCanvas", kChipsOrder);
    GameObject& box = UiParts::box(*root, "ChipsBox", {}, {660, 520})->gameObject();
    UiParts::label(box, "ChipsTitle", {0, -205, 0}, {600, 60}, "Free Coins", 42)->bold = true;
    struct Entry {
        const char* name;
        const char* caption;
        int panel;
        Vector3 position;
    };
    const Entry entries[] = {{"DailyRewardButton", "Daily Reward", 1, {-150, -110, 0}},
                             {"WheelButton", "Lucky Wheel", 2, {150, -110, 0}},
                             {"AchievementButton", "Achievements", 3, {-150, -15, 0}},
                             {"DailyQuestButton", "Daily Quests", 4, {150, -15, 0}}};
    for (const Entry& e : entries) {
        const int which = e.panel;
        UiParts::button(box, e.name, e.position, {270, 80}, e.caption, 30,
                        on(&chips, [which](ChipsManager& c) { c.onClickBtn(which); }), kSecondaryColor);
    }
    // The panel stays open behind the video: the player comes back to it.
    UiParts::button(box, "ChipsVideoButton", {0, 85, 0}, {570, 80}, "Watch a video for " + CoinAmount::videoReward(), 30, [] {
        if (AdManager::instance) AdManager::instance->ShowAd(2);
    }, Color::rgb(40, 120, 70));
    Panel::closedBy(*root, UiParts::button(box, "AddChipsCloseButton", {0, 195, 0}, {220, 62}, "Close", 30,
                                           on(&chips, [](ChipsManager& c) { c.onClose(); })));
    root->setActive(false);
    return root;
}

// What became of the saved game at start, when there is something to say.
std::unique_ptr<GameObject> makeStoredDataNotice(StoredDataNotice& notice) {
    auto root = UiParts::overlay("StoredDataNotice", kStoredDataOrder);
    GameObject& box = UiParts::box(*root, "StoredDataBox", {}, {860, 460})->gameObject();
    Text* title = UiParts::label(box, "StoredDataTitle", {0, -175, 0}, {800, 60}, "", 38);
    title->bold = true;
    title->color = Color::rgb(255, 220, 120);
    Text* message = UiParts::label(box, "StoredDataText", {0, -10, 0}, {800, 250}, "", 26);
    Panel::closedBy(*root, UiParts::button(box, "StoredDataOkButton", {0, 175, 0}, {220, 66}, "OK", 30,
                                           on(&notice, [](StoredDataNotice& n) { n.Close(); })));
    notice.panel = root.get();
    notice.title = title;
    notice.message = message;
    root->setActive(false);
    return root;
}

}  // namespace

void MenuScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    auto menuObject = GameObject::create("MainMenu");
    auto* menu = menuObject->addComponent<MenuBehavior>();
    auto* notification = menuObject->addComponent<NotificationManager>();
    auto* chips = menuObject->addComponent<ChipsManager>();
    auto* storedData = menuObject->addComponent<StoredDataNotice>();

    Text* title = UiParts::label(*canvas, "Title", {0, -270, 0}, {420, 110}, "Vantor", 84);
    title->bold = true;
    title->color = Color::rgb(255, 220, 120);

    // The profile at the top left: picture and name; a tap opens the panel.
    Button* profileButton = UiParts::button(*canvas, "ProfileButton", {-450, -285, 0}, {350, 110}, "", 20, {},
                                            Color(0, 0, 0, 0.45f));
    GameObject& profileArea = profileButton->gameObject();
    auto* menuPicture = UiParts::child(profileArea, "MenuAvatar", {-122, 0, 0}, {86, 86})->addComponent<Image>();
    menuPicture->preserveAspect = true;
    Text* menuName =
        UiParts::label(profileArea, "MenuUserName", {45, -16, 0}, {240, 40}, "", 26, TextAlignment::MiddleLeft);
    menuName->bold = true;
    menuName->wrap = false;
    menuName->fitWidth = true;
    UiParts::label(profileArea, "ProfileHint", {45, 22, 0}, {240, 30}, "View profile", 20,
                   TextAlignment::MiddleLeft, kQuietText);

    // The coins at the top right, with the button that leads to free coins.
    GameObject& coinsArea = UiParts::box(*canvas, "CoinsPanel", {465, -285, 0}, {320, 84}, Color(0, 0, 0, 0.45f))
                                ->gameObject();
    storedData->coinsCaption = UiParts::label(coinsArea, "CoinsCaption", {-100, 0, 0}, {100, 40},
                                              StoredDataNotice::kCoinsCaption, 22, TextAlignment::MiddleLeft,
                                              kQuietText);
    Text* menuCoins =
        UiParts::label(coinsArea, "MenuCoins", {16, 0, 0}, {170, 60}, "", 34, TextAlignment::MiddleCenter);
    menuCoins->bold = true;
    menuCoins->color = Color::rgb(255, 220, 120);
    UiParts::button(coinsArea, "AddChipsButton", {120, 0, 0}, {62, 62}, "+", 44,
                    on(chips, [](ChipsManager& c) { c.onClickAdd(); }), Color::rgb(200, 150, 30));

    // The three ways to play, large and in the middle.
    struct Choice {
        const char* name;
        const char* caption;
        int choice;
        float y;
    };
    const Choice plays[] = {{"PlayButton", "Play vs Computer", 0, -100},
                            {"MultiplayerButton", "Play on Two Devices", 5, 0},
                            {"TableButton", "Choose Your Table", 6, 100}};
    for (const Choice& c : plays) {
        const int choice = c.choice;
        UiParts::button(*canvas, c.name, {0, c.y, 0}, {480, 84}, c.caption, 38,
                        on(menu, [choice](MenuBehavior& m) { m.onClick(choice); }));
    }

    // Help, more games and settings along the bottom.
    auto settings = makeSettings();
    Setting* setting = settings->getComponent<Setting>();
    const Choice more[] = {{"HowToPlayButton", "How to Play", 1, -405},
                           {"AboutButton", "About", 2, -135},
                           {"MoreGamesButton", "More Games", 3, 135}};
    for (const Choice& c : more) {
        const int choice = c.choice;
        UiParts::button(*canvas, c.name, {c.y, 250, 0}, {250, 70}, c.caption, 30,
                        on(menu, [choice](MenuBehavior& m) { m.onClick(choice); }), kSecondaryColor);
    }
    UiParts::button(*canvas, "SettingsButton", {405, 250, 0}, {250, 70}, "Settings", 30,
                    on(setting, [](Setting& s) { s.TogglePanel(!s.isIn()); }), kSecondaryColor);
    // The sound and vibration switches in the two bottom corners, beside the row.
    auto soundObject = makeSoundManager();
    auto* sound = soundObject->getComponent<SoundManager>();
    cornerSwitch(*canvas, "SoundButton", {585, 250, 0}, on(sound, [](SoundManager& m) { m.changeStatus(); }),
                 sound->statusImage);
    auto vibrationObject = GameObject::create("VibrationManager");
    auto* vibration = vibrationObject->addComponent<VibrationManager>();
    vibration->VibSprite = {SpriteRegistry::get("icon/vibrate_off"), SpriteRegistry::get("icon/vibrate_on")};
    Ptr<Image> vibrationIcon;
    cornerSwitch(*canvas, "VibrationButton", {-585, 250, 0},
                 on(vibration, [](VibrationManager& m) { m.OnCliclVibrate(); }), vibrationIcon);
    vibration->VibIcon = &vibrationIcon->gameObject();

    auto chooser = makeAvatarChooser();
    ProfileParts profile = makeProfile(*chooser->getComponent<UserDP>(), *menuPicture, *menuName, *menuCoins);
    auto* profileManager = profile.root->getComponent<UserProfileManager>();
    profileButton->onClick.addListener(on(profileManager, [](UserProfileManager& p) { p.OnClick(); }));

    auto chipsPanel = makeChipsPanel(*chips);
    chips->addChipsCanvas = chipsPanel.get();
    auto achievements = AchievementBoard::build();
    chips->Achievement = achievements.get();
    // The wheel's video offer: a watched video gives one more spin. Until an
    // advert manager is in the run the offer does nothing.
    auto wheel = FortuneWheelPanel::build([] {
        if (AdManager::instance) AdManager::instance->ShowAd(1);
    });
    chips->Spinner = FortuneWheelPanel::spinnerCanvas(*wheel);
    auto quests = DailyQuestPanel::build();
    chips->DailyQuset = quests.get();
    // Opens by itself 3 s after the calendar comes up, when a reward is ready
    // (not on the very first start).
    auto dailyReward = DailyRewardWindow::build();
    chips->DailReward = DailyRewardWindow::window(*dailyReward);
    auto themes = ThemeScreen::build();

    // Shortcuts beside the play buttons: the daily gift and the wheel on the
    // left, the themes and the achievements on the right.
    iconButton(*canvas, "GiftButton", {-470, -85, 0}, "Daily Gift", "achievement/gift",
               on(dailyReward->getComponent<DailyRewardManager>(), [](DailyRewardManager& m) { m.OnClickGift(); }));
    iconButton(*canvas, "WheelMenuButton", {-470, 85, 0}, "Lucky Wheel", "achievement/wheel",
               on(wheel->getComponent<FortuneWheelManager>(), [](FortuneWheelManager& w) { w.ShowWheel(true); }));
    iconButton(*canvas, "ThemesButton", {470, -85, 0}, "Themes", "back/1",
               on(themes->getComponent<ThemeManager>(), [](ThemeManager& t) { t.ShowScreen(true); }));
    Button* trophies = iconButton(*canvas, "TrophiesButton", {470, 85, 0}, "Trophies", "achievement/trophy",
                                  on(chips, [](ChipsManager& c) { c.onClickBtn(3); }));
    // A gold badge on the button's corner while a trophy or a quest waits to
    // be claimed (the board lists the quests' counters too).
    Image* badge = UiParts::box(trophies->gameObject(), "ClaimMark", {58, -58, 0}, {44, 44}, Color::rgb(255, 200, 40));
    badge->raycastTarget = false;
    Text* badgeText = UiParts::label(badge->gameObject(), "ClaimMarkText", {}, {44, 44}, "!", 32,
                                     TextAlignment::MiddleCenter, Color::rgb(60, 30, 0));
    badgeText->bold = true;
    badge->gameObject().setActive(false);
    auto* claimMark = trophies->gameObject().addComponent<ClaimMark>();
    claimMark->entries = AchievementCatalog::boardEntries();
    claimMark->mark = &badge->gameObject();

    auto notice = CoinNoticeObjects::make(*notification, kNoticeOrder);

    auto storedDataPanel = makeStoredDataNotice(*storedData);
    // A new player is asked his name first, over everything else he might tap.
    auto namePrompt = NamePromptPanel::build(kNamePromptOrder);

    auto moreGames = MoreGamesPanel::build(kMoreGamesOrder);
    menu->TryMoreAppsPopUp = moreGames->getComponent<CanvasGroup>();
    // Its "Quit Game" asks, as the back key does: the exit dialog lies above it.
    moreGames->getComponent<MoreGames>()->askToQuit = on(menu, [](MenuBehavior& m) { m.askToLeave(); });

    // The calendar opens by itself only over the bare menu: no panel, no
    // dialog, no advert, no wheel turning.
    auto* dailyManager = dailyReward->getComponent<DailyRewardManager>();
    auto* wheelManager = wheel->getComponent<FortuneWheelManager>();
    std::vector<Ptr<GameObject>> panels = {profile.panel, setting->panel.get(), chipsPanel.get(), achievements.get(),
                                           themes->getComponent<ThemeManager>()->screen.get(), chips->Spinner.get(),
                                           quests.get(), notice.get(), storedDataPanel.get(), namePrompt.get()};
    Ptr<CanvasGroup> moreGamesGroup = menu->TryMoreAppsPopUp;
    Ptr<FortuneWheelManager> wheelPtr = wheelManager;
    auto exitPopup = UiParts::dialog("ExitPopup", kExitOrder, "Leave the game?", "ExitYesButton",
                                     on(menu, [](MenuBehavior& m) { m.ConfirmExit(true); }), "ExitNoButton",
                                     on(menu, [](MenuBehavior& m) { m.ConfirmExit(false); }));
    exitPopup->setActive(false);
    menu->ExitPopup = exitPopup.get();
    panels.push_back(exitPopup.get());
    dailyManager->sceneIdle = [panels, moreGamesGroup, wheelPtr] {
        for (const Ptr<GameObject>& p : panels)
            if (p && p->activeInHierarchy()) return false;
        if (moreGamesGroup && moreGamesGroup->alpha > 0) return false;
        if (wheelPtr && wheelPtr->isStarted) return false;
        for (HouseAdPanel* ad : Engine::current().findObjectsOfType<HouseAdPanel>(true))
            if (ad->isOpen()) return false;
        return !EventSystem::topmostPanel(Engine::current());
    };

    scene.add(std::move(canvas));
    scene.add(std::move(menuObject));
    // The chooser wakes before the profile, which takes its pictures from it.
    scene.add(std::move(chooser));
    scene.add(std::move(profile.root));
    scene.add(std::move(settings));
    scene.add(std::move(chipsPanel));
    scene.add(std::move(achievements));
    scene.add(std::move(themes));
    scene.add(std::move(wheel));
    scene.add(std::move(quests));
    scene.add(std::move(dailyReward));
    scene.add(std::move(notice));
    scene.add(std::move(storedDataPanel));
    scene.add(std::move(namePrompt));
    scene.add(std::move(moreGames));
    scene.add(std::move(exitPopup));
    scene.add(std::move(soundObject));
    scene.add(std::move(vibrationObject));
    scene.add(makeLoader());
    // Survives every scene from here on; the first one made stays.
    scene.add(AdManager::makeObject());
}

}  // namespace vantor
