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
#include "rules/TableState.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "services/ToastTimer.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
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

// What the table has come to: it changes with every card, trump choice and
// game over, so a run that stops changing has stalled.
long long progressStamp(const MultiPlayerGameController& gc) {
    long long stamp = gc.gamesOver() * 1000LL;
    if (const rules::TableState* t = gc.table())
        stamp += static_cast<int>(t->phase()) * 100 + t->cardsLeft(1) + t->cardsLeft(2) + 40 * (t->trumpSuite() != 0);
    return stamp;
}

// After the set-up: both machines' sides play by themselves until the games
// are over. Game time runs faster than real time (0.1 s of it for each
// kFrameGap of the clock), so a game takes about a second; the two machines
// stay in step through the host's calls alone. A joining machine without a
// number of games plays as many as the host starts, until the host ends the
// match between two games. The timeout bounds a stall: no progress on the
// table for that long.
int LanRun::playGames(HeadlessDriver& driver, const Options& options, std::chrono::steady_clock::time_point& last) {
    using Clock = std::chrono::steady_clock;
    MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
    if (!gc) {
        std::cerr << "lan: no match on this machine\n";
        return 1;
    }
    const bool followHost = !options.games;
    const int games = options.games.value_or(std::numeric_limits<int>::max());
    const int coinsBefore = UserProfileManager::Coins() + static_cast<int>(gc->betsPaid() - gc->payoutsReceived());
    auto* player =
        gc->gameObject().addComponent<MatchAutoPlayer>(games, options.seed.value_or(1) * 2 + (options.host ? 0 : 1));
    Ptr<MatchAutoPlayer> watched = player;
    // The match as it was at the last frame: the scene goes when the host
    // ends it.
    struct Seen {
        int gamesOver = 0, hostWins = 0, joinerWins = 0, draws = 0;
        bool inProgress = false;
        long long betsPaid = 0, payouts = 0;
    } seen;
    auto finalLine = [&](const Seen& m) {
        const long long expected = coinsBefore - m.betsPaid + m.payouts;
        const bool coinsAddUp = expected == UserProfileManager::Coins();
        std::cout << "lan: " << m.gamesOver << " games, host won " << m.hostWins << ", joiner won " << m.joinerWins
                  << ", drawn " << m.draws << "; coin check "
                  << (coinsAddUp ? "ok" : "FAILED (coins " + std::to_string(UserProfileManager::Coins()) +
                                              ", expected " + std::to_string(expected) + ")")
                  << std::endl;
        return coinsAddUp;
    };
    constexpr float kGameSecondsAFrameGap = 0.1f;
    long long stamp = progressStamp(*gc);
    auto lastProgress = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - lastProgress).count() <= options.timeout) {
        // A frame woken early by a message passes the game time of the
        // clock's time since the last, so messages hurry no game along.
        const auto now = Clock::now();
        const float gaps = std::chrono::duration<float>(now - last) / kFrameGap;
        last = now;
        driver.engine().frame(std::min(1.0f, gaps) * kGameSecondsAFrameGap);
        NetManager* lobby = driver.engine().findObjectOfType<NetManager>();
        if (!watched || !MultiPlayerGameController::instance || !lobby || !lobby->session().isActive()) {
            const std::string& leftNotice = MultiPlayerGameController::lastLeaveNotice();
            // A host that plays no games (a set-up run) ends the match
            // before the first is over; its bet has come back. A player
            // who left on purpose ended it, not the host's games.
            if (followHost && leftNotice.empty() && seen.gamesOver == 0) {
                std::cout << "lan: the host ended the match after the set-up" << std::endl;
                return 0;
            }
            if (followHost && leftNotice.empty() && !seen.inProgress) return finalLine(seen) ? 0 : 1;
            const std::string why = endOfMatch(driver);
            std::cerr << "lan: the match ended before its games did" << why << "\n";
            return 1;
        }
        gc = MultiPlayerGameController::instance.get();
        seen = {watched->gamesOver(), watched->hostWins(), watched->joinerWins(), watched->draws(),
                gc->gameInProgress(),  gc->betsPaid(),      gc->payoutsReceived()};
        if (const long long s = progressStamp(*gc); s != stamp) {
            stamp = s;
            lastProgress = now;
        }
        if (const rules::TableState* t = gc->table();
            options.leaveAfterTricks && gc->gameInProgress() && t && t->tricksPlayed() >= *options.leaveAfterTricks) {
            // The leave is settled once the other machine has heard it (or
            // the wait for it ran out); the table goes to the menu then.
            if (gc->leaveOnPurpose()) {
                while (MultiPlayerGameController::lastLeaveNotice().empty() &&
                       std::chrono::duration<double>(Clock::now() - now).count() <=
                           options.timeout + options.grace.value_or(NetManager::kDefaultGraceSeconds)) {
                    const auto t = Clock::now();
                    const float gaps = std::chrono::duration<float>(t - last) / kFrameGap;
                    last = t;
                    driver.engine().frame(std::min(1.0f, gaps) * kGameSecondsAFrameGap);
                    waitForNextFrame(driver.engine(), last);
                }
            }
            std::cout << "lan: left the game on purpose: " << MultiPlayerGameController::lastLeaveNotice() << "; "
                      << UserProfileManager::Coins() << " coins" << std::endl;
            const auto lingerEnd = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < lingerEnd) {
                driver.engine().frame(0.02f);
                waitForNextFrame(driver.engine(), Clock::now());
            }
            return 0;
        }
        if (watched->finished()) {
            const bool coinsAddUp = finalLine(seen);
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
    std::cerr << "lan: timed out: no progress for " << options.timeout << " s with " << seen.gamesOver << " of "
              << (followHost ? std::string("the host's") : std::to_string(games)) << " games over\n";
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
    if (options.grace) lobby->graceSeconds = *options.grace;
    if (options.host)
        lobby->HostGame();
    else if (options.address)
        lobby->JoinAddress(*options.address);
    else {
        // No person to pick a game: the first that answers.
        lobby->joinFirstAnswering = true;
        lobby->joinOnlyName = options.hostName.value_or(std::string());
        lobby->Join();
    }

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
            // A joining machine plays as many games as the host starts.
            if (options.games || !options.host) return playGames(driver, options, last);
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
