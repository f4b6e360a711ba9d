// From the menu's Play to the first move of the round, at the normal speed,
// on game time: the caller's draw, the deal with every card's flight and the
// open rows turning.

#include "cards/Card.h"
#include "engine/Image.h"
#include "engine/MersenneRandomSource.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "match/ComputerLevel.h"
#include "rules/CardNumbers.h"
#include "tests/shell/ShellFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The first round's draws all land on one side; everything else is random.
class OneSidedDraws final : public RandomSource {
public:
    explicit OneSidedDraws(float draw) : draw_(draw) {}
    int range(int minInclusive, int maxExclusive) override { return rest_.range(minInclusive, maxExclusive); }
    float value() override { return draw_; }

private:
    float draw_;
    MersenneRandomSource rest_{7};
};

class PlayToFirstMoveTest : public shelltest::ShellFixture {
protected:
    // Where a card object was seen drawn, frame by frame.
    struct Seen {
        int player = 0;
        int card = 0;
        std::vector<Vector3> path;
    };
    using Paths = std::map<const GameObject*, Seen>;

    GameController* table() { return engine().findObjectOfType<GameController>(); }

    // Steps from now until `ready` holds, following every dealt card of both
    // players while it is drawn; the game seconds that took.
    double runUntil(const std::function<bool()>& ready, Paths& seen) {
        const double began = engine().time().time();
        const bool reached = d().runUntil(
            [&] {
                if (GameController* gc = table())
                    for (int player = 1; player <= 2; ++player)
                        for (int n = 1; n <= rules::kCardsEach; ++n) {
                            GameObject* slot = player == 1 ? gc->getComputerSelectedCardObject(n)
                                                           : gc->getPlayerSelectedCardObject(n);
                            auto* image = slot ? slot->getComponent<Image>() : nullptr;
                            if (!image || !image->visible()) continue;
                            Seen& s = seen[slot];
                            s.player = player;
                            s.card = n;
                            s.path.push_back(slot->transform().position());
                        }
                countTwoShown();
                return ready();
            },
            20);
        EXPECT_TRUE(reached);
        return engine().time().time() - began;
    }

    // Game time during which exactly two of the person's open cards were up:
    // the automatic trump choice's show.
    void countTwoShown() {
        GameController* gc = table();
        if (!gc) return;
        int up = 0;
        for (int place = 0; place < rules::kRowLength; ++place) {
            GameObject* slot = gc->getPlayerSelectedCardObject(rules::cardNumber(rules::TableRow::Open, place));
            auto* image = slot ? slot->getComponent<Image>() : nullptr;
            auto* card = slot ? slot->getComponent<Card>() : nullptr;
            up += image && card && image->visible() && card->isFaceUp;
        }
        if (up == 2) twoShown_ += engine().time().deltaTime();
    }

    void expectTwoCardsShown() {
        std::printf("the two automatic cards alone on show for %.3f s\n", twoShown_);
        EXPECT_GE(twoShown_, kTwoShownAtLeast) << "the two cards that chose the trump were not on show";
    }
    static constexpr double kTwoShownAtLeast = 0.6;
    double twoShown_ = 0;

    // Every card of both players was seen on its way: at the deck, then
    // between there and its slot, then in its slot.
    void expectEveryCardFlew(const Paths& seen) {
        GameController* gc = table();
        ASSERT_NE(gc, nullptr);
        const Vector3 deck = gc->Sample->transform().position();
        int flown = 0;
        for (int player = 1; player <= 2; ++player)
            for (int n = 1; n <= rules::kCardsEach; ++n) {
                const GameObject* slot =
                    player == 1 ? gc->getComputerSelectedCardObject(n) : gc->getPlayerSelectedCardObject(n);
                // A card the computer has just played is gone; its path is still known.
                auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& entry) {
                    return entry.first == slot || (!slot && entry.second.player == player && entry.second.card == n);
                });
                ASSERT_NE(it, seen.end()) << "player " << player << " card " << n << " was never drawn";
                const std::vector<Vector3>& path = it->second.path;
                const Vector3 rest = path.back();
                const float way = Vector3::distance(deck, rest);
                // A flight moves in its first frame already, so the card is first seen near the deck.
                const bool fromDeck = Vector3::distance(path.front(), deck) < 0.25f * way;
                bool between = false;
                for (const Vector3& p : path)
                    between = between || (Vector3::distance(p, deck) > 1 && Vector3::distance(p, rest) > 1);
                EXPECT_TRUE(fromDeck && between) << "player " << player << " card " << n;
                flown += fromDeck && between;
            }
        EXPECT_EQ(flown, 2 * rules::kCardsEach);
    }
};

TEST_F(PlayToFirstMoveTest, TheFirstMoveComesWithinThreeSecondsOfPlayWithEveryCardFlyingIn) {
    struct Case {
        const char* what;
        float draw;  // the caller's draw: at most 0.5 the computer
        int caller;
        const char* answer;  // the person's button on the trump panel
    };
    const Case cases[] = {
        {"the computer calls", 0.2f, 1, nullptr},
        {"the person calls a suit", 0.8f, 2, "Suit1"},
        {"the person leaves it to two open cards", 0.8f, 2, "SuitAuto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        twoShown_ = 0;
        openMenu();
        engine().settings().setString(ComputerLevel::kKey, "Normal");
        Random::setSource(std::make_shared<OneSidedDraws>(c.draw));
        GameController::setBetCoins(500);
        Paths seen;
        ASSERT_TRUE(d().click("PlayButton"));
        double firstMove = 0;
        if (c.caller == 1) {
            firstMove = runUntil([&] { return table() && table()->whoseTurn == 1; }, seen);
        } else {
            // The person's first move is the trump; answered at once, the cards
            // follow (after "Auto", once its two cards have been on show).
            firstMove = runUntil(
                [&] {
                    auto* tsm = engine().findObjectOfType<TrumpSelectionManager>();
                    return tsm && tsm->isPlayerTrumpSelector;
                },
                seen);
            RecordProperty("trump_panel_after_play_s", std::to_string(firstMove));
            std::printf("%s: the trump panel opens %.3f s after Play\n", c.what, firstMove);
            EXPECT_LE(firstMove, 3.0);
            ASSERT_TRUE(d().click(c.answer));
            firstMove += runUntil([&] { return table()->whoseTurn == 2; }, seen);
            if (std::string(c.answer) == "SuitAuto") expectTwoCardsShown();
        }
        RecordProperty(std::string("first_card_after_play_s_caller_") + std::to_string(c.caller),
                       std::to_string(firstMove));
        std::printf("%s: first card may be played %.3f s after Play\n", c.what, firstMove);
        EXPECT_LE(firstMove, 3.0);
        expectEveryCardFlew(seen);
        Random::setSource(nullptr);
    }
}

}  // namespace
}  // namespace vantor
