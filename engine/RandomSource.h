#pragma once

namespace vantor {

// Where the game's randomness comes from. Replaceable so tests can force the
// cases they need (a source that always answers its lower bound, a scripted one).
class RandomSource {
public:
    virtual ~RandomSource();

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;

    // A real in [0, 1], both ends included.
    virtual float value() = 0;

protected:
    RandomSource() = default;
    RandomSource(const RandomSource&) = default;
    RandomSource& operator=(const RandomSource&) = default;
};

}  // namespace vantor
