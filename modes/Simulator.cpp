#include "modes/Simulator.h"

#include "ai/SearchTask.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Random.h"
#include "engine/SqliteSettingsStore.h"
#include "match/GameController.h"
#include "match/ComputerLevel.h"
#include "match/GameRecord.h"
#include "match/LevelPlayer.h"
#include "match/TrumpSelectionManager.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"
#include "rules/Saturating.h"
#include "scenes/SceneCatalog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace vantor {

namespace {

// A game runs well under a minute of game time; far beyond that it is stuck.
constexpr double kMaxGameSeconds = 600;
constexpr int kTopUp = 10000;
// Deals a headless Hard decision solves: about its 30 ms on a desktop machine.
constexpr int kHeadlessSamples = 12;

const std::array<const char*, 5> kSuitButtons = {"Suit1", "Suit2", "Suit3", "Suit4", "SuitAuto"};

// The scene names the person's slots after their row and place.
std::string personSlotName(int cardNumber) {
    const char* row = rules::isHandCard(cardNumber)     ? "PlayerTwoHand"
                      : rules::isClosedCard(cardNumber) ? "PlayerTwoClosed"
                                                        : "PlayerTwoOpen";
    return row + std::to_string(rules::placeInRow(cardNumber) + 1);
}

// Clicks a random legal card of the person, as a player would tap it.
bool playRandomLegalCard(HeadlessDriver& driver, GameController& gc) {
    std::vector<int> legal;
    for (int n = 1; n <= 15; ++n)
        if (gc.getPlayerSelectedCardObject(n) && gc.isValidPlayerMove(n)) legal.push_back(n);
    if (legal.empty()) return false;
    int n = legal[static_cast<std::size_t>(Random::Range(0, static_cast<int>(legal.size())))];
    return driver.click(personSlotName(n));
}

// The person's card at a level, from the person's own view of the table.
bool playLevelCard(HeadlessDriver& driver, GameController& gc, ComputerLevel::Value level, int decision) {
    const int n = LevelPlayer::chooseCard(level, gc.informationSet(2), *Random::source(),
                                          ComputerLevel::searchOptions(static_cast<std::uint64_t>(decision) + 1));
    if (n == 0 || !gc.isValidPlayerMove(n)) return playRandomLegalCard(driver, gc);
    return driver.click(personSlotName(n));
}

}  // namespace

std::string Simulator::Report::summary() const {
    std::ostringstream out;
    out << "simulated " << games << " games: person won " << personWon << ", computer won "
        << computerWon << ", drawn " << drawn << "; ";
    if (coinsOk())
        out << "coin check ok";
    else
        out << "coin check FAILED (balance " << actualCoins << ", expected " << expectedCoins
            << ", difference " << (actualCoins - expectedCoins) << ")";
    if (unfinished) out << "; " << unfinished << " games did not reach the score card";
    double rate = seconds > 0 ? games / seconds : 0;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "; " << rate << " games/s";
    if (games > 0) out << "; " << gameSeconds / games << " s of game time a game";
    return out.str();
}

Simulator::Report Simulator::run(const Options& options) {
    Report report;
    auto began = std::chrono::steady_clock::now();

    EngineOptions engineOptions;
    if (options.settingsInMemory)
        engineOptions.settings = std::make_unique<MemorySettingsStore>();
    else
        engineOptions.settings =
            std::make_unique<SqliteSettingsStore>(DataFolder::settingsDatabase(options.dataDir));
    engineOptions.seed = options.seed;
    HeadlessDriver driver(std::move(engineOptions), 1.0f / 60.0f);
    StorageUtilities::StorageHandler::setDataFolder(options.dataDir);
    SceneCatalog::registerAll(driver.engine());
    GameRecord::setFolder(options.recordDir);
    if (options.speed) GamePreferences::setAnimationSpeed(*options.speed);

    int lastResult = -1;
    GameRecord::setListener([&](const nlohmann::json& event) {
        if (event.value("event", "") == "end") lastResult = event.value("result", -1);
    });

    UserProfileManager::loadProfile();
    // Followed with the same limits as the balance itself: a top-up, a bet
    // or a payout beyond 0 or 2^31 - 1 stops there.
    std::int32_t expected = UserProfileManager::Coins();
    if (!options.computer.empty()) {
        if (auto level = ComputerLevel::parse(options.computer))
            ComputerLevel::store(*level);
        else
            Log::warning("Simulator: no level '" + options.computer + "'; the computer plays the stored level");
    }
    std::optional<ComputerLevel::Value> personLevel;
    if (options.person != "random") {
        personLevel = ComputerLevel::parse(options.person);
        if (!personLevel) Log::warning("Simulator: no level '" + options.person + "'; the person plays at random");
    }
    int decisions = 0;
    // Game time here runs far ahead of the clock: searches by time would
    // depend on the machine (and the run would wait on it), so unless the
    // folder fixes a count they solve a fixed number of deals.
    ComputerLevel::setSamplesWhenUnset(kHeadlessSamples);

    for (int game = 0; game < options.games; ++game) {
        const int bet = GameController::BetCoins();
        if (UserProfileManager::Coins() < bet) {
            UserProfileManager::addCoins(kTopUp);
            expected = rules::saturatingAdd(expected, kTopUp);
            ++report.topUps;
        }
        lastResult = -1;
        driver.loadScene("SetupGame");

        const double started = driver.engine().time().unscaledTime();
        const double deadline = started + kMaxGameSeconds;
        bool reached = false;
        while (driver.engine().time().unscaledTime() < deadline) {
            // The injected clock runs far ahead of the real one; a search on
            // its own thread gets the time it would have had at the table.
            ai::SearchTask::waitWhileRunning(std::chrono::seconds(5));
            driver.step();
            Engine& engine = driver.engine();
            if (engine.activeSceneName() == "Scorecard") {
                reached = true;
                break;
            }
            if (engine.activeSceneName() != "Game") continue;
            auto* gc = engine.findObjectOfType<GameController>();
            auto* trump = engine.findObjectOfType<TrumpSelectionManager>();
            if (!gc || !trump) continue;
            if (trump->isPlayerTrumpSelector) {
                std::size_t choice = 0;
                if (personLevel) {
                    const int suite = LevelPlayer::chooseTrump(
                        *personLevel, gc->informationSet(2),
                        ComputerLevel::searchOptions(static_cast<std::uint64_t>(++decisions)).forTrump());
                    choice = suite >= 1 && suite <= 4 ? static_cast<std::size_t>(suite - 1) : 4;
                } else {
                    choice = static_cast<std::size_t>(Random::Range(0, 5));
                }
                driver.click(kSuitButtons[choice]);
            } else if (gc->whoseTurn == 2) {
                if (personLevel)
                    playLevelCard(driver, *gc, *personLevel, ++decisions);
                else
                    playRandomLegalCard(driver, *gc);
            }
        }

        ++report.games;
        report.gameSeconds += driver.engine().time().unscaledTime() - started;
        if (!reached || lastResult < 0) {
            ++report.unfinished;
            Log::error("Simulated game " + std::to_string(game + 1) + " did not reach the score card");
            break;
        }
        expected = rules::saturatingAdd(rules::saturatingAdd(expected, -std::int64_t{bet}),
                                        rules::payout(lastResult, 2, bet));
        if (lastResult == 2)
            ++report.personWon;
        else if (lastResult == 1)
            ++report.computerWon;
        else
            ++report.drawn;
    }

    ComputerLevel::setSamplesWhenUnset(0);
    GameRecord::setListener(nullptr);
    GameRecord::setFolder({});
    report.expectedCoins = expected;
    report.actualCoins = UserProfileManager::Coins();
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

}  // namespace vantor
