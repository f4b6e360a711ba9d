#pragma once

#include <cstdint>
#include <string>

namespace vantor {

// The stored state of one achievement or quest counter, kept in the settings
// store under its id as {"progress":"<P>","isClaimed":"True|False"}. Both
// members are JSON strings, so records written by any version read the same.
struct AchievementRecord {
    std::int32_t progress = 0;
    bool isClaimed = false;

    // The record's stored text, joined piece by piece so its form never
    // depends on a serializer's choices.
    std::string toText() const;

    // Reads a stored text. Throws std::runtime_error (with the reason) for a
    // text that is not a JSON object or whose progress is not an integer.
    // "isClaimed" counts as false exactly when it is the text "False".
    static AchievementRecord parse(const std::string& text);

    bool operator==(const AchievementRecord&) const = default;
};

}  // namespace vantor
