#include "shell/BetRange.h"

#include <algorithm>

namespace vantor {

BetRange BetRange::forBalance(std::int64_t balance) {
    BetRange r;
    if (balance < kMinBet) return r;
    r.playable = true;
    r.max = static_cast<std::int32_t>(std::min<std::int64_t>(balance, kMaxBet));
    // About 10 to 25 stops on the track, whatever the span: hundreds for a
    // small balance, thousands and more for a large one.
    if (r.max <= 2500)
        r.step = 100;
    else if (r.max <= 10000)
        r.step = 500;
    else if (r.max <= 25000)
        r.step = 1000;
    else
        r.step = 2500;
    return r;
}

int BetRange::stops() const { return (max - min + step - 1) / step; }

std::int32_t BetRange::betAt(int stop) const {
    const int s = std::clamp(stop, 0, stops());
    return std::min(max, min + s * step);
}

int BetRange::stopFor(std::int64_t bet) const {
    if (bet >= max) return stops();
    if (bet <= min) return 0;
    return static_cast<int>((bet - min) / step);
}

}  // namespace vantor
