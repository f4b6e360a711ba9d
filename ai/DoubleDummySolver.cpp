/*
 * Finds by alpha-beta how many tricks player index 0 takes, with index 0 maximising and index 1
 * minimising. search() picks a lead and calls follow(), which picks the answer, adds the trick and
 * calls search() on the cards left; both pass through stopNow() and share one table of bounds
 * through entry() and store(). setDeal() has to run before any question, since it works out who
 * beats what and retires old entries. The solving calls clear aborted_ first, and their answer
 * counts only if it is still false afterwards.
 */
#include "ai/DoubleDummySolver.h"

#include "rules/PlayRules.h"

#include <algorithm>
#include <array>

namespace vantor::ai {

namespace {

constexpr CardMask bit(int b) { return CardMask{1} << b; }

constexpr std::array<int, rules::kDeckSize> kRanks = [] {
    std::array<int, rules::kDeckSize> r{};
    const auto deck = rules::freshDeckOrder();
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = deck[i].rank;
    return r;
}();

int rankOfBit(int b) { return kRanks[static_cast<std::size_t>(b)]; }

// The bits of m, best first by key (higher key first); at most 15 of them.
template <class Key>
int ordered(CardMask m, std::array<int, 15>& out, Key key) {
    std::array<int, 15> keys{};
    int n = 0;
    for (; m && n < 15; m &= m - 1) {
        const int c = lowestBit(m);
        const int k = key(c);
        int i = n++;
        for (; i > 0 && keys[static_cast<std::size_t>(i - 1)] < k; --i) {
            keys[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)];
            out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i - 1)];
        }
        keys[static_cast<std::size_t>(i)] = k;
        out[static_cast<std::size_t>(i)] = c;
    }
    return n;
}

}  // namespace

DoubleDummySolver::DoubleDummySolver(int tableBits)
    : table_(std::size_t{1} << tableBits), mask_((std::uint64_t{1} << tableBits) - 1) {}

void DoubleDummySolver::setDeal(const Deal& deal) {
    deal_ = deal;
    for (std::size_t p = 0; p < 2; ++p) {
        const Deal::Rows& r = deal.rows[p];
        owned_[p] = r.hand;
        for (std::size_t k = 0; k < 5; ++k) {
            if (r.closed[k] >= 0) owned_[p] |= bit(r.closed[k]);
            if (r.open[k] >= 0) owned_[p] |= bit(r.open[k]);
        }
    }
    // Who takes each pair of cards, asked of the rules once per deal.
    for (int lead = 0; lead < rules::kDeckSize; ++lead) {
        CardMask m = 0;
        for (int follow = 0; follow < rules::kDeckSize; ++follow)
            if (rules::trickWinner(cardOfBit(lead), cardOfBit(follow), deal.trump) == rules::TrickSide::Follower)
                m |= bit(follow);
        beatenBy_[static_cast<std::size_t>(lead)] = m;
    }
    // Raising the generation makes the stored entries miss without clearing the table; 0 is
    // skipped because blank entries carry it.
    if (++generation_ == 0) {
        // The tags wrapped: old entries could pass for new ones.
        std::fill(table_.begin(), table_.end(), Entry{});
        generation_ = 1;
    }
}

CardMask DoubleDummySolver::playable(int player, CardMask remaining) const {
    const Deal::Rows& r = deal_.rows[static_cast<std::size_t>(player)];
    CardMask m = r.hand & remaining;
    for (std::size_t k = 0; k < 5; ++k) {
        const int open = r.open[k];
        if (open >= 0 && (remaining & bit(open)))
            m |= bit(open);
        else if (r.closed[k] >= 0 && (remaining & bit(r.closed[k])))
            m |= bit(r.closed[k]);
    }
    return m;
}

CardMask DoubleDummySolver::legal(int player, CardMask remaining, int ledSuite) const {
    const CardMask m = playable(player, remaining);
    const CardMask following = m & suitMask(ledSuite);
    return following ? following : m;
}

// Playing an open card with a closed one under it also uncovers that card, so it is not
// interchangeable with its neighbours. Covered closed cards are included here and drop out when
// distinct() intersects the result with the moves.
CardMask DoubleDummySolver::plain(int player, CardMask remaining) const {
    const Deal::Rows& r = deal_.rows[static_cast<std::size_t>(player)];
    CardMask m = r.hand;
    for (std::size_t k = 0; k < 5; ++k) {
        if (r.closed[k] >= 0) m |= bit(r.closed[k]);
        if (r.open[k] >= 0 && (r.closed[k] < 0 || !(remaining & bit(r.closed[k])))) m |= bit(r.open[k]);
    }
    return m & remaining;
}

CardMask DoubleDummySolver::distinct(int player, CardMask moves, CardMask present, CardMask remaining) const {
    const CardMask plainMoves = moves & plain(player, remaining);
    CardMask out = moves;
    for (CardMask m = plainMoves; m; m &= m - 1) {
        const int c = lowestBit(m);
        // The next card up of the suit that is still present decides. Holding bits 7, 8 and 10
        // with 9 gone, 7 gives way to 8 and 8 to 10; if the other player has 9, both 8 and 10
        // stay.
        const CardMask above = present & suitMask(suitOfBit(c)) & ~((bit(c) << 1) - 1);
        if (above && (plainMoves & bit(lowestBit(above)))) out &= ~bit(c);
    }
    return out;
}

int DoubleDummySolver::sureTricks(int leader, CardMask remaining) const {
    const CardMask mine = playable(leader, remaining);
    // All the other's cards count, even covered ones, because they may be uncovered while the
    // tricks are being taken.
    const CardMask theirs = owned_[static_cast<std::size_t>(1 - leader)] & remaining;
    const int trump = deal_.trump;
    const CardMask theirTrumps = theirs & suitMask(trump);
    int sure = 0;
    for (int s = 1; s <= 4; ++s) {
        // A trump left with the other could take a lead of a side suit, so only the trump suit
        // counts then.
        if (s != trump && theirTrumps) continue;
        const CardMask theirSuit = theirs & suitMask(s);
        // Above the other's highest card of the suit (bits rise with rank).
        const CardMask above = theirSuit ? ~((bit(31 - std::countl_zero(theirSuit)) << 1) - 1) : ~CardMask{0};
        // If the other's highest card of the suit is bit 18, the leader's bits 19 and 20 give 2;
        // if it has none, all of the leader's playable cards of the suit count.
        sure += countCards(mine & suitMask(s) & above);
    }
    return sure;
}

int DoubleDummySolver::lastTrick(CardMask remaining, int leader) const {
    const CardMask led = owned_[static_cast<std::size_t>(leader)] & remaining;
    const CardMask other = remaining & ~led;
    const int winner = (beatenBy_[static_cast<std::size_t>(lowestBit(led))] & other) ? 1 - leader : leader;
    return winner == 0 ? 1 : 0;
}

DoubleDummySolver::Entry& DoubleDummySolver::entry(CardMask remaining, int tag) {
    // Tags go up to 1 + 2 * 30 = 61, so multiplying by 64 keeps cards and tag apart. Different
    // positions can still share an entry, which is why callers compare the whole key.
    const std::uint64_t h = (static_cast<std::uint64_t>(remaining) * 64 + static_cast<std::uint64_t>(tag)) *
                            0x9E3779B97F4A7C15ull;
    return table_[static_cast<std::size_t>((h >> 29) & mask_)];
}

bool DoubleDummySolver::stopNow() {
    // A pause holds for every solve until the next setPause: what a caller
    // asks after a paused solve in the same step is void too.
    if (paused_) aborted_ = true;
    if (aborted_) return true;
    // The flag and the clocks are read once in 1024 nodes, so a limit is noticed late: a pause
    // after 100 nodes also waits for the next multiple of 1024.
    if ((++nodes_ & 1023) == 0) {
        if (stop_ && stop_->load(std::memory_order_relaxed)) aborted_ = true;
        if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) aborted_ = true;
        if ((pauseNodes_ && nodes_ >= pauseNodes_) || (pauseAt_ && std::chrono::steady_clock::now() >= *pauseAt_))
            paused_ = !aborted_;
        aborted_ = aborted_ || paused_;
    }
    return aborted_;
}

// Value for player index 0 from the start of a trick. Outside the window the result is only a
// bound: at or below alpha the true value is no higher, at or above beta no lower.
int DoubleDummySolver::search(CardMask remaining, int leader, int alpha, int beta) {
    if (!remaining) return 0;
    if (stopNow()) return 0;
    const int left = countCards(remaining) / 2;
    if (shortcuts_ && left == 1) return lastTrick(remaining, leader);
    Entry& e = entry(remaining, leader);
    const bool hit = e.generation == generation_ && e.remaining == remaining && e.leader == leader;
    int lower = 0;
    int upper = left;
    int hint = -1;
    if (hit) {
        lower = e.lower;
        upper = e.upper;
        hint = e.best;
    }
    if (shortcuts_) {
        const int sure = sureTricks(leader, remaining);
        // With 5 tricks left and 2 sure ones, leader 0 raises the lower bound to 2, while leader 1
        // cuts the upper bound to 3.
        if (leader == 0)
            lower = std::max(lower, sure);
        else
            upper = std::min(upper, left - sure);
    }
    // The bounds known without searching (0 and the tricks left, or what the
    // table holds) may already settle it; a window they close must not be
    // searched, or the first move's value would be stored as a bound.
    if (lower >= beta) return lower;
    if (upper <= alpha) return upper;
    if (lower == upper) return lower;
    alpha = std::max(alpha, lower);
    beta = std::min(beta, upper);
    // store() must judge the result by the window really searched, so these are taken after the
    // narrowing and before the loop moves alpha and beta.
    const int alpha0 = alpha;
    const int beta0 = beta;

    const CardMask moves = distinct(leader, playable(leader, remaining), remaining, remaining);
    // The table's move first; then the cards the other cannot beat now, the
    // cheapest first; then the rest, low before high and trumps last.
    const CardMask theirs = playable(1 - leader, remaining);
    std::array<int, 15> order{};
    const int n = ordered(moves, order, [&](int c) {
        if (c == hint) return 1000;
        const int s = suitOfBit(c);
        const CardMask beat = beatenBy_[static_cast<std::size_t>(c)] & theirs;
        const bool mustFollow = (theirs & suitMask(s)) != 0;
        // A trump cannot take a side-suit lead while the other must follow suit, so just the
        // beating cards of the led suit count then.
        const bool wins = mustFollow ? (beat & suitMask(s)) == 0 : beat == 0;
        // A winner of rank 10 scores 90, or 70 as a trump; a loser of that rank scores -10 or -30.
        return (wins ? 100 : 0) - rankOfBit(c) - (s == deal_.trump ? 20 : 0);
    });
    const bool maximise = leader == 0;
    int best = maximise ? -1 : left + 1;
    int bestMove = -1;
    for (int i = 0; i < n; ++i) {
        const int lead = order[static_cast<std::size_t>(i)];
        const int v = follow(remaining & ~bit(lead), leader, lead, alpha, beta);
        // The 0 of an aborted search is no value; leaving here keeps it out of the table.
        if (aborted_) return 0;
        if (maximise ? v > best : v < best) {
            best = v;
            bestMove = lead;
        }
        if (maximise)
            alpha = std::max(alpha, v);
        else
            beta = std::min(beta, v);
        if (alpha >= beta) break;
    }

    store(remaining, leader, left, best, alpha0, beta0, bestMove);
    return best;
}

int DoubleDummySolver::follow(CardMask remaining, int leader, int lead, int alpha, int beta) {
    if (stopNow()) return 0;
    // Remembered like the start of a trick, tagged with the card led.
    const int tag = leader + 2 * (lead + 1);
    // The led card is already out: 5 cards here mean 3 tricks, the current one included.
    const int left = (countCards(remaining) + 1) / 2;
    int lower = 0;
    int upper = left;
    {
        const Entry& e = entry(remaining, tag);
        if (e.generation == generation_ && e.remaining == remaining && e.leader == tag) {
            lower = e.lower;
            upper = e.upper;
        }
    }
    if (lower >= beta) return lower;
    if (upper <= alpha) return upper;
    if (lower == upper) return lower;
    alpha = std::max(alpha, lower);
    beta = std::min(beta, upper);
    const int alpha0 = alpha;
    const int beta0 = beta;

    const int follower = 1 - leader;
    const int trump = deal_.trump;
    const CardMask beaten = beatenBy_[static_cast<std::size_t>(lead)];
    // The led card counts as present: with bit 9 led, bits 8 and 10 of its suit must not be
    // treated as one, since 10 takes the trick and 8 does not.
    const CardMask moves =
        distinct(follower, legal(follower, remaining, suitOfBit(lead)), remaining | bit(lead), remaining);
    // Cheapest winning card first, then the cheapest loser.
    std::array<int, 15> order{};
    const int n = ordered(moves, order, [&](int c) {
        const bool wins = (beaten & bit(c)) != 0;
        return (wins ? 100 : 0) - rankOfBit(c) - (suitOfBit(c) == trump ? 20 : 0);
    });
    const bool maximise = follower == 0;
    int best = maximise ? -1 : 100;
    for (int i = 0; i < n; ++i) {
        const int c = order[static_cast<std::size_t>(i)];
        const int winner = (beaten & bit(c)) ? follower : leader;
        const int w = winner == 0 ? 1 : 0;
        // The trick just decided is taken off the window and added to the result: with window 4 to
        // 5 and w = 1, the rest is searched with 3 to 4.
        const int v = w + search(remaining & ~bit(c), winner, alpha - w, beta - w);
        if (aborted_) return 0;
        if (maximise) {
            best = std::max(best, v);
            alpha = std::max(alpha, v);
        } else {
            best = std::min(best, v);
            beta = std::min(beta, v);
        }
        if (alpha >= beta) break;
    }
    store(remaining, tag, left, best, alpha0, beta0, -1);
    return best;
}

void DoubleDummySolver::store(CardMask remaining, int tag, int left, int best, int alpha0, int beta0, int bestMove) {
    // Fail-low gives an upper bound, fail-high a lower one.
    Entry& slot = entry(remaining, tag);
    // Another position's entry is overwritten with the widest bounds, 0 to left, before the new
    // result narrows them.
    if (!(slot.generation == generation_ && slot.remaining == remaining && slot.leader == tag))
        slot = Entry{remaining, static_cast<std::uint8_t>(tag), generation_, 0, static_cast<std::int8_t>(left), -1};
    if (best <= alpha0)
        slot.upper = static_cast<std::int8_t>(std::min<int>(slot.upper, best));
    else if (best >= beta0)
        slot.lower = static_cast<std::int8_t>(std::max<int>(slot.lower, best));
    else
        slot.lower = slot.upper = static_cast<std::int8_t>(best);
    if (bestMove >= 0) slot.best = static_cast<std::int8_t>(bestMove);
}

std::vector<int> DoubleDummySolver::representatives(int player, CardMask moves, CardMask remaining, int lead) const {
    const CardMask present = lead >= 0 ? remaining | bit(lead) : remaining;
    // Holding bits 7, 8 and 10 with 9 gone gives 10, 10, 10. The climb below ends because a card
    // is dropped only if the next one up is also a move, and the top of a run is kept.
    const CardMask kept = distinct(player, moves, present, remaining);
    std::vector<int> out;
    for (CardMask m = moves; m; m &= m - 1) {
        int c = lowestBit(m);
        // Up the run of touching cards to the one kept.
        while (!(kept & bit(c))) c = lowestBit(present & suitMask(suitOfBit(c)) & ~((bit(c) << 1) - 1));
        out.push_back(c);
    }
    return out;
}

// The window from -1 to tricks + 1 holds every possible result, so the value is exact and not a
// bound.
int DoubleDummySolver::solve(CardMask remaining, int toMove, int lead) {
    aborted_ = false;
    const int tricks = (countCards(remaining) + (lead >= 0 ? 1 : 0)) / 2;
    if (lead >= 0) return follow(remaining, 1 - toMove, lead, -1, tricks + 1);
    return search(remaining, toMove, -1, tricks + 1);
}

// A window with nothing between k - 1 and k only asks yes or no, which lets the search cut off
// sooner than an exact solve.
bool DoubleDummySolver::atLeast(CardMask remaining, int toMove, int lead, int k) {
    aborted_ = false;
    if (lead >= 0) return follow(remaining, 1 - toMove, lead, k - 1, k) >= k;
    return search(remaining, toMove, k - 1, k) >= k;
}

bool DoubleDummySolver::atLeastAfter(CardMask remaining, int toMove, int lead, int card, int k) {
    aborted_ = false;
    const CardMask after = remaining & ~bit(card);
    if (lead < 0) return follow(after, toMove, card, k - 1, k) >= k;
    const int leader = 1 - toMove;
    const int winner = (beatenBy_[static_cast<std::size_t>(lead)] & bit(card)) ? toMove : leader;
    const int w = winner == 0 ? 1 : 0;
    // With k = 3 and the trick won by index 0, the rest must bring 2, so it is searched with 1 to
    // 2.
    return w + search(after, winner, k - 1 - w, k - w) >= k;
}

std::vector<int> DoubleDummySolver::solveEach(CardMask remaining, int toMove, int lead, CardMask candidates) {
    aborted_ = false;
    std::vector<int> values;
    const int tricks = (countCards(remaining) + (lead >= 0 ? 1 : 0)) / 2;
    for (CardMask m = candidates; m; m &= m - 1) {
        const int c = lowestBit(m);
        int v = 0;
        if (lead < 0) {
            v = follow(remaining & ~bit(c), toMove, c, -1, tricks + 1);
        } else {
            const int leader = 1 - toMove;
            const int winner = (beatenBy_[static_cast<std::size_t>(lead)] & bit(c)) ? toMove : leader;
            const int w = winner == 0 ? 1 : 0;
            v = w + search(remaining & ~bit(c), winner, -1, tricks + 1);
        }
        // A shorter list would no longer match the candidates. No candidates give an empty list
        // too, so aborted() tells the two apart.
        if (aborted_) return {};
        values.push_back(v);
    }
    return values;
}

}  // namespace vantor::ai
