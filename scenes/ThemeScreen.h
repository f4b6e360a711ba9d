#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The theme screen as one panel for the menu: three rows of tiles (card
// faces, card backs, tables) from ThemeCatalog, the buy pop-up, and a close
// button. The root holds the ThemeManager and stays active so the rows are
// built on the menu's first frame; the screen itself comes hidden.
//
// Placing it: scene.add(ThemeScreen::build()) and give a menu button
//   [] { if (ThemeManager::instance) ThemeManager::instance->ShowScreen(true); }
//
// Object names, for tests and tools:
//   "ThemeCanvas"            the root, with the ThemeManager
//   "ThemeScreen"            the dimmed full-screen panel (hidden until opened)
//   "ThemePanel"             its box: "ThemeTitle", "ThemeCoins" (the
//                            balance), "ThemeCloseButton",
//                            "CardFaceContent", "CardBackContent",
//                            "BackContent" (the rows, each with its caption)
//   tiles "FaceTile<id>", "BackTile<id>", "BackgroundTile<id>": a button
//                            with ThemeItem; children "Frame" (the highlight),
//                            "ItemImage", "PriceTag" (its text "Price")
//   "BuyItemPopup"           the BuyItemManager, over the rows:
//                            "PurchaseItem" with "BuyQuestion", "BuyButton",
//                            "BuyCancelButton"; "WatchVideo" with
//                            "VideoOffer", "WatchVideoButton",
//                            "VideoCancelButton"
class ThemeScreen {
public:
    static constexpr int kSortingOrder = 350;  // over the free-coins panel, under the achievement board

    static std::unique_ptr<GameObject> build();
    // One tile, unfilled: what the rows are built from.
    static std::unique_ptr<GameObject> makeTile();

    ThemeScreen() = delete;
};

}  // namespace vantor
