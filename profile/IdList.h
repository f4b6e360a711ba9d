#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// A stored list of numbers, each written in decimal and followed by ",": the
// owned items of a theme kind, today's quests. Damaged or oversized lists
// are read as far as they make sense, and said so once.
class IdList {
public:
    // The numbers before each comma, in order (the piece after the last
    // comma is not an entry), at most `limit` of them: a list never holds
    // more entries than its catalogue has items. A piece that is not a
    // number, or that `valid` refuses, is skipped. Everything skipped or cut
    // goes into one log line naming `key`, `what` each entry should be, and
    // the first bad piece; the same text of the same key is logged once.
    static std::vector<std::int32_t> parse(std::string_view key, std::string_view text, std::size_t limit,
                                           std::string_view what,
                                           const std::function<bool(std::int32_t)>& valid = {});

    // The text of a list, as the game writes it.
    static std::string join(const std::vector<std::int32_t>& ids);

    // A text cut for a log line: at most 60 bytes, with its length when longer.
    static std::string shortened(std::string_view text);

    IdList() = delete;
};

}  // namespace vantor
