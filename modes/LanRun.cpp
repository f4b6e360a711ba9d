#include "modes/LanRun.h"

#include "engine/DataFolder.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/StderrLogSink.h"
#include "engine/Text.h"
#include "match/GameRecord.h"
#include "modes/MatchAutoPlayer.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/NetManager.h"
#include "multiplayer/OppUserProfile.h"
#include "multiplayer/Player.h"
#include "net/Session.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "services/ToastTimer.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace vantor {

namespace {

const char* stateName(NetManager::State s) {
    switch (s) {
    case NetManager::State::Idle: return "idle";
    case NetManager::State::Hosting: return "hosting, waiting for a player";
    case NetManager::State::Looking: return "looking for a host";
    case NetManager::State::Connecting: return "connecting";
    case NetManager::State::SettingUp: return "setting up";
    }
    return "?";
}

// Whether the lobby took the player back to the menu when the match ended
// early, and what the menu tells him: a few frames more let both happen.
std::string endOfMatch(HeadlessDriver& driver) {
    Engine& engine = driver.engine();
    std::string told;
    for (int i = 0; i < 50 && told.empty(); ++i) {
        engine.frame(0.1f);
        if (engine.activeSceneName() != "Menu") continue;
        for (ToastTimer* t : engine.findObjectsOfType<ToastTimer>())
            if (GameObject* box = t->gameObject().child(0))
                if (Text* text = box->getComponentInChildren<Text>(true); text && !text->text.empty()) told = text->text;
    }
    std::string out;
    if (!told.empty()) out += ": \"" + told + "\"";
    // Play Again with fewer coins than the bet leads to the menu as well.
    if (const int bet = MultiPlayerGameController::BetCoins(); UserProfileManager::Coins() < bet)
        out += ": " + std::to_string(UserProfileManager::Coins()) + " coins here, less than the bet of " +
               std::to_string(bet);
    out += engine.activeSceneName() == "Menu" ? "; back at the menu" : "; still on " + engine.activeSceneName();
    return out;
}

// The loops' frames come kFrameGap apart (about 200 a second keeps the host
// well under the joining machine's limit on messages a second), or at once
// when a message arrives, so a move is answered without waiting for a frame.
constexpr std::chrono::milliseconds kFrameGap{5};

void waitForNextFrame(Engine& engine, std::chrono::steady_clock::time_point lastFrame) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(lastFrame + kFrameGap -
                                                                          std::chrono::steady_clock::now());
    if (left <= left.zero()) return;
    if (NetManager* lobby = engine.findObjectOfType<NetManager>())
        lobby->session().waitForInput(left);
    else
        std::this_thread::sleep_for(left);
}

}  // namespace

// After the set-up: both machines' sides play by themselves until the games
// are over. Game time runs faster than real time (0.1 s of it for each
// kFrameGap of the clock), so a game takes about a second; the two machines
// stay in step through the host's calls alone.
int LanRun::playGames(HeadlessDriver& driver, const Options& options, std::chrono::steady_clock::time_point began,
                      std::chrono::steady_clock::time_point& last) {
    using Clock = std::chrono::steady_clock;
    MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
    if (!gc) {
        std::cerr << "lan: no match on this machine\n";
        return 1;
    }
    const int coinsBefore = UserProfileManager::Coins() + static_cast<int>(gc->betsPaid() - gc->payoutsReceived());
    auto* player = gc->gameObject().addComponent<MatchAutoPlayer>(*options.games, options.seed.value_or(1) * 2 +
                                                                                        (options.host ? 0 : 1));
    Ptr<MatchAutoPlayer> watched = player;
    constexpr float kGameSecondsAFrameGap = 0.1f;
    while (std::chrono::duration<double>(Clock::now() - began).count() <= options.timeout) {
        // A frame woken early by a message passes the game time of the
        // clock's time since the last, so messages hurry no game along.
        const auto now = Clock::now();
        const float gaps = std::chrono::duration<float>(now - last) / kFrameGap;
        last = now;
        driver.engine().frame(std::min(1.0f, gaps) * kGameSecondsAFrameGap);
        NetManager* lobby = driver.engine().findObjectOfType<NetManager>();
        if (!watched || !MultiPlayerGameController::instance || !lobby || !lobby->session().isActive()) {
            const std::string why = endOfMatch(driver);
            std::cerr << "lan: the match ended before its games did" << why << "\n";
            return 1;
        }
        if (watched->finished()) {
            gc = MultiPlayerGameController::instance.get();
            const long long expected = coinsBefore - gc->betsPaid() + gc->payoutsReceived();
            const bool coinsAddUp = expected == UserProfileManager::Coins();
            std::cout << "lan: " << watched->gamesOver() << " games, host won " << watched->hostWins()
                      << ", joiner won " << watched->joinerWins() << ", drawn " << watched->draws() << "; coin check "
                      << (coinsAddUp ? "ok" : "FAILED (coins " + std::to_string(UserProfileManager::Coins()) +
                                                    ", expected " + std::to_string(expected) + ")")
                      << std::endl;
            // A moment more, so what this machine sent last is delivered.
            const auto lingerEnd = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < lingerEnd) {
                driver.engine().frame(0.02f);
                waitForNextFrame(driver.engine(), Clock::now());
            }
            return coinsAddUp ? 0 : 1;
        }
        waitForNextFrame(driver.engine(), last);
    }
    std::cerr << "lan: timed out after " << options.timeout << " s with "
              << (watched ? watched->gamesOver() : 0) << " of " << *options.games << " games over\n";
    return 1;
}

int LanRun::run(const Options& options) {
    Log::addSink(std::make_shared<StderrLogSink>());
    EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<SqliteSettingsStore>(DataFolder::settingsDatabase(options.dataDir));
    engineOptions.seed = options.seed;
    HeadlessDriver driver(std::move(engineOptions), 1.0f / 60.0f);
    StorageUtilities::StorageHandler::setDataFolder(options.dataDir);
    SceneCatalog::registerAll(driver.engine());
    UserProfileManager::loadProfile();
    if (!options.recordDir.empty()) GameRecord::setFolder(options.recordDir);

    if (!driver.loadScene("MultiplayerGame")) {
        std::cerr << "lan: the scene MultiplayerGame could not be loaded\n";
        return 1;
    }
    auto* lobby = driver.engine().findObjectOfType<NetManager>();
    if (!lobby) {
        std::cerr << "lan: the scene has no lobby\n";
        return 1;
    }
    if (options.port) lobby->sessionPort = *options.port;
    if (options.discoveryPort) lobby->discoveryPort = *options.discoveryPort;
    if (options.broadcast) lobby->broadcastAddress = *options.broadcast;
    if (options.host)
        lobby->HostGame();
    else if (options.address)
        lobby->JoinAddress(*options.address);
    else
        lobby->Join();

    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto last = began;
    bool setUp = false;
    while (true) {
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - began).count() > options.timeout) break;
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        driver.engine().frame(dt);
        lobby = driver.engine().findObjectOfType<NetManager>();
        if (!lobby) break;
        setUp = setUp || lobby->state() == NetManager::State::SettingUp;
        Player* other = OppUserProfile::opponent();
        Player* own = nullptr;
        for (GameObject* o : driver.engine().findGameObjectsWithTag(Player::kTag))
            if (auto* p = o->getComponent<Player>(); p && p->isLocalPlayer()) own = p;
        // The own profile counts once the host has it: on the joining device
        // that is when the host's copy has come back.
        const bool ownKnown = own && (lobby->session().isServerActive() ? own->profileKnown() : own->profileFromHost());
        if (setUp && ownKnown && other && other->profileKnown()) {
            Log::info("lan: player " + std::to_string(own->ClientId) + " \"" + own->PlayerName +
                      "\"; opponent player " + std::to_string(other->ClientId) + " \"" + other->PlayerName +
                      "\", picture " + std::to_string(other->PlayerImage) + ", " + std::to_string(other->Coins) +
                      " coins");
            std::cout << "lan: set-up reached" << std::endl;
            if (options.games) return playGames(driver, options, began, last);
            // A moment more, so what this machine sent last is delivered
            // before the connection closes.
            const auto lingerEnd =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.linger));
            while (Clock::now() < lingerEnd) {
                const auto t = Clock::now();
                driver.engine().frame(std::chrono::duration<float>(t - last).count());
                last = t;
                waitForNextFrame(driver.engine(), t);
            }
            return 0;
        }
        waitForNextFrame(driver.engine(), now);
    }
    std::cerr << "lan: timed out after " << options.timeout << " s: "
              << (lobby ? std::string(stateName(lobby->state())) + ", status \"" + lobby->statusText() + "\""
                        : std::string("the lobby is gone"))
              << (setUp ? ", set-up ran but the profiles are not both here" : "") << "\n";
    return 1;
}

}  // namespace vantor
