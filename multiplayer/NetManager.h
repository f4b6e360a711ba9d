#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetworkManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class InputField;
class NetDiscovery;
class Text;

// The lobby of the scene "MultiplayerGame", on the object "NetworkManager":
// Host, Join (a game picked from those heard, or by address) and Cancel, the
// status line, the notice of another host heard while hosting, the
// numbering of the two players on the host and the hand-over to the match
// set-up when the second one exists.
class NetManager : public NetworkManager {
public:
    static constexpr const char* kObjectName = "NetworkManager";
    // Settings: where the session and the discovery run.
    static constexpr const char* kSessionPortKey = "netSessionPort";
    static constexpr const char* kDiscoveryPortKey = "netDiscoveryPort";
    static constexpr const char* kBroadcastAddressKey = "netBroadcastAddress";
    // How long a match waits for a machine that went silent, in seconds.
    static constexpr const char* kGraceKey = "netGraceSeconds";
    static constexpr int kDefaultGraceSeconds = 60;
    static constexpr std::uint16_t kDefaultSessionPort = 7777;
    static constexpr std::uint16_t kDefaultDiscoveryPort = 47777;
    static constexpr const char* kFullGame = "This game already has two players";
    static constexpr const char* kMenuScene = "Menu";
    static constexpr const char* kLooking = "Looking for games on this network...";
    static constexpr const char* kPickAGame = "Pick a game to join";
    static constexpr const char* kNoAnswer = "no answer";

    enum class State { Idle, Hosting, Looking, Connecting, SettingUp };

    bool firstPlayerJoined = false;
    std::int32_t clientCount = 0;
    Ptr<Text> DisplaText;
    Ptr<GameObject> host, join, cancle;
    Ptr<GameObject> SetupSceneObj;
    // How the lobby changes scenes; the scene builder wires the scene loader.
    std::function<void(const std::string&)> loadScene;
    // The lobby's heading, put away when the match begins.
    Ptr<GameObject> title;
    // Beyond the phone's lobby: join by typed address, Wi-Fi and hotspot.
    Ptr<InputField> addressField;
    Ptr<GameObject> joinAddress;
    Ptr<GameObject> wifiButtons;
    // The rows of the games heard while joining, one button each (its label
    // a Text below it); as many as the discovery lists at most.
    std::vector<Ptr<GameObject>> gameRows;
    // While hosting: another host heard, and the button that joins it.
    Ptr<Text> otherHostText;
    Ptr<GameObject> otherHostJoin;
    // Without a person (the --lan runs): Join connects by itself to the
    // first game heard that has not failed, and on a failure tries the
    // next; with a name, only to games of that name.
    bool joinFirstAnswering = false;
    std::string joinOnlyName;

    // Ports and broadcast address for the next session, from the settings
    // when the lobby is made; the --lan runs and tests set them.
    std::uint16_t sessionPort = kDefaultSessionPort;
    std::uint16_t discoveryPort = kDefaultDiscoveryPort;
    std::string broadcastAddress = "255.255.255.255";
    // A match keeps a silent machine's seat (or, joining, keeps connecting
    // again) this long before it ends as a lost connection.
    double graceSeconds = kDefaultGraceSeconds;

    void HostGame();
    void Join();
    // Connects to the address typed in addressField (or the one given).
    void JoinByAddress();
    void JoinAddress(const std::string& address);
    // Connects to the game on row `row` of the list heard.
    void JoinListed(std::size_t row);
    // While hosting: stops and joins the other host heard instead.
    void JoinOtherHost();
    void Cancle();
    void DisableAllButtons();

    State state() const { return state_; }
    std::string statusText() const;
    void setStatus(const std::string& text);
    // Connects to a host; `label` is how the status line names it.
    void connectTo(const std::string& address, std::uint16_t port, const std::string& label);
    // What the row of a game heard says.
    static std::string rowText(const NetDiscovery& discovery, std::size_t row);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    std::optional<std::string> OnServerConnect(const NetConnectionRef& connection) override;
    void OnServerAddPlayer(const NetConnectionRef& connection, int playerControllerId) override;
    void OnServerDisconnect(const NetConnectionRef& connection) override;
    void OnClientConnect(const NetConnectionRef& connection) override;
    void OnClientDisconnect(const NetConnectionRef& connection) override;
    void OnClientRefused(const std::string& reason) override;
    void OnClientConnectFailed(const std::string& reason) override;
    bool OnServerHold(const NetConnectionRef& connection) override;
    void OnServerResume(const NetConnectionRef& old, const NetConnectionRef& now) override;
    bool OnClientHold(const NetConnectionRef& connection) override;
    void OnClientResume(const NetConnectionRef& connection) override;

private:
    void SetPortAndAddress();
    // The match finds the two player objects here.
    void handPlayersToMatch();
    // Stops what runs, logging a failure as the lobby always has.
    void stopSession();
    void showIdle();
    void show(GameObject* object, bool shown);
    // Host, Join, join by address and the Wi-Fi buttons: the lobby's choices.
    void showChoices(bool shown);
    // To the menu, through loadScene when the scene builder wired it (the
    // scene loader lives above this layer), else straight through the engine.
    void toMenu();
    // The other machine is gone: a toast, and the lobby (or, once the match
    // has begun, the menu).
    void connectionLost(const std::string& message);
    NetDiscovery* discovery() const;
    // The list heard changed: the rows, the other host's notice, and
    // without a person the next game to try.
    void gamesChanged();
    void showGames();
    void joinGame(const std::string& address, std::uint16_t port, const std::string& label);
    // The game picked from the list could not be joined: its row says why
    // and the lobby goes on looking.
    void pickFailed(const std::string& why, const std::string& status);
    void pickNext();
    // The wait for a silent machine ran out.
    void peerGaveUp();
    NetConnectionRef heldSeat_;

    struct Picked {
        std::string address;
        std::uint16_t port = 0;
    };
    State state_ = State::Idle;
    // The game of the list being joined.
    std::optional<Picked> picked_;
    // Without a person: the next try waits for the frame after a failure,
    // when the failed client has stopped.
    bool pickPending_ = false;
    bool leavingMatch_ = false;
};

}  // namespace vantor
