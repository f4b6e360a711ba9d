// How long the computer takes to choose a card. States are mid-game tables:
// random deals played for a random number of tricks, the computer choosing its
// own cards and the person playing random legal ones, with the bot told
// everything through its bookkeeping calls as the table would tell it.

#include "match/BotHost.h"
#include "match/ComputerBot.h"
#include "rules/Deck.h"
#include "rules/PlayRules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace vantor {
namespace {

// Builds one table for each seed from 1 to 2048 and times the bot's myTurn on them. makeState
// keeps its own record of both sides in two Seats, plays some tricks, and tells the bot of each
// deal, play and turned-up card. The bot answers through its host, which just stores the chosen
// card number in lastPlay. The tables are built once, on first use, and both benchmarks share
// them; neither applies the chosen card to the table, so the Seats' cards are never needed again.
class BenchHost : public BotHost {
public:
    int trump = 1;
    int lastPlay = 0;
    int trumpSuite() const override { return trump; }
    void setTrumpSuite(int suite) override { trump = suite; }
    void onClickComputerCards(int cardNumber) override { lastPlay = cardNumber; }
    void checkSelectedTrump() override {}
};

// One player's slots by card number - 1: hand 0-4, closed 5-9, open 10-14.
struct Seat {
    std::array<CardValue, 15> card{};
    std::array<bool, 15> present{};
    std::array<bool, 15> faceUp{};

    int handCount() const { return static_cast<int>(std::count(present.begin(), present.begin() + 5, true)); }

    // Packs the cards still present into a list for the rules, so the slot number has to be turned
    // into a position in that list. With slots 1 and 2 gone, card 3 becomes position 0. The number
    // must be 1 to 15, as it indexes the arrays unchecked; an empty slot is refused before the
    // rules are asked.
    bool legal(int number, int ledSuite) const {
        std::vector<rules::HeldCard> held;
        std::size_t chosen = 0;
        for (int i = 0; i < 15; ++i) {
            if (!present[i]) continue;
            if (i == number - 1) chosen = held.size();
            held.push_back({card[i].suite, card[i].rank, faceUp[i]});
        }
        return present[number - 1] && rules::isLegalPlay(held, chosen, ledSuite);
    }

    // Removes the card; returns the closed card turned face up (or none).
    CardValue play(int number) {
        present[number - 1] = false;
        // Each open card lies on the closed card five slots earlier: playing 11 turns up 6,
        // playing 15 turns up 10. The default card returned otherwise has suite 0, which callers
        // read as nothing turned up.
        if (number >= 11 && present[number - 6]) {
            faceUp[number - 6] = true;
            return card[number - 6];
        }
        return {};
    }
};

struct Table {
    // Both are on the heap because the bot is given the host's address, which must stay the same
    // when a Table is moved into the vector. Declared first, the host is destroyed after the bot.
    std::unique_ptr<BenchHost> host = std::make_unique<BenchHost>();
    std::unique_ptr<ComputerBot> bot = std::make_unique<ComputerBot>();
    bool second = false;  // the person has played to the trick
};

int randomLegal(const Seat& s, int ledSuite, std::mt19937& rng) {
    std::vector<int> legal;
    for (int n = 1; n <= 15; ++n)
        if (s.legal(n, ledSuite)) legal.push_back(n);
    // The seat must have at least one legal card, since the upper bound is the list size minus
    // one.
    return legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
}

// Every draw, from shuffle to number of tricks, comes from one generator, so a seed gives the same
// table again in the same build. Adding or reordering a draw changes all the tables.
Table makeState(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto below = [&rng](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng); };
    auto deck = rules::freshDeckOrder();
    rules::singleCycleShuffle(std::span<CardValue>(deck), below);

    Table t;
    ComputerBot& bot = *t.bot;
    bot.setHost(t.host.get());
    t.host->trump = 1 + below(4);
    Seat computer, person;
    for (int i = 0; i < 15; ++i) {
        computer.card[i] = deck[i];
        person.card[i] = deck[15 + i];
        computer.present[i] = person.present[i] = true;
        computer.faceUp[i] = person.faceUp[i] = i < 5 || i >= 10;
        const bool closed = i >= 5 && i < 10;
        // The computer's own closed cards are entered as unseen, like the person's hand and closed
        // cards, so the bot decides without knowledge a player would not have.
        if (closed)
            bot.addCardOwner(computer.card[i], ComputerBot::kUnseen);
        else
            bot.cardAdded(computer.card[i], i + 1);
        bot.addCardOwner(person.card[i], i >= 10 ? ComputerBot::kPersonSeen : ComputerBot::kUnseen);
    }
    bot.personHandCount(5);

    auto personPlays = [&](int ledSuite) {
        const int n = randomLegal(person, ledSuite, rng);
        const CardValue v = person.card[n - 1];
        if (CardValue up = person.play(n); up.suite != 0) bot.setCardOwner(up, ComputerBot::kPersonSeen);
        bot.setCardOwner(v, ComputerBot::kPersonSeen);
        bot.personPlayed(v);
        bot.personHandCount(person.handCount());
        return v;
    };
    auto computerPlays = [&](bool second, int ledSuite) {
        // Cleared first so that a turn in which the bot plays nothing leaves 0 and is caught
        // below, instead of passing off the previous choice as new.
        t.host->lastPlay = 0;
        bot.myTurn(second);
        const int n = t.host->lastPlay;
        if (n < 1 || n > 15 || !computer.legal(n, ledSuite)) {
            std::fprintf(stderr, "state %u: the computer chose card %d, which it may not play\n", seed, n);
            std::abort();
        }
        const CardValue v = computer.card[n - 1];
        // A turned-up card keeps its own slot number: open card 11 reveals card 6, hence n - 5.
        if (CardValue up = computer.play(n); up.suite != 0) bot.cardAdded(up, n - 5);
        bot.cardRemoved(v);
        return v;
    };

    int leader = 1 + below(2);
    const int tricks = below(14);  // leaves 1 to 15 cards each
    for (int k = 0; k < tricks; ++k) {
        CardValue c, p;
        if (leader == 1) {
            c = computerPlays(false, 0);
            p = personPlays(c.suite);
        } else {
            p = personPlays(0);
            c = computerPlays(true, p.suite);
        }
        const CardValue lead = leader == 1 ? c : p;
        const CardValue follow = leader == 1 ? p : c;
        // Leader is 1 for the computer and 2 for the person, so 3 - leader swaps them; when the
        // leader wins, the lead stays.
        if (rules::trickWinner(lead, follow, t.host->trump) == rules::TrickSide::Follower) leader = 3 - leader;
        bot.setCardOwner(p, ComputerBot::kOutOfPlay);
    }
    // With the person to lead, their card is played and left on the table, so the timed decision
    // is a reply to it. Otherwise the computer leads.
    if (leader == 2) {
        personPlays(0);
        t.second = true;
    }
    return t;
}

std::vector<Table>& states() {
    static std::vector<Table> s = [] {
        std::vector<Table> v;
        for (std::uint32_t seed = 1; seed <= 2048; ++seed) v.push_back(makeState(seed));
        return v;
    }();
    return s;
}

// One decision per iteration, cycling through the states. Besides the mean
// the benchmark reports, each decision is timed on its own for a median.
void BM_ComputerChoice(benchmark::State& state) {
    auto& tables = states();
    std::vector<double> ns;
    ns.reserve(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        Table& t = tables[i++ % tables.size()];
        const auto begin = std::chrono::steady_clock::now();
        t.bot->myTurn(t.second);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(t.host->lastPlay);
        // Stops storing at the reserved capacity, so the vector never reallocates during the run;
        // later decisions still count towards the mean.
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
    }
    if (!ns.empty()) {
        // Sorts only as far as needed to place one element: of 1000 samples, index 500 is the
        // median and index 990 the 99th percentile.
        auto mid = ns.begin() + static_cast<std::ptrdiff_t>(ns.size() / 2);
        std::nth_element(ns.begin(), mid, ns.end());
        state.counters["median_ns"] = *mid;
        auto p99 = ns.begin() + static_cast<std::ptrdiff_t>(ns.size() * 99 / 100);
        std::nth_element(ns.begin(), p99, ns.end());
        state.counters["p99_ns"] = *p99;
    }
    state.counters["states"] = static_cast<double>(tables.size());
}
BENCHMARK(BM_ComputerChoice);

// The two kinds of decision separately.
void BM_ComputerChoiceByKind(benchmark::State& state) {
    const bool second = state.range(0) != 0;
    std::vector<Table*> tables;
    for (auto& t : states())
        if (t.second == second) tables.push_back(&t);
    std::size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        t.bot->myTurn(t.second);
        benchmark::DoNotOptimize(t.host->lastPlay);
    }
    state.SetLabel(second ? "follow" : "lead");
}
BENCHMARK(BM_ComputerChoiceByKind)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vantor
