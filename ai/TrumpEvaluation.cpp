#include "ai/TrumpEvaluation.h"

#include "rules/CardNumbers.h"

namespace vantor::ai {

namespace {

// Fitted by `vantor_trumpfit --deals 40000 --seed 1 --jobs 6` (bench/trumpfit):
// least squares of the caller's outcome (1 won, 0.5 drawn, 0 lost, nothing
// carried in) for every option of 32,000 random deals, each solved with
// every card known, on these counts of the caller's hand. On the 8,000 deals
// kept out it gained 0.004 of an outcome over Normal's rule (95% interval
// -0.0006 to 0.0086).
constexpr TrumpEvaluation::Weights kWeights{{
    {0.1722, 0.0945, 0.2028, 0.2914, 0.3594, 0.3728, 0.1286, 0.0838, 0.0449, 0.0175, 0.1361, 0.0930, 0.0041, -0.0197,
     0.0415},
    {0.1673, 0.0027, 0.0981, 0.1249, 0.1390, -0.1841, 0.0487, 0.0318, 0.1772, 0.0809, 0.1461, 0.0955, -0.0401, 0.0837,
     0.2215},
}};

bool holds(CardMask hand, int suite, int rank) {
    const int bit = cardBit(CardValue(suite, rank));
    return bit >= 0 && (hand & (CardMask{1} << bit)) != 0;
}

}  // namespace

TrumpEvaluation::Features TrumpEvaluation::features(CardMask hand, int option) {
    Features f{};
    if (option < 1 || option > 4) {
        // The open row decides the suit, any of the four: the mean of their counts.
        for (int s = 1; s <= 4; ++s) {
            const Features one = features(hand, s);
            for (std::size_t i = 0; i < kFeatures; ++i) f[i] += one[i] / 4;
        }
        return f;
    }
    const int trumps = countCards(hand & suitMask(option));
    f[0] = 1;
    if (trumps >= 1) f[static_cast<std::size_t>(trumps)] = 1;  // one to five trumps, each its own weight
    f[6] = holds(hand, option, 14) ? 1 : 0;
    f[7] = holds(hand, option, 13) ? 1 : 0;
    f[8] = holds(hand, option, 12) ? 1 : 0;
    f[9] = holds(hand, option, 11) ? 1 : 0;
    for (int s = 1; s <= 4; ++s) {
        if (s == option) continue;
        f[10] += holds(hand, s, 14) ? 1 : 0;
        f[11] += holds(hand, s, 13) ? 1 : 0;
        f[12] += (hand & suitMask(s)) == 0 ? 1 : 0;
    }
    f[13] = option > 2 ? 1 : 0;
    for (int rank = 7; rank <= 14; ++rank)
        if (holds(hand, option, rank)) f[14] += (rank - 6) / 8.0;
    return f;
}

std::array<double, 5> TrumpEvaluation::scores(CardMask hand, const Weights& weights) {
    std::array<double, 5> out{};
    for (int option = 0; option <= 4; ++option) {
        const Features f = features(hand, option);
        const Features& w = weights[option == 0 ? 1 : 0];
        double v = 0;
        for (std::size_t i = 0; i < kFeatures; ++i) v += w[i] * f[i];
        out[static_cast<std::size_t>(option)] = v;
    }
    return out;
}

int TrumpEvaluation::choose(CardMask hand, const Weights& weights) {
    const std::array<double, 5> s = scores(hand, weights);
    int best = 1;
    for (int option = 2; option <= 4; ++option)
        if (s[static_cast<std::size_t>(option)] > s[static_cast<std::size_t>(best)] + 1e-12) best = option;
    return s[0] > s[static_cast<std::size_t>(best)] + 1e-12 ? 0 : best;
}

CardMask TrumpEvaluation::handOf(const InformationSet& view) {
    CardMask hand = 0;
    for (int n = 1; n <= rules::kRowLength; ++n) {
        const SlotView slot = view.ownSlot(n);
        if (slot.isShown()) {
            const int bit = cardBit(slot.card());
            if (bit >= 0) hand |= CardMask{1} << bit;
        }
    }
    return hand;
}

const TrumpEvaluation::Weights& TrumpEvaluation::weights() { return kWeights; }

}  // namespace vantor::ai
