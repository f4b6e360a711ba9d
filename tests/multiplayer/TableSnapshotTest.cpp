// The table the host sends a joining machine that came back: written for the
// joining player's eyes, read back with its bounds and consistency checked,
// and compared with the joining machine's own copy.

#include "multiplayer/TableSnapshot.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

rules::TableState tableAfterTwoPlays() {
    const auto deck = rules::freshDeckOrder();
    rules::TableState t = rules::TableState::inPlay(deck, 1, 2);
    // One whole trick and the lead of the next.
    for (int k = 0; k < 3; ++k) {
        // The turn is asked anew before each card rather than alternated, and the card comes from
        // that player's own legal list, so the plays hold whoever comes to lead the second trick.
        const int p = t.whoseTurn();
        t.play(p, t.legalCards(p).back());
    }
    return t;
}

TEST(TableSnapshotTest, WrittenForTheJoiningPlayerItHidesWhatHeMayNotSeeAndReadsBackTheSame) {
    const rules::TableState t = tableAfterTwoPlays();
    const std::string text = TableSnapshot::write(t, 2, 3, 500);
    EXPECT_LE(text.size(), TableSnapshot::kMaxLength);
    std::string why;
    const auto s = TableSnapshot::read(text, 2, why);
    ASSERT_TRUE(s) << why << "\n" << text;
    EXPECT_EQ(s->gamesOver, 3);
    EXPECT_EQ(s->bet, 500);
    EXPECT_EQ(s->phase, rules::TablePhase::Play);
    EXPECT_EQ(s->whoseTurn, t.whoseTurn());
    for (int n = 1; n <= 5; ++n) {
        // Slots count from 0 and cards from 1: the host's five cards sit in slots 0 to 4 and the
        // joining player's in 15 to 19, so n = 3 looks at slots 2 and 17.
        const auto& host = s->slots[static_cast<std::size_t>(n - 1)];
        EXPECT_FALSE(host.card) << "the host's hand card " << n << " is never shown";
        const auto& own = s->slots[static_cast<std::size_t>(15 + n - 1)];
        // A card already played leaves no card in its slot, so only those still in the hand are
        // compared.
        if (own.present) {
            EXPECT_EQ(own.card, std::optional<CardValue>(t.slot(2, n).card));
        }
    }
    EXPECT_EQ(s->disagreement(t, 2, 3, 500), std::nullopt);
}

TEST(TableSnapshotTest, DamagedOversizedOrImpossibleTablesAreRefusedWithTheReason) {
    const rules::TableState t = tableAfterTwoPlays();
    const std::string good = TableSnapshot::write(t, 2, 0, 500);
    // The row of slots is the last field and has no spaces in it, so it starts right after the
    // last space. At two characters a slot, offset 30 is slot 15, the joining player's first hand
    // card.
    const std::size_t slots = good.rfind(' ') + 1;
    // A visible card of the joining player's own hand, to copy elsewhere.
    std::size_t ownCard = slots + 30;
    while (good.substr(ownCard, 2) == "--") ownCard += 2;
    const std::string card = good.substr(ownCard, 2);
    // Two characters replace two, so the row keeps its length and a refusal has to come from the
    // slot's content.
    auto with = [&](std::size_t at, const std::string& two) { return good.substr(0, at) + two + good.substr(at + 2); };
    // The value after " w" (say) replaced.
    auto field = [&](const std::string& key, const std::string& value) {
        // The first match counts and the value runs to the next space, so a key carries its
        // leading space and can't name the last field.
        const std::size_t from = good.find(key) + key.size();
        return good.substr(0, from) + value + good.substr(good.find(' ', from));
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The shown host card is 1A or 2A, whichever differs from the copied card, so that it isn't a
    // second copy of that one. The duplicate lands in slot 11 (offset 22 / 2).
    const Case cases[] = {
        {"oversized", good + std::string(300, ' '), "over the bound"},
        {"empty", "", "a damaged table"},
        {"another version", "V2" + good.substr(2), "a damaged table"},
        {"a slot row cut short", good.substr(0, good.size() - 2), "a damaged table"},
        {"a turn of 0", field(" w", "0"), "a damaged table"},
        {"a bet below the lowest", field(" b", "100"), "a bet of 100"},
        {"a card that is not of the deck", with(ownCard, "9Z"), "a damaged card"},
        {"a card twice", with(slots + 22, card), "twice"},
        {"the host's hand shown", with(slots, card == "1A" ? "2A" : "1A"), "may not see"},
        {"its own hand hidden", with(ownCard, "??"), "hidden"},
        {"one card too many played", with(ownCard, "--"), "counts that no game has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(TableSnapshot::read(c.text, 2, why)) << c.text;
        // The reason is checked as well, so a text refused on other grounds than its case intends
        // still fails.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(TableSnapshotTest, ACopyThatWentAnotherWaySaysWhere) {
    const rules::TableState t = tableAfterTwoPlays();
    std::string why;
    const auto s = TableSnapshot::read(TableSnapshot::write(t, 2, 1, 500), 2, why);
    ASSERT_TRUE(s) << why;
    // A copy, so the extra play leaves t as it was when the snapshot was written.
    rules::TableState further = t;
    further.play(further.whoseTurn(), further.legalCards(further.whoseTurn()).front());
    EXPECT_EQ(s->disagreement(t, 2, 1, 500), std::nullopt);
    EXPECT_TRUE(s->disagreement(further, 2, 1, 500));
    // Agreement would turn into "" here, so this asks for a disagreement that also has words in
    // it.
    EXPECT_NE(s->disagreement(t, 2, 2, 500).value_or(""), "") << "another game number";
    EXPECT_NE(s->disagreement(t, 2, 1, 1000).value_or(""), "") << "another bet";
}

}  // namespace
}  // namespace vantor
