/*
 * Builds the theme screen's object tree and wires it to a ThemeManager. build makes the root,
 * gives the manager its catalog lists and the pointers it needs (screen, coin text, row
 * containers), then has buildPopup add the buy dialog with its BuyItemManager. The rows are left
 * empty: the manager receives makeTile as a function to call when it wants a tile. Clicks travel
 * back through listeners that hold a Ptr and test it before calling. Screen and popup are hidden
 * only once they are fully wired.
 */
#include "scenes/ThemeScreen.h"

#include "cards/Constants.h"
#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "profile/BuyItemManager.h"
#include "profile/CoinAmount.h"
#include "profile/ThemeCatalog.h"
#include "profile/ThemeItem.h"
#include "profile/ThemeManager.h"
#include "scenes/UiParts.h"

namespace vantor {

namespace {

constexpr Vector2 kPanelSize{1180, 680};
constexpr Vector2 kTileSize{140, 178};
constexpr Vector2 kPictureSize{118, 132};
// Room for six tiles and the five gaps between them: 6 * 140 + 5 * 14 = 910. The 14 has to match
// the spacing set in addRow, or six tiles no longer fill the row exactly.
constexpr float kRowWidth = 6 * kTileSize.x + 5 * 14;
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kTagColor = Color(0.08f, 0.09f, 0.12f, 0.92f);
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kCancelColor = Color(0.3f, 0.32f, 0.36f, 1);

// The caption is a sibling of the row, not a child, so the layout group does not place it like a
// tile. The row is 910 wide and centred at 95, so it spans x -360 to 550 and starts 10 to the
// right of the caption's edge at -370.
GameObject* addRow(GameObject& panel, const char* containerName, const char* caption, float y) {
    UiParts::label(panel, std::string(containerName) + "Caption", {-470, y, 0}, {200, 60}, caption, 28,
                   TextAlignment::MiddleLeft)
        ->bold = true;
    GameObject* row = UiParts::child(panel, containerName, {95, y, 0}, {kRowWidth, kTileSize.y});
    auto* layout = row->addComponent<HorizontalLayoutGroup>();
    layout->spacing = 14;
    layout->childAlignment = TextAlignment::MiddleLeft;
    return row;
}

void buildPopup(GameObject& screen, ThemeManager& manager) {
    // Over the rows; its shade swallows the clicks meant for the tiles.
    GameObject* popup = UiParts::child(screen, "BuyItemPopup", {}, {UiParts::kCanvasWidth, UiParts::kCanvasHeight});
    popup->addComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    auto* buy = popup->addComponent<BuyItemManager>();
    Ptr<BuyItemManager> self = buy;
    // Each page of the popup has its own cancel button, so the back action calls Close directly
    // instead of standing in for one of them.
    popup->addComponent<Panel>()->onBack.addListener([self] {
        if (self) self->Close();
    });
    GameObject& box = UiParts::box(*popup, "BuyBox", {}, {600, 300})->gameObject();

    // This page and WatchVideo below fill the same place in the box and both are left active here,
    // so they overlap until one of them is hidden.
    GameObject* purchase = UiParts::child(box, "PurchaseItem", {}, {600, 300});
    buy->offerText = UiParts::label(*purchase, "BuyQuestion", {0, -60, 0}, {540, 110}, "", 34);
    buy->offerText->bold = true;
    UiParts::button(*purchase, "BuyButton", {-130, 80, 0}, {220, 70}, "Buy", 32, [self] {
        if (self) self->BuyItem();
    });
    UiParts::button(*purchase, "BuyCancelButton", {130, 80, 0}, {220, 70}, "Cancel", 32, [self] {
        if (self) self->Close();
    }, kCancelColor);

    GameObject* video = UiParts::child(box, "WatchVideo", {}, {600, 300});
    // The sum comes from the same constant that AdManager::RewardVideoClosed pays out, so offer
    // and payment change together.
    UiParts::label(*video, "VideoOffer", {0, -60, 0}, {540, 120},
                   "Not enough coins.\nWatch a video for " + CoinAmount::format(Constants::AD_REWARD) + " free coins?", 30)
        ->bold = true;
    UiParts::button(*video, "WatchVideoButton", {-130, 80, 0}, {240, 70}, "Watch video", 30, [self] {
        if (self) self->WatchVideoAd();
    }, Color(0.7f, 0.5f, 0.1f, 1));
    UiParts::button(*video, "VideoCancelButton", {130, 80, 0}, {220, 70}, "Cancel", 32, [self] {
        if (self) self->Close();
    }, kCancelColor);

    buy->PurchaseItem = purchase;
    buy->WatchVideo = video;
    popup->setActive(false);
    manager.BuyItemPopup = popup;
}

}  // namespace

// The caller owns the returned tile, which has no parent, picture or price text yet.
std::unique_ptr<GameObject> ThemeScreen::makeTile() {
    auto tile = GameObject::create("ThemeItem");
    tile->transform().size = kTileSize;
    auto* item = tile->addComponent<ThemeItem>();
    Ptr<ThemeItem> self = item;
    // The first child carries the highlight.
    UiParts::box(*tile, "Frame", {}, kTileSize, Color::white())->raycastTarget = false;
    // The picture spans y -78 to 54 and the price tag 51 to 85, so they overlap by 3 pixels and
    // the tag ends 4 short of the tile's edge at 89. Neither is a raycast target, so they do not
    // take clicks from the button on the root.
    auto* picture = UiParts::child(*tile, "ItemImage", {0, -12, 0}, kPictureSize)->addComponent<Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    Image* tag = UiParts::box(*tile, "PriceTag", {0, 68, 0}, {118, 34}, kTagColor);
    tag->raycastTarget = false;
    UiParts::label(tag->gameObject(), "Price", {}, {118, 34}, "", 24, TextAlignment::MiddleCenter, kGold)->bold = true;
    // The tile has no picture of its own on the root: the button is an
    // invisible hit area over the frame.
    tile->addComponent<Button>()->onClick.addListener([self] {
        if (self) self->OnClick();
    });
    item->PriceTag = &tag->gameObject();
    item->ItemImage = picture;
    return tile;
}

std::unique_ptr<GameObject> ThemeScreen::build() {
    auto root = GameObject::create("ThemeCanvas");
    root->setSortingOrder(kSortingOrder);
    // Children are placed from the centre of their parent, so the root sits at (640, 360) and the
    // screen covers the canvas with a zero offset.
    root->transform().localPosition = {UiParts::kCanvasWidth / 2, UiParts::kCanvasHeight / 2, 0};
    root->transform().size = {UiParts::kCanvasWidth, UiParts::kCanvasHeight};
    auto* manager = root->addComponent<ThemeManager>();
    Ptr<ThemeManager> self = manager;
    manager->CardFaces = ThemeCatalog::CardFaces();
    manager->CardBack = ThemeCatalog::CardBacks();
    manager->Background = ThemeCatalog::Backgrounds();
    // A function rather than a finished tile: each call yields a new object whose click listener
    // is bound to its own ThemeItem.
    manager->ThemeItemTemplate = &ThemeScreen::makeTile;

    GameObject* screen = UiParts::child(*root, "ThemeScreen", {}, {UiParts::kCanvasWidth, UiParts::kCanvasHeight});
    screen->addComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    manager->screen = screen;

    GameObject& panel = UiParts::box(*screen, "ThemePanel", {}, kPanelSize)->gameObject();
    UiParts::label(panel, "ThemeTitle", {0, -296, 0}, {600, 60}, "Themes", 44)->bold = true;
    manager->coinsText = UiParts::label(panel, "ThemeCoins", {-420, -296, 0}, {300, 50}, "", 30,
                                        TextAlignment::MiddleLeft, kGold);
    manager->coinsText->bold = true;
    // The position works out to (535, -295), in a corner of the panel on the same side as the
    // title.
    Panel::closedBy(*screen, UiParts::button(panel, "ThemeCloseButton", {kPanelSize.x / 2 - 55, -kPanelSize.y / 2 + 45, 0},
                                             {70, 60}, "X", 32, [self] { if (self) self->ShowScreen(false); },
                                             kCloseColor));
    // Rows are 200 apart and tiles 178 high, which leaves 22 between them. The last row ends at
    // 235 + 89 = 324, inside the panel's half height of 340.
    manager->CardFaceContent = addRow(panel, "CardFaceContent", "Card faces", -165);
    manager->CardBackContent = addRow(panel, "CardBackContent", "Card backs", 35);
    manager->BackContent = addRow(panel, "BackContent", "Tables", 235);

    // Comes after the panel is added to the screen; nothing else here puts the popup above the
    // rows, so keep this order.
    buildPopup(*screen, *manager);
    screen->setActive(false);
    return root;
}

}  // namespace vantor
