/*
 * Keeps a pending prize as short comma-separated text under one settings key and pays it into the
 * profile's coins. begin stores prize and day; settle reads them back through parse, adds the
 * expected balance to the record, writes the coins and deletes the key. The order of those writes
 * lets a repeated settle tell a finished payment from an unfinished one.
 */
#include "profile/WheelPendingPrize.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/UserProfileManager.h"

#include <charconv>
#include <limits>
#include <vector>

namespace vantor {

namespace {

std::optional<std::int32_t> parseInt(const std::string& piece) {
    // Ten characters are enough for the largest 32-bit value, 2147483647; from_chars refuses
    // ten-digit numbers above it.
    if (piece.empty() || piece.size() > 10) return std::nullopt;
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // The whole piece must be used up: 12x converts to 12 but leaves ptr short of end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string WheelPendingPrize::format(const Record& r) {
    std::string text = std::to_string(r.prize) + "," + std::to_string(r.day);
    if (r.balanceAfter) text += "," + std::to_string(*r.balanceAfter);
    return text;
}

std::optional<WheelPendingPrize::Record> WheelPendingPrize::parse(const std::string& text) {
    if (text.size() > 40) return std::nullopt;
    // One empty piece to begin with keeps back() valid; "300," yields an empty second piece, which
    // parseInt refuses.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ',')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (pieces.size() < 2 || pieces.size() > 3) return std::nullopt;
    const auto prize = parseInt(pieces[0]);
    const auto day = parseInt(pieces[1]);
    if (!prize || *prize < 1 || *prize > kMaxPrize) return std::nullopt;
    if (!day || *day < 1 || *day > 31) return std::nullopt;
    Record r{*prize, *day, std::nullopt};
    if (pieces.size() == 3) {
        const auto after = parseInt(pieces[2]);
        if (!after || *after < 0) return std::nullopt;
        r.balanceAfter = after;
    }
    return r;
}

void WheelPendingPrize::begin(SettingsStore& settings, std::int32_t prize, std::int32_t day) {
    settings.setString(kKey, format({prize, day, std::nullopt}));
}

bool WheelPendingPrize::isPending(const SettingsStore& settings) { return settings.hasKey(kKey); }

std::optional<WheelPendingPrize::Record> WheelPendingPrize::read(const SettingsStore& settings) {
    if (!settings.hasKey(kKey)) return std::nullopt;
    return parse(settings.getString(kKey));
}

std::int32_t WheelPendingPrize::settle(SettingsStore& settings) {
    if (!settings.hasKey(kKey)) return 0;
    const std::optional<Record> record = read(settings);
    if (!record) {
        std::string shown = settings.getString(kKey);
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        Log::error("FortuneWheelManager: the stored wheel prize \"" + shown + "\" is damaged; it is dropped");
        settings.deleteKey(kKey);
        return 0;
    }
    // The spin counts as made on its day, even if the kill came before the
    // day was stored.
    if (settings.getInt("LastDaySpinn") != record->day) settings.setInt("LastDaySpinn", record->day);

    const std::int32_t balance = UserProfileManager::Coins();
    if (record->balanceAfter && *record->balanceAfter == balance) {
        // The coins went in before the record could be removed.
        settings.deleteKey(kKey);
        return 0;
    }
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Compared by subtraction because the sum could overflow: with balance 2147483600 and prize
    // 100 the result stops at 2147483647, and 47 is returned.
    const std::int32_t after = balance > kMax - record->prize ? kMax : balance + record->prize;
    Record paying = *record;
    paying.balanceAfter = after;
    // Must come before setCoins. With balance 500 and prize 300 the record says 800: a later
    // settle that finds 800 only deletes the record, one that finds 500 pays.
    settings.setString(kKey, format(paying));
    UserProfileManager::setCoins(after);
    settings.deleteKey(kKey);
    Log::info("FortuneWheelManager: paid the wheel prize of " + std::to_string(record->prize) + " coins");
    return after - balance;
}

}  // namespace vantor
