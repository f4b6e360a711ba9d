/*
 * Tests the theme screen from its item lists to the cards and table that use the choice. open()
 * sets a balance, loads a scene and shows the screen; the tests tap tiles and the pop-up, then
 * compare coins, stored settings, tile tints and sprites. Two kinds of setting are kept per item
 * kind: a comma list of the items bought, and one number for the item in use. Later scenes read
 * that number, so several tests load a second scene to see the choice take effect. ThemeItem's
 * reading of the lists is tested on plain text too.
 */
#include "profile/ThemeManager.h"

#include "cards/CardArt.h"
#include "cards/CardModel.h"
#include "cards/CardSpriteHolder.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "platform/AdProvider.h"
#include "platform/HouseAdProvider.h"
#include "profile/BuyItemManager.h"
#include "profile/CoinAmount.h"
#include "profile/ThemeCatalog.h"
#include "profile/ThemeItem.h"
#include "profile/UserProfileManager.h"
#include "scenes/CardObjects.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ThemeScreen.h"
#include "services/AdManager.h"
#include "shell/SceneController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

using Kind = Enums::ThemeItem;

const Color kSelected{0.2f, 1, 0.2f, 1};

// Joins the start of a tile's object name to the kind of item on it; the tile of item 3 among the
// backs is "BackTile3".
struct Row {
    const char* tilePrefix;
    Kind kind;
};
constexpr Row kRows[] = {{"FaceTile", Kind::CardFace}, {"BackTile", Kind::CardBack}, {"BackgroundTile", Kind::Background}};

// The table is found by its tag, both by the fixture's table() and by the tests of what a choice
// paints. It starts with the first background, so a change to another one can be seen.
std::unique_ptr<GameObject> tableBackground() {
    auto table = GameObject::create("Background");
    table->setTag("Background");
    table->addComponent<Image>()->sprite = SpriteRegistry::get("background/0");
    return table;
}

// The menu with the theme screen, its table, the loader and the advert
// manager; "Game" is any later scene with cards on it.
class ThemeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        // Installed before any scene is built, so that the advert manager in the menu scene finds
        // this provider.
        AdProvider::install(provider_);
        // Sets up the profile of a new player; open() then puts its own balance in place of the
        // starting coins.
        UserProfileManager::loadProfile();
        d_.registerScene("Menu", [](Scene& s) {
            s.add(tableBackground());
            s.add(AdManager::makeObject());
            s.add(makeLoader());
            s.add(ThemeScreen::build());
        });
        d_.registerScene("Game", [](Scene& s) {
            s.add(tableBackground());
            s.add(CardObjects::makeCardServices());
            s.add(makeLoader());
        });
        // A theme screen with no table, loader or advert manager around it, for the case where
        // there is nothing to paint.
        d_.registerScene("Bare", [](Scene& s) { s.add(ThemeScreen::build()); });
    }
    void TearDown() override { Log::removeSink(log_); }

    SettingsStore& settings() { return d_.engine().settings(); }

    void open(int coins, const char* scene = "Menu") {
        // Set before the scene loads, so the tiles and the coin text are built from this balance.
        UserProfileManager::setCoins(coins);
        ASSERT_TRUE(d_.loadScene(scene));
        ASSERT_TRUE(ThemeManager::instance);
        ThemeManager::instance->ShowScreen(true);
        d_.step();  // the rows are laid out
    }

    GameObject* tile(const char* prefix, int id) { return d_.find(prefix + std::to_string(id)); }
    // The tint sits on the tile's first child. Neither this nor priceShown checks for a missing
    // tile, so both need a prefix and id that exist in the open scene.
    Color tint(const char* prefix, int id) { return tile(prefix, id)->child(0)->getComponent<Image>()->color; }
    // Reads the tag's own flag, not whether the tag can be seen on screen.
    bool priceShown(const char* prefix, int id) { return tile(prefix, id)->findChild("PriceTag")->activeSelf(); }
    bool shown(const char* name) { return d_.find(name) != nullptr; }
    // A raw pointer, compared by identity with the registry's sprite. It needs a tagged table in
    // the scene and must not be called in "Bare".
    const Sprite* table() { return d_.engine().findWithTag("Background")->getComponent<Image>()->sprite.get(); }

    // Checks every tile of the kind, so a highlight left on the old choice fails too. Pass -1 when
    // no tile may be highlighted.
    void expectOnlySelected(const char* prefix, int count, int selected) {
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(std::string(prefix) + std::to_string(i));
            EXPECT_EQ(tint(prefix, i), i == selected ? kSelected : Color::white());
        }
    }

    HeadlessDriver d_;
    std::shared_ptr<HouseAdProvider> provider_ =
        std::make_shared<HouseAdProvider>(HouseAdProvider::Settings{0.2f, 5.0f, false});
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(ThemeScreenTest, TheItemListsMatchTheArtwork) {
    // The sizes are compared first, with ASSERT, because the loop and the single checks below
    // index into the lists.
    ASSERT_EQ(ThemeCatalog::CardFaces().size(), static_cast<std::size_t>(CardArt::kFaceSets));
    ASSERT_EQ(ThemeCatalog::CardBacks().size(), static_cast<std::size_t>(CardArt::kBacks));
    ASSERT_EQ(ThemeCatalog::Backgrounds().size(), SceneController::builtInBackgrounds().size());
    for (const Row& row : kRows) {
        const auto& list = ThemeCatalog::listOf(row.kind);
        EXPECT_FALSE(list.front().isBuyable) << row.tilePrefix << ": the first item is every new player's";
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(std::string(row.tilePrefix) + std::to_string(i));
            // The id has to equal the position: tile names, the stored choice and the bought list
            // all carry this number and it is used as an index.
            EXPECT_EQ(list[i].id, static_cast<std::int32_t>(i));
            EXPECT_EQ(list[i].themeItem, row.kind);
            // Free items have price 0 and items for sale a price above it; an item with one but
            // not the other would show a wrong tag.
            EXPECT_EQ(list[i].isBuyable, list[i].price > 0);
            EXPECT_TRUE(list[i].sprite);
        }
    }
    // One item of each kind is compared with its source, which shows that list and artwork are in
    // the same order and not just of the same length.
    EXPECT_EQ(ThemeCatalog::CardBacks()[3].sprite, CardArt::back(3));
    EXPECT_EQ(ThemeCatalog::Backgrounds()[2].sprite, SceneController::builtInBackgrounds()[2]);
    EXPECT_EQ(ThemeCatalog::CardFaces()[4].sprite, CardArt::face(4, {1, 14}));
}

TEST_F(ThemeScreenTest, ANewPlayerSeesTheFirstTilesChosenAndThePricesOfEverythingForSale) {
    open(10000);
    for (const Row& row : kRows) {
        const auto& list = ThemeCatalog::listOf(row.kind);
        expectOnlySelected(row.tilePrefix, static_cast<int>(list.size()), 0);
        for (const Themes& item : list) {
            SCOPED_TRACE(std::string(row.tilePrefix) + std::to_string(item.id));
            // Stops the test at a missing tile, which the lines below would dereference.
            ASSERT_TRUE(tile(row.tilePrefix, item.id));
            EXPECT_EQ(tile(row.tilePrefix, item.id)->findChild("ItemImage")->getComponent<Image>()->sprite, item.sprite);
            EXPECT_EQ(priceShown(row.tilePrefix, item.id), item.isBuyable);
            if (item.isBuyable) {
                EXPECT_EQ(tile(row.tilePrefix, item.id)->findChild("PriceTag/Price")->getComponent<Text>()->text,
                          CoinAmount::format(item.price));
            }
        }
    }
}

TEST_F(ThemeScreenTest, BuyingCardBackThreeForItsPriceSelectsItAtOnce) {
    // The sums below rest on this price: 5,000 - 2,000 = 3,000. Should the catalogue change, the
    // test stops here and not at a puzzling balance.
    ASSERT_EQ(ThemeCatalog::CardBacks()[3].price, 2000);
    open(5000);
    ASSERT_TRUE(d_.click("BackTile3"));
    ASSERT_TRUE(shown("PurchaseItem"));
    EXPECT_FALSE(shown("WatchVideo"));
    EXPECT_EQ(d_.text("BuyQuestion"), "Buy it for 2,000 coins?");

    ASSERT_TRUE(d_.click("BuyButton"));
    EXPECT_EQ(UserProfileManager::Coins(), 3000);
    EXPECT_EQ(settings().getInt("coins"), 3000);
    // Every entry ends with a comma, the last one too; a reader that finds no comma after a number
    // drops it.
    EXPECT_EQ(settings().getString("CardBack"), "3,");
    // The number in use is stored apart from the bought list and also held in CardSpriteHolder.
    // Both must change in the same click.
    EXPECT_EQ(settings().getInt("card_Back"), 3);
    EXPECT_EQ(CardSpriteHolder::cardBack, 3);
    EXPECT_FALSE(shown("BuyItemPopup"));
    // The coin text and the tiles are compared after a frame has passed.
    d_.step();
    EXPECT_EQ(d_.text("ThemeCoins"), "Coins: 3,000");
    EXPECT_FALSE(priceShown("BackTile", 3));
    EXPECT_TRUE(priceShown("BackTile", 4));
    expectOnlySelected("BackTile", 6, 3);
    expectOnlySelected("FaceTile", 6, 0);
    expectOnlySelected("BackgroundTile", 6, 0);

    // Owned now: a second tap selects without a pop-up or a charge.
    ASSERT_TRUE(d_.click("BackTile0"));
    ASSERT_TRUE(d_.click("BackTile3"));
    EXPECT_FALSE(shown("BuyItemPopup"));
    EXPECT_EQ(UserProfileManager::Coins(), 3000);
    EXPECT_EQ(settings().getString("CardBack"), "3,");
}

TEST_F(ThemeScreenTest, ATapOnAnItemTooDearOffersTheVideoAndTheBalanceStays) {
    open(3000);
    ASSERT_TRUE(d_.click("BackgroundTile3"));  // 6000 coins
    ASSERT_TRUE(shown("WatchVideo"));
    EXPECT_FALSE(shown("PurchaseItem"));
    EXPECT_EQ(BuyItemManager::cost, 6000);

    // The buy button cannot be reached now, and BuyItem itself checks again.
    ThemeManager::instance->BuyItemPopup->getComponent<BuyItemManager>()->BuyItem();
    EXPECT_EQ(UserProfileManager::Coins(), 3000);
    EXPECT_EQ(settings().getString("Background"), "");
}

TEST_F(ThemeScreenTest, TheVideoFromTheBuyPopupPaysCoinsEvenAfterASpinVideo) {
    open(100);
    // The advert has to be loaded before the video button is used, or there would be nothing to
    // play.
    ASSERT_TRUE(d_.runUntil([] { return AdManager::instance->rewardBasedVideo->isLoaded(); }, 2));
    // Left over from an earlier choice, this flag would send the reward to a spin. The pop-up's
    // button has to override it for the coins to arrive.
    AdManager::instance->watchForSpin = true;  // a spin video was chosen before
    ASSERT_TRUE(d_.click("FaceTile5"));
    ASSERT_TRUE(d_.click("WatchVideoButton"));
    EXPECT_FALSE(shown("BuyItemPopup"));
    d_.runSeconds(5.5);
    ASSERT_TRUE(d_.click("HouseRewardedVideo/AdScreen/AdCloseButton"));
    // 100 + 1,000 for the video. The price of the face set is not taken, even though the player
    // first tapped that tile.
    EXPECT_EQ(UserProfileManager::Coins(), 1100);
    EXPECT_EQ(settings().getString("CardFace"), "") << "the purchase is not resumed";
}

TEST_F(ThemeScreenTest, ABoughtBackgroundWaitsForATapOnItsTile) {
    open(10000);
    ASSERT_TRUE(d_.click("BackgroundTile2"));
    ASSERT_TRUE(d_.click("BuyButton"));
    // The price is read from the catalogue here, so this test does not depend on a certain amount.
    EXPECT_EQ(UserProfileManager::Coins(), 10000 - ThemeCatalog::Backgrounds()[2].price);
    EXPECT_EQ(settings().getString("Background"), "2,");
    // Unlike a card back, a background is bought without being put on: the list has changed, while
    // the stored choice, the holder and the table have not.
    EXPECT_EQ(settings().getInt("bg"), 0);
    EXPECT_EQ(CardSpriteHolder::background, 0);
    EXPECT_EQ(table(), SpriteRegistry::get("background/0").get());
    d_.step();
    expectOnlySelected("BackgroundTile", 6, 0);
    EXPECT_FALSE(priceShown("BackgroundTile", 2));

    // The second tap finds the item owned and applies it. No frame is run before the checks, so
    // the setting, the table and the highlight must all change within the tap.
    ASSERT_TRUE(d_.click("BackgroundTile2"));
    EXPECT_EQ(settings().getInt("bg"), 2);
    EXPECT_EQ(CardSpriteHolder::background, 2);
    EXPECT_EQ(table(), SpriteRegistry::get("background/2").get());
    expectOnlySelected("BackgroundTile", 6, 2);
}

TEST_F(ThemeScreenTest, AChosenBackgroundWithoutATableInTheSceneIsLoggedAndStored) {
    open(10000, "Bare");
    // Painting fails for want of a tagged table. The error is logged and the choice has to be
    // stored all the same, or the next scene would not show it.
    ThemeManager::instance->ChangeBackground(1);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Exception "));
    EXPECT_EQ(settings().getInt("bg"), 1);
    // The next scene's loader paints it.
    ASSERT_TRUE(d_.loadScene("Game"));
    EXPECT_EQ(table(), SpriteRegistry::get("background/1").get());
}

TEST_F(ThemeScreenTest, ANewFaceSetAndBackShowOnTheCardsOfTheNextScene) {
    // Written before open(), so the screen already treats face set 4 as owned and the tap selects
    // it without the pop-up.
    settings().setString("CardFace", "4,");
    open(10000);
    ASSERT_TRUE(d_.click("FaceTile4"));  // bought already
    ASSERT_TRUE(d_.click("BackTile1"));  // free
    EXPECT_EQ(settings().getInt("card_Face"), 4);
    EXPECT_EQ(settings().getInt("card_Back"), 1);
    ASSERT_TRUE(d_.loadScene("Game"));
    ASSERT_TRUE(CardModel::instance);
    EXPECT_EQ(CardModel::instance->cardFaces, CardArt::faceSet(4));
    EXPECT_EQ(CardModel::instance->cardBack, CardArt::back(1));
}

TEST_F(ThemeScreenTest, AStoredChoiceBeyondItsListIsLoggedAndNeverReachesCardsOrTable) {
    // Each list has 6 items, numbered 0 to 5, so 9 and 14 lie outside. The back, 2, is valid and
    // still gets no highlight, because the faces ahead of it have failed.
    settings().setInt("card_Face", 9);
    settings().setInt("card_Back", 2);
    settings().setInt("bg", 14);
    open(10000);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Exception UpdateUI: "));
    // The faces fail first, so no row gets its highlight.
    expectOnlySelected("FaceTile", 6, -1);
    expectOnlySelected("BackTile", 6, -1);
    expectOnlySelected("BackgroundTile", 6, -1);

    // The next scene with cards and a table uses the first item for every
    // choice beyond its list.
    settings().setInt("card_Back", 8);
    ASSERT_TRUE(d_.loadScene("Game"));
    ASSERT_TRUE(CardModel::instance);
    EXPECT_EQ(CardModel::instance->cardFaces, CardArt::faceSet(0));
    EXPECT_EQ(CardModel::instance->cardBack, CardArt::back(0));
    EXPECT_EQ(table(), SpriteRegistry::get("background/0").get());
}

TEST(ThemeItemTest, OwnedItemsAreTheNumbersBeforeEachComma) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> ids;
    };
    // The last line in full: "1", "", "4", " 3", "7a" and "0" are the pieces, and the empty one,
    // the one with a space and the one with a letter are dropped, which leaves 1, 4 and 0. Order
    // is kept and a bad piece does not end the reading.
    const Case cases[] = {
        {"", {}},
        {"2,5,", {2, 5}},
        {"3,", {3}},
        {"2,5", {2}},                 // the piece after the last comma is not an entry
        {"2,x,5,", {2, 5}},           // not a number: skipped
        {"1,,4, 3,7a,0,", {1, 4, 0}}, // empty, padded and mixed pieces too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ThemeItem::boughtIds(c.text), c.ids);
    }
}

// An owned list of a megabyte of commas used to log its whole text for every
// piece on every tile: now one short line per list, and no more entries are
// read than the kind has items.
TEST_F(ThemeScreenTest, AHugeDamagedOwnedListIsLoggedOnceInAFewBytes) {
    // 1,048,576 commas are as many empty pieces, none of them an item.
    settings().setString("Background", std::string(1u << 20, ','));
    settings().setString("CardBack", "3," + std::string(4000, ','));
    open(10000);
    std::size_t bytes = 0;
    // Adds up the text of the whole log since the fixture began, so a flood from any source counts
    // against the limit.
    for (const auto& e : log_->entries()) bytes += e.message.size();
    EXPECT_LT(bytes, 64u * 1024);
    EXPECT_EQ(log_->count("\"Background\""), 1u);  // one line for the list, not one per tile
    EXPECT_EQ(log_->count(LogLevel::Warning, "\"Background\": \"\" is not an item number"), 1u);
    EXPECT_EQ(log_->count(LogLevel::Warning, "\"CardBack\": \"\" is not an item number"), 1u);
    // The 3 stands before the damage and must survive it.
    EXPECT_TRUE(ThemeItem::IsBought(3, Kind::CardBack));
    EXPECT_FALSE(ThemeItem::IsBought(4, Kind::CardBack));

    // Buying writes the list back repaired.
    ThemeManager::instance->AddToBoughtItemList(4, Kind::CardBack);
    EXPECT_EQ(settings().getString("CardBack"), "3,4,");
}

TEST_F(ThemeScreenTest, OwnedItemsTwoAndFiveCountAsBoughtAndNoOthers) {
    settings().setString("CardBack", "2,5,");
    settings().setString("Background", "2,oops,5,");
    open(10000);
    for (Kind kind : {Kind::CardBack, Kind::Background})
        for (int id = 0; id < 6; ++id) {
            SCOPED_TRACE(id);
            // This asks about the bought list alone, so the free items, such as number 0, count as
            // not bought.
            EXPECT_EQ(ThemeItem::IsBought(id, kind), id == 2 || id == 5);
        }
    EXPECT_FALSE(ThemeItem::IsBought(2, Kind::CardFace));
    // A kind outside the enum has no list, and the answer has to be a plain no.
    EXPECT_FALSE(ThemeItem::IsBought(2, static_cast<Kind>(7)));
    EXPECT_TRUE(log_->contains("\"oops\" is not an item number"));
    // Items 0 and 1 are left out, since they are free and have no price to hide.
    for (int id : {2, 5}) EXPECT_FALSE(priceShown("BackTile", id));
    for (int id : {3, 4}) EXPECT_TRUE(priceShown("BackTile", id));
}

}  // namespace
}  // namespace vantor
