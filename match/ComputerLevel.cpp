/*
 * Turns the stored difficulty and search settings into values the rest of the game can use. Names
 * map both ways through name and parse, so stored can read back what store writes; searchOptions
 * combines thinking time, sample count and seed. Missing or unknown levels fall back to Normal,
 * and the numbers are clamped to a fixed range.
 */
#include "match/ComputerLevel.h"

#include "ai/SearchPlayer.h"
#include "engine/CaseInsensitive.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>

namespace vantor {

const char* ComputerLevel::name(Value level) {
    switch (level) {
        case Easy: return "Easy";
        case Hard: return "Hard";
        case Normal: break;
    }
    return "Normal";
}

std::optional<ComputerLevel::Value> ComputerLevel::parse(std::string_view text) {
    // Compares with name() itself, so a new level needs adding both there and in this list.
    for (Value level : {Easy, Normal, Hard})
        if (equalsIgnoringCase(text, name(level))) return level;
    return std::nullopt;
}

ComputerLevel::Value ComputerLevel::stored() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return Normal;
    const std::string text = engine->settings().getString(kKey, "Normal");
    if (auto level = parse(text)) return *level;
    // Cut to 40 characters, so a damaged setting cannot flood the log.
    Log::warning("ComputerLevel: the stored level '" + text.substr(0, 40) + "' is not known; playing Normal");
    return Normal;
}

void ComputerLevel::store(Value level) {
    if (Engine* engine = Engine::currentOrNull()) engine->settings().setString(kKey, name(level));
}

std::string ComputerLevel::tableName(Value level) { return std::string("Computer (") + name(level) + ")"; }

std::string ComputerLevel::scoreCardName(Value level) {
    return level == Normal ? std::string("Computer") : tableName(level);
}

int ComputerLevel::thinkMs() {
    Engine* engine = Engine::currentOrNull();
    const int ms = engine ? engine->settings().getInt(kThinkKey, kDefaultThinkMs) : kDefaultThinkMs;
    // A damaged value must neither freeze the computer nor make it think for ever.
    return std::clamp(ms, 1, 5000);
}

namespace {

std::atomic<int> g_samplesWhenUnset{0};

}  // namespace

int ComputerLevel::samples() {
    Engine* engine = Engine::currentOrNull();
    const int n = engine ? engine->settings().getInt(kSamplesKey, 0) : 0;
    // A stored count wins over the run-wide one: stored 0 with 50 set for the run gives 50, and
    // stored 2000 is clamped to 1000. A result of 0 leaves the search to its time.
    const int fixed = n > 0 ? n : g_samplesWhenUnset.load(std::memory_order_relaxed);
    return std::clamp(fixed, 0, 1000);
}

void ComputerLevel::setSamplesWhenUnset(int samples) {
    g_samplesWhenUnset.store(std::max(samples, 0), std::memory_order_relaxed);
}

ai::SearchOptions ComputerLevel::searchOptions(std::uint64_t seed) {
    // thinkMs() is in milliseconds and byTime is given seconds: 30 becomes 0.03.
    ai::SearchOptions options = ai::SearchOptions::byTime(thinkMs() / 1000.0);
    options.samples = samples();
    options.seed = seed;
    return options;
}

ai::SearchOptions ComputerLevel::trumpSearchOptions(std::uint64_t seed) {
    return searchOptions(seed).forTrump();
}

}  // namespace vantor
