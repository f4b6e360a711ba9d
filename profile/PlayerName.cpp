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
    if (!isStorable(name) || name == kUnnamed) return "Player " + std::to_string(seat);
    return std::string(name);
}

}  // namespace vantor
