/*
 * Runs the pop-up that sells one theme item, whose id, price and kind sit in static fields that
 * must be set before the object is enabled. Enabling it compares the balance with the price and
 * shows either the purchase part or the video part. Buying checks the balance once more, then
 * pays, records and selects inside one settings transaction. A completed purchase, the video
 * button and the close button each hide the pop-up.
 */
#include "profile/BuyItemManager.h"

#include "profile/CoinAmount.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "profile/ThemeManager.h"
#include "profile/UserProfileManager.h"
#include "services/AdManager.h"

#include <string>

namespace vantor {

std::int32_t BuyItemManager::id = 0;
std::int32_t BuyItemManager::cost = 0;
Enums::ThemeItem BuyItemManager::themeItem = Enums::ThemeItem::CardFace;

namespace {
// The constant exists so that the registration runs during static initialisation; the callback
// restores the same starting values as the definitions above.
const bool g_resetRegistered = StaticRegistry::add([] {
    BuyItemManager::id = 0;
    BuyItemManager::cost = 0;
    BuyItemManager::themeItem = Enums::ThemeItem::CardFace;
});
}  // namespace

void BuyItemManager::onEnable() { SetUp(); }

void BuyItemManager::SetUp() {
    // Both parts are hidden first, since one may still be showing from an earlier opening. With a
    // cost of 500, a balance of 499 brings up the video and 500 the purchase.
    if (PurchaseItem) PurchaseItem->setActive(false);
    if (WatchVideo) WatchVideo->setActive(false);
    if (UserProfileManager::Coins() < cost) {
        if (WatchVideo) WatchVideo->setActive(true);
    } else {
        if (offerText) offerText->text = "Buy it for " + CoinAmount::withUnit(cost) + "?";
        if (PurchaseItem) PurchaseItem->setActive(true);
    }
}

void BuyItemManager::BuyItem() {
    const std::int32_t coins = UserProfileManager::Coins();
    if (coins < cost) {
        Log::warning("BuyItemManager: " + std::to_string(coins) + " coins do not pay for " + std::to_string(cost));
        return;
    }
    ThemeManager* manager = ThemeManager::instance.get();
    if (!manager) {
        // Nowhere to record the item: the coins stay.
        Log::error("BuyItemManager: no theme screen to record item " + std::to_string(id) + " in");
        return;
    }
    // The coins and the owned item in one commit: a kill never takes the
    // price without the item or gives the item for nothing.
    Engine::current().settings().transaction([&] {
        // Widened to 64 bits before the sign is flipped, so the negation cannot overflow.
        UserProfileManager::addCoins(-std::int64_t{cost});
        manager->AddToBoughtItemList(id, themeItem);
        // A bought background waits for a tap on its tile.
        if (themeItem == Enums::ThemeItem::CardFace) manager->ChangeCardFaces(id);
        if (themeItem == Enums::ThemeItem::CardBack) manager->ChangeCardBacks(id);
    });
    if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
    gameObject().setActive(false);
}

void BuyItemManager::WatchVideoAd() {
    if (AdManager::instance)
        AdManager::instance->ShowAd(2);
    else
        Log::warning("BuyItemManager: no advert manager; no video to show");
    gameObject().setActive(false);
}

void BuyItemManager::Close() { gameObject().setActive(false); }

}  // namespace vantor
