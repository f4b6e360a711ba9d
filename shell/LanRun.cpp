/*
 * Runs a two-device lobby without a screen, from the command options to an exit code. It builds a
 * headless engine on the given data folder, loads the multiplayer scene and starts its lobby as
 * host or joiner. Then it drives frames in real time until set-up has been seen and both players'
 * profiles are known, which gives 0. A scene or lobby that is missing, or a wait that runs out,
 * gives 1 with a message on stderr.
 */
#include "shell/LanRun.h"

#include "engine/DataFolder.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/StderrLogSink.h"
#include "multiplayer/NetManager.h"
#include "multiplayer/OppUserProfile.h"
#include "multiplayer/Player.h"
#include "net/Session.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <chrono>
#include <iostream>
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

}  // namespace

int LanRun::run(const Options& options) {
    Log::addSink(std::make_shared<StderrLogSink>());
    EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<SqliteSettingsStore>(DataFolder::settingsDatabase(options.dataDir));
    engineOptions.seed = options.seed;
    HeadlessDriver driver(std::move(engineOptions), 1.0f / 60.0f);
    StorageUtilities::StorageHandler::setDataFolder(options.dataDir);
    SceneCatalog::registerAll(driver.engine());
    UserProfileManager::loadProfile();

    if (!driver.loadScene("MultiplayerGame")) {
        std::cerr << "lan: the scene MultiplayerGame could not be loaded\n";
        return 1;
    }
    auto* lobby = driver.engine().findObjectOfType<NetManager>();
    if (!lobby) {
        std::cerr << "lan: the scene has no lobby\n";
        return 1;
    }
    // The overrides go in before the lobby is started below; an option not given leaves the
    // lobby's own value.
    if (options.port) lobby->sessionPort = *options.port;
    if (options.discoveryPort) lobby->discoveryPort = *options.discoveryPort;
    if (options.broadcast) lobby->broadcastAddress = *options.broadcast;
    // Hosting wins when an address is given too; with neither, the lobby looks for a host through
    // Join().
    if (options.host)
        lobby->HostGame();
    else if (options.address)
        lobby->JoinAddress(*options.address);
    else
        lobby->Join();

    using Clock = std::chrono::steady_clock;
    // The clock is steady, so a change of the system time cannot shorten or stretch the timeout.
    // It starts after the scene has loaded, so loading does not count.
    const auto began = Clock::now();
    auto last = began;
    bool setUp = false;
    while (true) {
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - began).count() > options.timeout) break;
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        driver.engine().frame(dt);
        // Looked up again after each frame, because the frame may have removed the lobby; the old
        // pointer must not be used past this point.
        lobby = driver.engine().findObjectOfType<NetManager>();
        if (!lobby) break;
        // Once seen, set-up stays true even if the lobby moves on to another state while the
        // profiles are still on their way.
        setUp = setUp || lobby->state() == NetManager::State::SettingUp;
        Player* other = OppUserProfile::opponent();
        Player* own = nullptr;
        for (GameObject* o : driver.engine().findGameObjectsWithTag(Player::kTag))
            if (auto* p = o->getComponent<Player>(); p && p->isLocalPlayer()) own = p;
        // The own profile counts once the host has it: on the joining device
        // that is when the host's copy has come back.
        const bool ownKnown = own && (lobby->session().isServerActive() ? own->profileKnown() : own->profileFromHost());
        // Either player may still be null here, so each pointer is tested before its profile is
        // asked for.
        if (setUp && ownKnown && other && other->profileKnown()) {
            Log::info("lan: player " + std::to_string(own->ClientId) + " \"" + own->PlayerName +
                      "\"; opponent player " + std::to_string(other->ClientId) + " \"" + other->PlayerName +
                      "\", picture " + std::to_string(other->PlayerImage) + ", " + std::to_string(other->Coins) +
                      " coins");
            // endl flushes the line, so a program reading the output sees it before the linger
            // begins.
            std::cout << "lan: set-up reached" << std::endl;
            // A moment more, so what this machine sent last is delivered
            // before the connection closes.
            const auto lingerEnd =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.linger));
            // Frames keep running during the linger, since a plain sleep would leave the session
            // unpolled. A linger of 0 skips the loop.
            while (Clock::now() < lingerEnd) {
                const auto t = Clock::now();
                driver.engine().frame(std::chrono::duration<float>(t - last).count());
                last = t;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return 0;
        }
        // Frames at about 200 a second: the session needs polling, not speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout, lobby is the one found after the last frame and no frame has run since, so
    // its state can still be read. It is null when the loop ended because the lobby was gone.
    std::cerr << "lan: timed out after " << options.timeout << " s: "
              << (lobby ? std::string(stateName(lobby->state())) + ", status \"" + lobby->statusText() + "\""
                        : std::string("the lobby is gone"))
              << (setUp ? ", set-up ran but the profiles are not both here" : "") << "\n";
    return 1;
}

}  // namespace vantor
