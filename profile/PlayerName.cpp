/*
 * Turns a raw name into one fit to store or show; blank names and the unedited placeholder fall
 * back to a default.
 */
#include "profile/PlayerName.h"

#include "engine/Utf8.h"

#include <cstddef>
#include <string>

namespace vantor {

std::string PlayerName::bounded(std::string_view text) {
    return Utf8::clean(text, static_cast<std::size_t>(kMaxLength));
}

bool PlayerName::isStorable(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return true;
    return false;
}

std::string PlayerName::atSeat(std::string_view name, int seat) {
    // Seat 2 with a blank name gives "Player 2"; other names pass uncut, unlike in shown().
    if (!isStorable(name) || name == kUnnamed) return std::string(kDefault) + " " + std::to_string(seat);
    return std::string(name);
}

std::string PlayerName::shown(std::string_view name) {
    if (!isStorable(name) || name == kUnnamed) return kDefault;
    return bounded(name);
}

}  // namespace vantor
