// Fits the hand evaluation of ai/TrumpEvaluation: random deals, each trump
// option of each solved with every card known (the caller's outcome, nothing
// carried in), and least squares of those outcomes on the caller's hand
// features. The outcomes see every card, but they only ever teach a
// function of the caller's five hand cards. Prints the weights as stored,
// and, on deals kept out of the fit, the mean outcome of the fitted choice,
// of the stored one and of Normal's rule over the same deals.
//
//   vantor_trumpfit [--deals N] [--seed S] [--jobs J]

#include "ai/SearchPlayer.h"
#include "ai/TableCut.h"
#include "ai/TrumpEvaluation.h"
#include "match/LevelPlayer.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace vantor;
using ai::TrumpEvaluation;

namespace {

struct Sample {
    ai::CardMask hand = 0;
    std::array<double, 5> outcome{};  // [0] automatic, [s] suit s
    int normal = 0;                   // Normal's choice for the hand
};

Sample solveDeal(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::array<CardValue, rules::kDeckSize> deck = rules::freshDeckOrder();
    std::shuffle(deck.begin(), deck.end(), random);
    const int caller = 1 + static_cast<int>(random() % 2);
    rules::TableState t = rules::TableState::dealt(deck, caller);
    t.openTrumpChoice();
    const ai::InformationSet view = ai::informationSetOf(t, caller);
    Sample s;
    s.hand = TrumpEvaluation::handOf(view);
    s.outcome = ai::SearchPlayer::chooseTrumpSeeing(view, ai::solverInputOf(t).deal).scores;
    s.normal = LevelPlayer::chooseTrump(ComputerLevel::Normal, view, ai::SearchOptions{});
    return s;
}

// Solves (A + ridge) x = b by Gaussian elimination with pivoting.
TrumpEvaluation::Features solve(std::array<TrumpEvaluation::Features, TrumpEvaluation::kFeatures> a,
                                TrumpEvaluation::Features b) {
    constexpr std::size_t n = TrumpEvaluation::kFeatures;
    for (std::size_t i = 0; i < n; ++i) a[i][i] += 1e-6;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        std::swap(a[c], a[p]);
        std::swap(b[c], b[p]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c || a[c][c] == 0) continue;
            const double k = a[r][c] / a[c][c];
            for (std::size_t j = 0; j < n; ++j) a[r][j] -= k * a[c][j];
            b[r] -= k * b[c];
        }
    }
    TrumpEvaluation::Features x{};
    for (std::size_t i = 0; i < n; ++i) x[i] = a[i][i] != 0 ? b[i] / a[i][i] : 0;
    return x;
}

TrumpEvaluation::Features fit(const std::vector<Sample>& samples, bool automatic) {
    std::array<TrumpEvaluation::Features, TrumpEvaluation::kFeatures> a{};
    TrumpEvaluation::Features b{};
    for (const Sample& s : samples)
        for (int option = automatic ? 0 : 1; option <= (automatic ? 0 : 4); ++option) {
            const TrumpEvaluation::Features f = TrumpEvaluation::features(s.hand, option);
            const double y = s.outcome[static_cast<std::size_t>(option)];
            for (std::size_t i = 0; i < f.size(); ++i) {
                b[i] += f[i] * y;
                for (std::size_t j = 0; j < f.size(); ++j) a[i][j] += f[i] * f[j];
            }
        }
    return solve(a, b);
}

// Mean outcome of a choice over samples, and its standard error against
// Normal's choice on the same deals.
void report(const char* name, const std::vector<Sample>& samples, const auto& choose) {
    double sum = 0;
    double diff = 0;
    double diff2 = 0;
    for (const Sample& s : samples) {
        const double v = s.outcome[static_cast<std::size_t>(choose(s))];
        const double d = v - s.outcome[static_cast<std::size_t>(s.normal)];
        sum += v;
        diff += d;
        diff2 += d * d;
    }
    const double n = static_cast<double>(samples.size());
    const double mean = diff / n;
    const double se = std::sqrt(std::max(0.0, diff2 / n - mean * mean) / n);
    std::printf("%-10s mean outcome %.4f; against Normal's rule %+.4f (95%% interval %+.4f to %+.4f)\n", name, sum / n,
                mean, mean - 1.96 * se, mean + 1.96 * se);
}

void print(const char* what, const TrumpEvaluation::Features& w) {
    std::printf("    {");
    for (std::size_t i = 0; i < w.size(); ++i) std::printf("%s%.4f", i ? ", " : "", w[i]);
    std::printf("},  // %s\n", what);
}

}  // namespace

int main(int argc, char** argv) {
    int deals = 20000;
    std::uint64_t seed = 1;
    int jobs = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--deals")) deals = std::max(10, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--jobs")) jobs = std::clamp(std::atoi(argv[i + 1]), 1, 64);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::vector<Sample> samples(static_cast<std::size_t>(deals));
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back([&, j] {
            for (int d = j; d < deals; d += jobs)
                samples[static_cast<std::size_t>(d)] = solveDeal(seed * 1000003 + static_cast<std::uint64_t>(d));
        });
    for (std::thread& t : threads) t.join();

    // Four in five deals fit, the rest measure.
    const auto cut = samples.begin() + deals * 4 / 5;
    const std::vector<Sample> train(samples.begin(), cut);
    const std::vector<Sample> test(cut, samples.end());
    TrumpEvaluation::Weights w{fit(train, false), fit(train, true)};

    std::printf("vantor_trumpfit --deals %d --seed %llu: %zu deals fitted, %zu measured\n", deals,
                static_cast<unsigned long long>(seed), train.size(), test.size());
    print("a suit", w[0]);
    print("the automatic choice", w[1]);
    report("fitted", test, [&](const Sample& s) { return TrumpEvaluation::choose(s.hand, w); });
    report("stored", test, [&](const Sample& s) { return TrumpEvaluation::choose(s.hand); });
    report("normal", test, [&](const Sample& s) { return s.normal; });
    report("best", test, [&](const Sample& s) {
        return static_cast<int>(std::max_element(s.outcome.begin(), s.outcome.end()) - s.outcome.begin());
    });
    return 0;
}
