// Choosing the trump suit after the deal: by the computer, on the person's
// panel, or automatically from two open cards of the trump caller.

#include "cards/CardModel.h"
#include "profile/AchievementRecord.h"
#include "tests/match/MatchFixture.h"

#include <set>

namespace vantor::matchtest {
namespace {

class TrumpSelectionTest : public MatchFixture {
protected:
    int progress(int id) {
        return AchievementRecord::parse(engine().settings().getString(std::to_string(id))).progress;
    }
    void seedAchievements() {
        for (int id : {103, 104, 105, 106})
            engine().settings().setString(std::to_string(id), R"({"progress":"20","isClaimed":"False"})");
    }
};

TEST_F(TrumpSelectionTest, TrumpIsChosenByHandPanelOrTwoOpenCards) {
    struct Case {
        const char* name;
        int caller;
        Layout layout;
        const char* button;  // the person's tap, or null when the computer calls
        std::deque<int> draws;  // c1, then c2 (redrawn while equal), then the tie's coin
        int trump;
        bool automatic;
        std::set<int> revealedFirst;  // open slots shown before all the others turn
        int achievement;              // counted for the person's suit, 0 for none
    };
    Layout strong;
    strong.computerHand = {{3, 14}, {3, 13}, {1, 8}, {2, 9}, {4, 10}};
    Layout weak;
    weak.computerHand = {{1, 8}, {1, 10}, {2, 8}, {3, 8}, {4, 9}};
    weak.computerOpen = {{2, 12}, {1, 9}, {4, 12}, {3, 9}, {4, 14}};
    Layout open;
    open.personOpen = {{2, 12}, {1, 9}, {4, 12}, {3, 13}, {4, 14}};

    const Case cases[] = {
        {"computer's strong suit", 1, strong, nullptr, {}, 3, false, {}, 0},
        {"computer too weak, tie goes to the first card", 1, weak, nullptr, {0, 0, 2, 0}, 2, true, {0, 2}, 0},
        {"computer too weak, tie goes to the second card", 1, weak, nullptr, {0, 2, 1}, 4, true, {0, 2}, 0},
        {"person's suit", 2, open, "Suit2", {}, 2, false, {}, 106},
        {"person's suit 4", 2, open, "Suit4", {}, 4, false, {}, 103},
        {"person leaves it to the open cards", 2, open, "SuitAuto", {1, 3}, 3, true, {1, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        seedAchievements();
        auto random = std::make_shared<ScriptedRandom>();
        random->ranges = c.draws;
        openGame(c.caller, 10000, c.layout.deck(c.caller), random);
        EXPECT_EQ(d().text("TrumpSelectorNameText"),
                  c.caller == 1 ? "Trump caller: Computer" : "Trump caller: You");
        if (c.button) {
            ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
            EXPECT_EQ(d().text("GameOverText"), "Choose the trump suit");
            EXPECT_TRUE(gc()->gameOverText->visible());
            ASSERT_TRUE(d().click(c.button));
        }

        const auto& callerRow = c.caller == 1 ? gc()->playerOneOpen : gc()->playerTwoOpen;
        const auto& otherRow = c.caller == 1 ? gc()->playerTwoOpen : gc()->playerOneOpen;
        std::set<int> revealedFirst;
        ASSERT_TRUE(d().runUntil(
            [&] {
                if (!cardOf(otherRow[0].get())->isFaceUp)
                    for (int i = 0; i < 5; ++i)
                        if (cardOf(callerRow[static_cast<std::size_t>(i)].get())->isFaceUp) revealedFirst.insert(i);
                return gc()->whoseTurn != -1;
            },
            30));

        EXPECT_EQ(gc()->TrumpSuite, c.trump);
        EXPECT_EQ(gc()->isAutoTrumpSelect, c.automatic);
        if (c.automatic) {
            EXPECT_EQ(revealedFirst, c.revealedFirst);
            // Two draws of a slot among the first four, plus the tie's coin.
            for (const auto& bounds : random->rangeCalls)
                EXPECT_TRUE(bounds == std::make_pair(0, 4) || bounds == std::make_pair(0, 2));
        }
        // 20 cards dealt; then the ten open cards fly in, after an automatic
        // choice too (the caller's five first, with its two cards up).
        EXPECT_EQ(soundCount(6), 30);

        // Only the trump's picture is left, and it is shown during play.
        d().step();
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(d().find("TrumpPicture" + std::to_string(i)) != nullptr, i == c.trump) << i;
        GameObject* picture = d().find("TrumpPicture" + std::to_string(c.trump));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->transform().localPosition, Vector3(745, 20, 0));
        EXPECT_TRUE(picture->getComponent<Image>()->visible());
        EXPECT_EQ(d().findComponent<Image>("TrumpSuitImage")->sprite, picture->getComponent<Image>()->sprite);
        EXPECT_EQ(d().text("SelectTrumpMessageText"), "Trump Suit");
        EXPECT_FALSE(gc()->gameOverText->visible());
        EXPECT_EQ(d().find("TrumpSelectionPanel"), nullptr);
        EXPECT_EQ(gc()->whoseTurn, c.caller);

        for (int id : {103, 104, 105, 106}) EXPECT_EQ(progress(id), id == c.achievement ? 21 : 20) << id;
    }
}

TEST_F(TrumpSelectionTest, OnlyTheFirstTapOnThePanelCounts) {
    seedAchievements();
    openGame(2);
    ASSERT_TRUE(d().runUntil([&] { return tsm()->isPlayerTrumpSelector; }, 10));
    ASSERT_TRUE(d().click("Suit2"));
    // The panel is gone from the table, but a late tap may still arrive.
    EXPECT_FALSE(d().clickable("Suit3"));
    tsm()->onClick(3);
    tsm()->onClick(0);
    ASSERT_TRUE(runUntilPlayBegins());
    EXPECT_EQ(gc()->TrumpSuite, 2);
    EXPECT_FALSE(gc()->isAutoTrumpSelect);
    d().runSeconds(2);
    EXPECT_EQ(soundCount(6), 30);  // the open cards flew in once
    EXPECT_EQ(progress(106), 21);
    EXPECT_EQ(progress(104), 20);
}

}  // namespace
}  // namespace vantor::matchtest
