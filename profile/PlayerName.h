#pragma once

#include <string>
#include <string_view>

namespace vantor {

// What a player's name may be, wherever it is typed, stored or received: one
// line of at most kMaxLength characters (UTF-8 code points).
class PlayerName {
public:
    static constexpr int kMaxLength = 20;
    // What a player who never named himself is called; not a name to edit.
    static constexpr const char* kUnnamed = "Enter Your Name";

    // The name cut to kMaxLength characters, broken UTF-8 bytes and every
    // hidden control (Utf8::isHiddenControl: controls, direction overrides,
    // invisible format characters) left out. The one rule for a name typed,
    // stored or received from the other machine.
    static std::string bounded(std::string_view text);
    // Whether a typed name may replace the stored one: something other than
    // blanks.
    static bool isStorable(std::string_view text);
    // The name shown for the player in seat `seat` of a two-device match:
    // his own, or "Player <seat>" when he never named himself, so two
    // unnamed players can be told apart. Only shown, never stored.
    static std::string atSeat(std::string_view name, int seat);
    // The name shown for the player against the computer: his own, or
    // kDefault when he never named himself (the placeholder is not a name).
    static constexpr const char* kDefault = "Player";
    static std::string shown(std::string_view name);

    PlayerName() = delete;
};

}  // namespace vantor
