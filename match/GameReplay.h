#pragma once

#include "rules/TableState.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace vantor {

// A game is its start and its moves: GameReplay feeds the events of a game
// record (GameRecord's JSON lines) into a rules::TableState and checks each
// one the record states (where a dealt card goes, every play, every reveal,
// each trick's winner and counts, the end's result and scores) against what
// the table makes of the moves.
class GameReplay {
public:
    // Takes one event. False, with problem() saying why, when the record and
    // the table disagree; every later event is then refused too.
    bool feed(const nlohmann::json& event);

    // The table once the deal is complete; nothing before.
    const std::optional<rules::TableState>& table() const { return table_; }
    // Whether the end event has been taken and agreed.
    bool ended() const { return ended_; }
    const std::string& problem() const { return problem_; }

    // Replays a whole record file: empty when every line agrees and the game
    // ended, otherwise what is wrong, with its line number.
    static std::string checkFile(const std::filesystem::path& file);

private:
    bool fail(const std::string& why);
    bool deal(const nlohmann::json& event);
    bool trump(const nlohmann::json& event);
    bool play(const nlohmann::json& event);
    bool trick(const nlohmann::json& event);
    bool end(const nlohmann::json& event);

    bool started_ = false;
    int caller_ = 0;
    int carried_ = 0;
    std::array<CardValue, rules::kDeckSize> deck_{};
    int dealt_ = 0;
    std::optional<rules::TableState> table_;
    // A reveal line comes just before the play that turns the card.
    std::optional<std::pair<int, CardValue>> reveal_;
    std::optional<rules::PlayOutcome> trickDue_;
    bool ended_ = false;
    std::string problem_;
};

}  // namespace vantor
