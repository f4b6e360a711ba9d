/*
 * Turns a comma-terminated list of numbers into a vector and back: join() writes {4, 7} as "4,7,",
 * which parse() reads as the same two ids. parse() goes from comma to comma and gathers what it
 * had to leave out, then reports it through one warning, using a per-key record of texts already
 * logged to stay quiet on repeats.
 */
#include "profile/IdList.h"

#include "engine/Log.h"
#include "engine/StaticRegistry.h"

#include <charconv>
#include <map>

namespace vantor {

namespace {

// The last text logged per key, so a list read for every tile of a screen
// says what is wrong with it once.
std::map<std::string, std::size_t, std::less<>>& loggedTexts() {
    static std::map<std::string, std::size_t, std::less<>> logged;
    return logged;
}

const bool resetRegistered = StaticRegistry::add([] { loggedTexts().clear(); });

}  // namespace

std::string IdList::shortened(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::vector<std::int32_t> IdList::parse(std::string_view key, std::string_view text, std::size_t limit,
                                        std::string_view what, const std::function<bool(std::int32_t)>& valid) {
    std::vector<std::int32_t> ids;
    std::size_t skipped = 0;
    std::string firstBad;
    bool cut = false;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        if (comma == std::string_view::npos) break;
        // Skipped pieces count too, so a damaged text cannot outrun the limit: with limit 2,
        // "3,x,7," gives {3} and a cut at the 7. A list of exactly `limit` entries is not cut.
        if (ids.size() + skipped >= limit) {
            cut = true;
            break;
        }
        const std::string_view piece = text.substr(begin, comma - begin);
        std::int32_t value = 0;
        // The whole piece must be used up, so "12a" and " 12" are refused; a number too large for
        // 32 bits comes back as an error.
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size() && (!valid || valid(value))) {
            ids.push_back(value);
        } else {
            if (skipped == 0) firstBad = shortened(piece);
            ++skipped;
        }
        begin = comma + 1;
    }
    if (skipped == 0 && !cut) return ids;

    // Only the latest faulty text is remembered per key: faulty A, faulty B, then A again gives
    // three warnings.
    const std::size_t hash = std::hash<std::string_view>{}(text);
    auto& logged = loggedTexts();
    const auto it = logged.find(key);
    if (it != logged.end() && it->second == hash) return ids;
    logged.insert_or_assign(std::string(key), hash);

    std::string line = "Stored \"" + std::string(key) + "\":";
    if (skipped > 0) {
        line += " \"" + firstBad + "\" is not " + std::string(what);
        if (skipped > 1) line += ", nor are " + std::to_string(skipped - 1) + " more pieces";
        line += "; skipped";
    }
    if (cut) {
        if (skipped > 0) line += ";";
        line += " more than " + std::to_string(limit) + " entries, the rest is ignored";
    }
    Log::warning(line);
    return ids;
}

std::string IdList::join(const std::vector<std::int32_t>& ids) {
    std::string text;
    for (std::int32_t id : ids) text += std::to_string(id) + ",";
    return text;
}

}  // namespace vantor
