/*
 * Assembles the scene of a two-device match: the lobby's controls, the opponent's profile panel,
 * the quit dialog and, through MultiplayerTable, the table itself. The buttons hold no game logic;
 * their callbacks pass the click on to the lobby, Wi-Fi, profile, menu or quit component. The
 * lobby in turn receives pointers to the texts and buttons it works with. Everything is created
 * and wired while local unique_ptrs own it, and only then handed to the scene. Leaving depends on
 * the MultiPlayerGameController, which is asked at the moment of the click whether a bet is at
 * stake.
 */
#include "scenes/MultiplayerGameScene.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "multiplayer/NetDiscovery.h"
#include "multiplayer/NetManager.h"
#include "multiplayer/OppUserProfile.h"
#include "multiplayer/Player.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/WiFiManager.h"
#include "net/NetworkIdentity.h"
#include "profile/UserDP.h"
#include "scenes/LoaderObjects.h"
#include "scenes/MultiplayerTable.h"
#include "scenes/QuitDialogObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiParts.h"
#include "shell/MenuBehavior.h"
#include "shell/SceneController.h"
#include "shell/WindowManager.h"

namespace vantor {

namespace {

// Builds a new, unowned player object on each call, so NetManager can take the function itself as
// its prefab. The identity carries an asset id, where the table's fixed objects carry scene ids.
std::unique_ptr<GameObject> makePlayerObject() {
    auto object = GameObject::create("Player");
    object->setTag(Player::kTag);
    object->addComponent<NetworkIdentity>()->setAssetId(Player::kAssetId);
    object->addComponent<Player>();
    return object;
}

}  // namespace

void MultiplayerGameScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);
    Text* title = UiParts::label(*canvas, "Title", {0, -290, 0}, {800, 80}, "Play on Two Devices", 52);
    title->bold = true;

    auto lobbyObject = GameObject::create(NetManager::kObjectName);
    lobbyObject->addComponent<NetDiscovery>();
    auto* lobby = lobbyObject->addComponent<NetManager>();
    auto* wifi = lobbyObject->addComponent<WiFiManager>();
    lobby->playerPrefab = &makePlayerObject;
    // A SceneController, when there is one, does the loading; otherwise the engine switches
    // directly. The instance is looked up on each call, so the lambda holds no pointer that could
    // go stale.
    lobby->loadScene = [](const std::string& scene) {
        if (SceneController* loader = SceneController::instance.get())
            loader->LoadLevel(scene);
        else
            Engine::current().loadScene(scene);
    };
    // The button callbacks live on after build() returns, so they capture this handle instead of
    // the raw pointer and test it before every call.
    Ptr<NetManager> manager(lobby);

    Text* status = UiParts::label(*canvas, "StatusText", {0, -200, 0}, {1100, 70}, "", 34);
    status->gameObject().setActive(false);
    lobby->DisplaText = status;
    lobby->title = &title->gameObject();

    lobby->host = &UiParts::button(*canvas, "HostButton", {-200, -90, 0}, {320, 86}, "Host", 38, [manager] {
                       if (manager) manager->HostGame();
                   })->gameObject();
    lobby->join = &UiParts::button(*canvas, "JoinButton", {200, -90, 0}, {320, 86}, "Join", 38, [manager] {
                       if (manager) manager->Join();
                   })->gameObject();
    lobby->cancle = &UiParts::button(*canvas, "CancelButton", {0, -90, 0}, {320, 86}, "Cancel", 38, [manager] {
                         if (manager) manager->Cancle();
                     })->gameObject();
    // Cancel lies at the same height as Host and Join and overlaps both: it covers x from -160 to
    // 160, they cover -360 to -40 and 40 to 360. It therefore starts hidden, and must not be shown
    // together with them.
    lobby->cancle->setActive(false);

    // Join by address, for networks that filter broadcasts.
    GameObject* inputObject = UiParts::child(*canvas, "AddressInput", {-130, 20, 0}, {460, 64});
    auto* inputFace = inputObject->addComponent<Image>();
    inputFace->sprite = SpriteRegistry::get("ui/rounded_panel");
    inputFace->type = ImageType::Sliced;
    inputFace->color = Color(1, 1, 1, 0.95f);
    auto* input = inputObject->addComponent<InputField>();
    // Fifteen characters fit the longest dotted IPv4 address, such as 255.255.255.255.
    input->characterLimit = 15;
    Text* typed = UiParts::label(*inputObject, "Text", {10, 0, 0}, {430, 56}, "", 32, TextAlignment::MiddleLeft,
                                 Color::rgb(30, 30, 30));
    // An address stays on one line. The placeholder below uses the same rectangle and alignment,
    // so the hint sits exactly where the typed text will appear.
    typed->wrap = false;
    Text* hint = UiParts::label(*inputObject, "Placeholder", {10, 0, 0}, {430, 56}, "Host's address", 32,
                                TextAlignment::MiddleLeft, Color::rgb(120, 120, 120));
    hint->wrap = false;
    input->textComponent = typed;
    input->placeholder = hint;
    // Submitting the field does the same as the button beside it. The submitted string is ignored
    // here, because the lobby is given the field itself as addressField.
    input->onSubmit.addListener([manager](const std::string&) {
        if (manager) manager->JoinByAddress();
    });
    lobby->addressField = input;
    lobby->joinAddress = &UiParts::button(*canvas, "JoinAddressButton", {250, 20, 0}, {280, 64}, "Join by address",
                                          28, [manager] {
                                              if (manager) manager->JoinByAddress();
                                          })
                              ->gameObject();

    // The games heard while joining, two columns of rows, filled in by the
    // lobby as they come and go.
    for (std::size_t i = 0; i < NetDiscovery::kMaxGames; ++i) {
        const float x = i % 2 == 0 ? -310.0f : 310.0f;
        const float y = 20.0f + 70.0f * static_cast<float>(i / 2);
        GameObject& row = UiParts::button(*canvas, "GameRow" + std::to_string(i), {x, y, 0}, {600, 58}, "", 24,
                                          [manager, i] {
                                              if (manager) manager->JoinListed(i);
                                          })
                              ->gameObject();
        // The rows start hidden, as they share their space with the address input and the Wi-Fi
        // buttons.
        row.setActive(false);
        // Rows are appended in loop order, so gameRows[i] is the button that calls JoinListed(i).
        // Changing the order of one without the other would join the wrong game.
        lobby->gameRows.emplace_back(&row);
    }
    // While hosting: another host heard here.
    Text* otherHost = UiParts::label(*canvas, "OtherHostText", {0, 10, 0}, {1100, 60}, "", 30);
    otherHost->gameObject().setActive(false);
    lobby->otherHostText = otherHost;
    lobby->otherHostJoin = &UiParts::button(*canvas, "JoinOtherHostButton", {0, 90, 0}, {360, 64}, "Join it", 30,
                                            [manager] {
                                                if (manager) manager->JoinOtherHost();
                                            })
                                ->gameObject();
    lobby->otherHostJoin->setActive(false);

    // Wi-Fi and the hotspot, where no shared network exists.
    GameObject* wifiRow = UiParts::child(*canvas, "WifiButtons", {0, 120, 0}, {700, 70});
    Ptr<WiFiManager> wifiManager(wifi);
    UiParts::button(*wifiRow, "WifiButton", {-170, 0, 0}, {300, 64}, "Wi-Fi on/off", 28, [wifiManager] {
        if (wifiManager) wifiManager->EnableWifi();
    });
    UiParts::button(*wifiRow, "HotspotButton", {170, 0, 0}, {300, 64}, "Open a hotspot", 28, [wifiManager] {
        if (wifiManager) wifiManager->EnableHotSpot();
    });
    lobby->wifiButtons = wifiRow;

    auto panelRoot = UiParts::overlay("OppProfilePanel", 500);
    // On the lobby object: the panel itself starts closed.
    auto* profile = lobbyObject->addComponent<OppUserProfile>();
    Ptr<OppUserProfile> profilePtr(profile);
    GameObject& box = UiParts::box(*panelRoot, "OppProfileBox", {0, 0, 0}, {720, 480})->gameObject();
    auto* dp = UiParts::child(box, "OppPicture", {-220, -110, 0}, {160, 160})->addComponent<Image>();
    dp->preserveAspect = true;
    profile->dp = dp;
    profile->nameText = UiParts::label(box, "OppName", {90, -110, 0}, {420, 60}, "", 38, TextAlignment::MiddleLeft);
    profile->nameText->bold = true;
    profile->totalCoin = UiParts::label(box, "OppCoins", {-170, 40, 0}, {320, 90}, "", 30);
    profile->totalMatch = UiParts::label(box, "OppMatches", {170, 40, 0}, {320, 90}, "", 30);
    profile->totalWin = UiParts::label(box, "OppWins", {-170, 140, 0}, {320, 90}, "", 30);
    profile->totalCollectedCoin = UiParts::label(box, "OppCollected", {170, 140, 0}, {320, 90}, "", 30);
    UiParts::button(box, "OppCloseButton", {300, -200, 0}, {90, 60}, "X", 32, [profilePtr] {
        if (profilePtr) profilePtr->onCloseClick();
    });
    // A plain pointer to the panel: panelRoot keeps ownership until the scene takes it over below.
    profile->userProfile = panelRoot.get();
    auto pictures = GameObject::create("UserDP");
    pictures->addComponent<UserDP>()->avatars = UserDP::builtInAvatars();

    auto menuObject = GameObject::create("MenuBehavior");
    Ptr<MenuBehavior> menu = menuObject->addComponent<MenuBehavior>();
    // The back key's dialog: the other machine plays on while it is open,
    // and it names the bet a running game would cost.
    auto windowManager = QuitDialogObjects::makeWindowManager();
    Ptr<WindowManager> quit = windowManager->getComponent<WindowManager>();
    quit->keepsClock = true;
    // The controller does not exist yet at this point, since MultiplayerTable::build makes it
    // further down. It is looked up each time the question is needed, and without one the standard
    // question is used.
    quit->questionNow = [] {
        const auto* gc = MultiPlayerGameController::instance.get();
        return gc ? gc->leaveQuestion() : std::string(WindowManager::kQuestion);
    };
    // Gives true only if there is a controller and its leaveOnPurpose() returned true; without a
    // controller nothing is called.
    quit->onLeave = [] {
        auto* gc = MultiPlayerGameController::instance.get();
        return gc && gc->leaveOnPurpose();
    };
    // Between games the Menu button leaves at once; during one it asks first.
    UiParts::button(*canvas, "BackButton", {-520, 300, 0}, {200, 64}, "Menu", 30, [menu, quit] {
        const auto* gc = MultiPlayerGameController::instance.get();
        // With a bet of 50 at stake the dialog opens and the return skips the menu call; with a
        // bet of 0, or no controller, the menu call runs directly.
        if (gc && gc->betAtStake() > 0 && quit) {
            quit->DoQuit();
            return;
        }
        if (menu) menu->onClickMenuSetupGame();
    });

    // Moving a unique_ptr hands over the same object, so the pointers wired above stay valid. The
    // local owners are empty from here on, which is why the last statement reaches the panel
    // through profile->userProfile and not through panelRoot.
    scene.add(std::move(canvas));
    MultiplayerTable::build(scene);
    scene.add(std::move(lobbyObject));
    scene.add(std::move(pictures));
    scene.add(std::move(panelRoot));
    scene.add(std::move(menuObject));
    scene.add(std::move(windowManager));
    scene.add(makeSoundManager());
    scene.add(makeLoader());
    // The panel starts closed (added after its parts, so they are all made).
    profile->userProfile->setActive(false);
}

}  // namespace vantor
