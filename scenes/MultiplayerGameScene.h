#pragma once

namespace vantor {

class GameObject;
class Scene;

// The scene "MultiplayerGame": for now the lobby of a two-device match.
//
// Object names, for tests and tools:
//   "Background" (tagged so), "Title", "StatusText" (the lobby's status
//   line), "HostButton", "JoinButton", "CancelButton", "AddressInput" (the
//   host's address), "JoinAddressButton", "WifiButtons" with "WifiButton"
//   and "HotspotButton", "OwnPlate" ("OwnPicture", "OwnName"),
//   "OpponentPlate" ("OpponentPicture", which opens "OppProfilePanel" with
//   "OppName", "OppCoins", "OppMatches", "OppWins", "OppCollected" and
//   "OppCloseButton"), "BackButton", "NetworkManager" (NetManager,
//   NetDiscovery, WiFiManager), "SetupScene", "UserDP", "MenuBehavior",
//   "WindowManager" with "QuitCanvas", "SoundManager", "SceneController"
class MultiplayerGameScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
