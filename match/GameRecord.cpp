/*
 * Turns the steps of a game into JSON objects and hands each to an optional listener and, when a
 * folder is set, to a file for that game. One static state is shared by all the functions, so a
 * process has at most one record open. start picks and opens the file, the functions for the
 * single steps build their events and pass them to emit, and end sends the last event before
 * closing the stream. Without an open file, emit still serves the listener.
 */
#include "match/GameRecord.h"

#include "engine/Log.h"
#include "engine/StaticRegistry.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include <unistd.h>

namespace vantor {

namespace {

struct RecordState {
    std::filesystem::path folder;
    std::filesystem::path file;
    std::ofstream out;
    int gamesInFolder = 0;
    std::function<void(const nlohmann::json&)> listener;
};

// Built on the first call, so code that runs during static initialisation can use it too.
RecordState& state() {
    static RecordState s;
    return s;
}

// A card of suite 2 and rank 9 becomes [2,9].
nlohmann::json cardJson(CardValue c) { return nlohmann::json::array({c.suite, c.rank}); }

// The listener belongs to one application run; the folder is the process's
// choice (the command line), so it survives.
const bool kReset = StaticRegistry::add([] { state().listener = nullptr; });

}  // namespace

// Closing first cuts off a record in progress: its later events reach only the listener. The count
// restarts because file numbers belong to one folder. If the folder can't be created it is cleared
// again, which leaves writing to files off.
void GameRecord::setFolder(const std::filesystem::path& dir) {
    RecordState& s = state();
    s.out.close();
    s.file.clear();
    s.folder = dir;
    s.gamesInFolder = 0;
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::error("Game records can't be written to " + dir.string() + ": " + ec.message());
        s.folder.clear();
    }
}

std::optional<std::string> GameRecord::folderProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return std::string("not a folder");
    // A folder that exists may still refuse files (read-only, full).
    const std::filesystem::path probe = dir / (".vantor-write-check-" + std::to_string(::getpid()));
    {
        // Output is buffered, so a full disk may show only at the flush; the stream is tested
        // after it. The inner block closes the file before the probe is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "x";
        out.flush();
        if (!out) {
            std::filesystem::remove(probe, ec);
            return std::string("a file cannot be written in it");
        }
    }
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

// A listener alone is enough, even with no folder set.
bool GameRecord::enabled() { return !state().folder.empty() || state().listener; }

void GameRecord::setListener(std::function<void(const nlohmann::json&)> listener) {
    state().listener = std::move(listener);
}

std::filesystem::path GameRecord::currentFile() { return state().file; }

void GameRecord::emit(const nlohmann::json& event) {
    RecordState& s = state();
    if (s.listener) s.listener(event);
    if (s.out.is_open()) {
        // Flushed after each event, so the lines so far stay readable in the file if the program
        // stops in the middle of a game.
        s.out << event.dump() << '\n';
        s.out.flush();
    }
}

void GameRecord::start(int trumpCaller, int bet, int coinsBefore, int carriedScore) {
    RecordState& s = state();
    s.out.close();
    s.file.clear();
    if (!s.folder.empty()) {
        // Never overwrite an earlier record: skip names already taken.
        do {
            // Counts on from the last number used: in a new folder the first file is
            // game-00001.jsonl, and if 1 and 2 already exist the third pass settles on
            // game-00003.jsonl.
            ++s.gamesInFolder;
            char name[32];
            std::snprintf(name, sizeof name, "game-%05d.jsonl", s.gamesInFolder);
            s.file = s.folder / name;
        } while (std::filesystem::exists(s.file));
        s.out.open(s.file, std::ios::out | std::ios::trunc);
        if (!s.out) {
            Log::error("Game record " + s.file.string() + " can't be opened for writing");
            // The stream is not open now, so emit skips the file and the game goes on unrecorded;
            // the next start tries again with a higher number.
            s.file.clear();
        }
    }
    // Sent only once the file is open, so it becomes the record's first line.
    emit({{"event", "start"},
          {"trumpCaller", trumpCaller},
          {"bet", bet},
          {"coinsBefore", coinsBefore},
          {"carriedScore", carriedScore}});
}

void GameRecord::deal(int player, const std::string& row, int slot, CardValue card) {
    emit({{"event", "deal"}, {"player", player}, {"row", row}, {"slot", slot}, {"card", cardJson(card)}});
}

void GameRecord::trump(int suite, bool automatic, const std::vector<CardValue>& revealed) {
    nlohmann::json cards = nlohmann::json::array();
    for (CardValue c : revealed) cards.push_back(cardJson(c));
    emit({{"event", "trump"}, {"suite", suite}, {"automatic", automatic}, {"revealed", cards}});
}

void GameRecord::play(int player, int cardNumber, CardValue card) {
    emit({{"event", "play"}, {"player", player}, {"cardNumber", cardNumber}, {"card", cardJson(card)}});
}

void GameRecord::reveal(int player, int cardNumber, CardValue card) {
    emit({{"event", "reveal"}, {"player", player}, {"cardNumber", cardNumber}, {"card", cardJson(card)}});
}

void GameRecord::trick(int winner, int playerOneTricks, int playerTwoTricks) {
    emit({{"event", "trick"},
          {"winner", winner},
          {"playerOneTricks", playerOneTricks},
          {"playerTwoTricks", playerTwoTricks}});
}

void GameRecord::end(int result, int playerOneScore, int playerTwoScore, int coinsAfter) {
    emit({{"event", "end"},
          {"result", result},
          {"playerOneScore", playerOneScore},
          {"playerTwoScore", playerTwoScore},
          {"coinsAfter", coinsAfter}});
    // The end event must be out before this. The path in file stays set until the next start or
    // setFolder.
    RecordState& s = state();
    s.out.close();
}

}  // namespace vantor
