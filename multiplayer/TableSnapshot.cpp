#include "multiplayer/TableSnapshot.h"

#include "multiplayer/HostMessageChecks.h"
#include "rules/CardNumbers.h"
#include "rules/Deck.h"

#include <charconv>
#include <set>
#include <vector>

namespace vantor {

namespace {

constexpr std::string_view kRanks = "789TJQKA";

// Player one's cards take places 0 to 14 and player two's 15 to 29, the order in which write puts
// them out; card 7 of player two is place 21.
std::size_t at(int player, int cardNumber) { return static_cast<std::size_t>((player - 1) * 15 + cardNumber - 1); }

std::string cardText(CardValue c) {
    // Suit 3 with rank 10 gives "3T". The rank must be 7 to 14, as kRanks has no letter for
    // others.
    std::string out(1, static_cast<char>('0' + c.suite));
    out += kRanks[static_cast<std::size_t>(c.rank - 7)];
    return out;
}

// "x<number>" with the letter given; false when it is not that.
bool field(std::string_view token, char letter, int low, int high, int& value) {
    if (token.size() < 2 || token[0] != letter) return false;
    const char* end = token.data() + token.size();
    auto [p, ec] = std::from_chars(token.data() + 1, end, value);
    // The number must reach the token's end: "g12" passes, "g12x" does not.
    return ec == std::errc() && p == end && value >= low && value <= high;
}

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    // read wants nine fields, so stopping at 16 bounds the work and still lets a wrong count show.
    // Two spaces in a row give an empty field. The pieces point into text and must not outlive it.
    while (pos <= text.size() && out.size() < 16) {
        const std::size_t space = text.find(' ', pos);
        out.push_back(text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos));
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    return out;
}

}  // namespace

bool TableSnapshot::seenBy(const rules::TableState& table, int viewer, int player, int cardNumber) {
    const rules::TableSlot& s = table.slot(player, cardNumber);
    // A closed card still face down is seen by neither player, its owner included.
    if (!s.present || !s.faceUp) return false;
    // Each player's hand is face up to its owner only.
    return player == viewer || !rules::isHandCard(cardNumber);
}

std::string TableSnapshot::write(const rules::TableState& table, int viewer, int gamesOver, int bet) {
    std::string out = "V1 g" + std::to_string(gamesOver) + " b" + std::to_string(bet) + " c" +
                      std::to_string(table.trumpCaller()) + " s" + std::to_string(table.trumpSuite()) + " p" +
                      std::to_string(static_cast<int>(table.phase())) + " w" + std::to_string(table.whoseTurn()) +
                      " k" + std::to_string(table.tricksWon(1)) + "," + std::to_string(table.tricksWon(2)) + " ";
    for (int player : {1, 2})
        for (int n = 1; n <= 15; ++n) {
            const rules::TableSlot& s = table.slot(player, n);
            out += !s.present ? "--" : seenBy(table, viewer, player, n) ? cardText(s.card) : "??";
        }
    return out;
}

std::optional<TableSnapshot> TableSnapshot::read(std::string_view text, int viewer, std::string& why) {
    if (text.size() > kMaxLength) {
        why = "a table of " + std::to_string(text.size()) + " characters is over the bound";
        return std::nullopt;
    }
    const auto t = split(text);
    TableSnapshot s;
    int phase = 0, tricks1 = 0, tricks2 = 0;
    // Guarded because t[7] may not exist. The test below asks the field count first for the same
    // reason: the other entries are read only when there are nine.
    const auto comma = t.size() > 7 ? t[7].find(',') : std::string_view::npos;
    // For "k4,3" the first count is read from "k4", and the second gets its letter put back to
    // become "k3". A turn of 0 lies within -1 to 2 but names no player, so it is refused
    // separately.
    if (t.size() != 9 || t[0] != "V1" || !field(t[1], 'g', 0, 1000000, s.gamesOver) ||
        !field(t[2], 'b', 0, HostMessageChecks::kHighestBet, s.bet) || !field(t[3], 'c', 1, 2, s.trumpCaller) ||
        !field(t[4], 's', 0, 4, s.trumpSuite) || !field(t[5], 'p', 0, 4, phase) ||
        !field(t[6], 'w', -1, 2, s.whoseTurn) || s.whoseTurn == 0 || comma == std::string_view::npos ||
        !field(t[7].substr(0, comma), 'k', 0, 15, tricks1) ||
        !field("k" + std::string(t[7].substr(comma + 1)), 'k', 0, 15, tricks2) || t[8].size() != 60) {
        why = "a damaged table";
        return std::nullopt;
    }
    // 0 is what TableCopy::betTaken gives with no game running, so it skips the bet check.
    if (s.bet != 0 && HostMessageChecks::bet(s.bet)) {
        why = "a bet of " + std::to_string(s.bet);
        return std::nullopt;
    }
    s.phase = static_cast<rules::TablePhase>(phase);
    s.tricks = {tricks1, tricks2};
    std::set<std::pair<int, int>> seen;
    std::array<int, 2> gone{0, 0};
    for (int player : {1, 2})
        for (int n = 1; n <= 15; ++n) {
            const std::string_view c = std::string_view(t[8]).substr(at(player, n) * 2, 2);
            Slot& slot = s.slots[at(player, n)];
            if (c == "--") {
                ++gone[static_cast<std::size_t>(player - 1)];
                continue;
            }
            slot.present = true;
            if (c == "??") {
                if (player == viewer && rules::isHandCard(n)) {
                    why = "its own hand card " + std::to_string(n) + " hidden";
                    return std::nullopt;
                }
                continue;
            }
            // In "3T" the T stands at 3 in kRanks, which makes rank 10. An unknown letter makes
            // rank 0 and is left to the card check below.
            const std::size_t rank = kRanks.find(c[1]);
            const CardValue card{c[0] - '0', rank == std::string_view::npos ? 0 : static_cast<int>(rank) + 7};
            if (HostMessageChecks::card(card)) {
                why = "a damaged card \"" + std::string(c) + "\"";
                return std::nullopt;
            }
            if (player != viewer && rules::isHandCard(n)) {
                why = "a card of the other player's hand, which this machine may not see";
                return std::nullopt;
            }
            // Closed card n lies under open card n + 5, so its face can show only when that one is
            // gone: card 7 needs "--" at card 12.
            if (rules::isClosedCard(n) && s.slots[at(player, n)].present && t[8].substr(at(player, n + 5) * 2, 2) != "--") {
                why = "closed card " + std::to_string(n) + " shown under its open card";
                return std::nullopt;
            }
            if (!seen.insert({card.suite, card.rank}).second) {
                why = "card " + std::string(c) + " twice";
                return std::nullopt;
            }
            slot.card = card;
        }
    // Each trick takes two cards, and one more may lie in a trick not yet complete: 7 tricks go
    // with 14 or 15 cards played. The two players' counts may differ by one at most, and outside
    // Play and Over no card may be gone.
    const int played = gone[0] + gone[1];
    const int tricks = tricks1 + tricks2;
    if (tricks > 15 || played < 2 * tricks || played > 2 * tricks + 1 || gone[0] - gone[1] > 1 ||
        gone[1] - gone[0] > 1 || (s.phase != rules::TablePhase::Play && s.phase != rules::TablePhase::Over && played)) {
        why = "counts that no game has (" + std::to_string(gone[0]) + " and " + std::to_string(gone[1]) +
              " cards played, " + std::to_string(tricks) + " tricks)";
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> TableSnapshot::disagreement(const rules::TableState& own, int viewer, int ownGamesOver,
                                                       int ownBet) const {
    if (gamesOver != ownGamesOver)
        return "game " + std::to_string(gamesOver + 1) + " there, " + std::to_string(ownGamesOver + 1) + " here";
    if (bet != ownBet) return "a bet of " + std::to_string(bet) + " there, " + std::to_string(ownBet) + " here";
    if (trumpCaller != own.trumpCaller() || trumpSuite != own.trumpSuite()) return std::string("another trump");
    if (phase != own.phase()) return std::string("another phase of the game");
    // This is the rules table's own turn, as in write; TableCopy::whoseTurn would give -1 while a
    // trick waits for its trickWon.
    if (whoseTurn != own.whoseTurn()) return std::string("another turn");
    if (tricks[0] != own.tricksWon(1) || tricks[1] != own.tricksWon(2)) return std::string("other tricks");
    for (int player : {1, 2})
        for (int n = 1; n <= 15; ++n) {
            const Slot& s = slots[at(player, n)];
            const rules::TableSlot& mine = own.slot(player, n);
            if (s.present != mine.present)
                return "card " + std::to_string(n) + " of player " + std::to_string(player) + " played on one table only";
            if (seenBy(own, viewer, player, n) && s.card != std::optional<CardValue>(mine.card))
                return "card " + std::to_string(n) + " of player " + std::to_string(player) + " differs";
        }
    return std::nullopt;
}

}  // namespace vantor
