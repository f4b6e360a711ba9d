/*
 * Turns a click's text into a point and a time, or into nothing if any part fails.
 */
#include "modes/ScriptedClick.h"

#include <charconv>
#include <cmath>

namespace vantor {

namespace {
bool number(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12px" fails; isfinite stops "nan", which would pass
    // every range comparison in parse.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}
}  // namespace

std::optional<ScriptedClick> ScriptedClick::parse(std::string_view text) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    // The order check keeps at - comma - 1 from wrapping: "640,360@2" has them at 3 and 7, giving
    // three characters, "360".
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return std::nullopt;
    double x = 0;
    double y = 0;
    double s = 0;
    if (!number(text.substr(0, comma), x) || !number(text.substr(comma + 1, at - comma - 1), y) ||
        !number(text.substr(at + 1), s))
        return std::nullopt;
    if (x < 0 || x > 1280 || y < 0 || y > 720 || s < 0) return std::nullopt;
    return ScriptedClick{{static_cast<float>(x), static_cast<float>(y)}, s};
}

}  // namespace vantor
