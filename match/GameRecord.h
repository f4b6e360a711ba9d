#pragma once

#include "cards/CardValue.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

// A game against the computer written as JSON lines, one object per event,
// so a game can be replayed, checked or studied afterwards. Players are 1 (the
// computer) and 2 (the person); cards are [suite, rank]. Recording is off
// until a folder is set; each game then goes into a file of its own.
class GameRecord {
public:
    // Starts writing games into dir (created when missing); empty turns it off.
    static void setFolder(const std::filesystem::path& dir);
    // Why games cannot be written into dir (created when missing, and a file
    // tried in it), or nothing when they can.
    static std::optional<std::string> folderProblem(const std::filesystem::path& dir);
    static bool enabled();
    // Every event also goes to this listener when set (tests, the simulator).
    static void setListener(std::function<void(const nlohmann::json&)> listener);

    static void start(int trumpCaller, int bet, int coinsBefore, int carriedScore);
    // row: "hand", "closed" or "open"; slot 0 to 4.
    static void deal(int player, const std::string& row, int slot, CardValue card);
    static void trump(int suite, bool automatic, const std::vector<CardValue>& revealed);
    static void play(int player, int cardNumber, CardValue card);
    static void reveal(int player, int cardNumber, CardValue card);
    static void trick(int winner, int playerOneTricks, int playerTwoTricks);
    static void end(int result, int playerOneScore, int playerTwoScore, int coinsAfter);

    // The file of the game in progress (empty when none).
    static std::filesystem::path currentFile();

private:
    static void emit(const nlohmann::json& event);
};

}  // namespace vantor
