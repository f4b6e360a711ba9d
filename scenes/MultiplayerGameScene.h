#pragma once

namespace vantor {

class GameObject;
class Scene;

// The scene "MultiplayerGame": the lobby of a two-device match over the
// match's table (MultiplayerTable).
//
// Object names, for tests and tools:
//   "Background" (tagged so), "Title", "StatusText" (the lobby's status
//   line), "HostButton", "JoinButton", "CancelButton", "AddressInput" (the
//   host's address), "JoinAddressButton", "WifiButtons" with "WifiButton"
//   and "HotspotButton", "GameRow0" to "GameRow7" (the games heard, each a
//   button with its "Label"), "OtherHostText" and "JoinOtherHostButton"
//   (another host heard while hosting), "OppProfilePanel" (opened by the table's
//   "PlayerTwoImage") with "OppName", "OppCoins", "OppMatches", "OppWins",
//   "OppCollected" and "OppCloseButton", "BackButton", "NetworkManager" (NetManager,
//   NetDiscovery, WiFiManager), "SetupScene", "UserDP", "MenuBehavior",
//   "WindowManager" with "QuitCanvas", "SoundManager", "SceneController"
class MultiplayerGameScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
