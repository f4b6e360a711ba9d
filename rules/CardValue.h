#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace vantor {

// A card's identity: suit 1 to 4, rank 7 to 14. (0, 0) is "no card", the value
// of a slot nothing has been dealt to yet. It lives with the pure rules so that
// the rules, both match controllers, the computer opponent and the network
// code all pass around this one type.
struct CardValue {
    std::int32_t suite = 0;
    std::int32_t rank = 0;

    // The default is the "no card" value of an undealt slot.
    constexpr CardValue() = default;
    constexpr CardValue(std::int32_t s, std::int32_t r) : suite(s), rank(r) {}

    // Equality is the only comparison: the game compares suite and rank itself.
    constexpr bool operator==(const CardValue&) const = default;
};

// "(suite, rank)", for logs and test failures.
std::ostream& operator<<(std::ostream& os, const CardValue& card);

}  // namespace vantor

// Hashing (not ordering) so tables can be keyed by card.
template <>
struct std::hash<vantor::CardValue> {
    std::size_t operator()(const vantor::CardValue& c) const noexcept {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.suite)) << 32) |
                                          static_cast<std::uint32_t>(c.rank));
    }
};
