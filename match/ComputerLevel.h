#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

namespace ai {
struct SearchOptions;
}

// How strongly the computer plays: Normal is the rule-based player; Easy
// is that player with a chance of any legal card instead; Hard is the
// search over sampled deals. Stored as text under kKey.
class ComputerLevel {
public:
    enum Value { Easy, Normal, Hard };

    static constexpr const char* kKey = "ComputerLevel";
    // Thinking time of a Hard decision in milliseconds, and a fixed number
    // of sampled deals instead of the time (0: use the time).
    static constexpr const char* kThinkKey = "HardThinkMs";
    static constexpr const char* kSamplesKey = "HardSamples";
    static constexpr int kDefaultThinkMs = 30;

    // "Easy", "Normal", "Hard".
    static const char* name(Value level);
    // Any case; nothing for a name that is not a level.
    static std::optional<Value> parse(std::string_view text);
    // The stored level; an unknown stored name is logged and Normal is used.
    static Value stored();
    static void store(Value level);
    // The computer's name on the table: "Computer (Hard)".
    static std::string tableName(Value level);
    // Its name on the score card: "Computer" at Normal, as it has always
    // read, else with the level.
    static std::string scoreCardName(Value level);

    static int thinkMs();
    static int samples();
    // While set (a headless run), a search without a stored sample count
    // solves this many deals instead of thinking for a time, so the run
    // plays the same cards on any machine. Zero clears it.
    static void setSamplesWhenUnset(int samples);
    // A Hard search as stored: thinkMs() of time or samples() deals.
    static ai::SearchOptions searchOptions(std::uint64_t seed);
    // The same for a trump choice: once a game, and worth more thought than a card.
    static ai::SearchOptions trumpSearchOptions(std::uint64_t seed);

    ComputerLevel() = delete;
};

}  // namespace vantor
