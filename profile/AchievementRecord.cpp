/*
 * Converts a counter's record to and from its stored JSON text. Writing uses one fixed form with
 * both values as strings. Reading is wider: progress may be a string or a JSON integer within 32
 * bits, and every failure leaves parse() as a std::runtime_error, so callers need to expect only
 * that type.
 */
#include "profile/AchievementRecord.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace vantor {

namespace {

// A decimal integer with an optional sign and surrounding blanks, as a
// hand-edited or older record may hold; anything else is damage.
std::int32_t parseProgress(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so "+5" has to lose its sign first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. A
    // value outside 32 bits sets ec.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error("progress \"" + std::string(text) + "\" is not an integer");
    return value;
}

}  // namespace

std::string AchievementRecord::toText() const {
    return "{\"progress\":\"" + std::to_string(progress) + "\",\"isClaimed\":\"" +
           (isClaimed ? "True" : "False") + "\"}";
}

AchievementRecord AchievementRecord::parse(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's parse_error is not a std::runtime_error, so it is rethrown as one.
        throw std::runtime_error(std::string("record is not JSON: ") + e.what());
    }
    if (!json.is_object()) throw std::runtime_error("record is not a JSON object");

    AchievementRecord record;
    auto progress = json.find("progress");
    if (progress == json.end()) throw std::runtime_error("record has no progress");
    if (progress->is_string()) {
        record.progress = parseProgress(progress->get_ref<const std::string&>());
    } else if (progress->is_number_unsigned() &&
               progress->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        // The range was checked at 64 bits, so the narrowing cast cannot change the value.
        record.progress = static_cast<std::int32_t>(progress->get<std::uint64_t>());
    } else if (progress->is_number_integer() && !progress->is_number_unsigned() &&
               progress->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               progress->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        // The parser stores non-negative integers as unsigned, so this branch serves negative
        // ones. A fraction such as 2.5 matches no branch and throws.
        record.progress = static_cast<std::int32_t>(progress->get<std::int64_t>());
    } else {
        throw std::runtime_error("progress " + progress->dump() + " is not an integer");
    }

    auto claimed = json.find("isClaimed");
    // A missing member, or a JSON false without quotes, reads as claimed.
    record.isClaimed = !(claimed != json.end() && claimed->is_string() &&
                         claimed->get_ref<const std::string&>() == "False");
    return record;
}

}  // namespace vantor
