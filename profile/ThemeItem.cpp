/*
 * Fills one tile from a catalogue entry and decides what a press on it does. Ownership is not kept
 * in the tile: SetUp and OnClick both ask IsBought, which reads the settings text anew, so a press
 * follows the current list even when the price tag was set earlier. A press ends in ThemeManager,
 * which either opens the purchase or stores the choice.
 */
#include "profile/ThemeItem.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "profile/CoinAmount.h"
#include "profile/IdList.h"
#include "profile/ThemeCatalog.h"
#include "profile/ThemeManager.h"

#include <limits>
#include <string>

namespace vantor {

void ThemeItem::SetUp(const Themes& item) {
    id = item.id;
    themeItem = item.themeItem;
    isBuyable = item.isBuyable;
    price = item.price;
    sprite = item.sprite;

    if (PriceTag) {
        // The order matters: a free item never reaches IsBought, so its tile costs no settings
        // read and needs no entry in the owned list.
        const bool forSale = isBuyable && !IsBought(id, themeItem);
        PriceTag->setActive(forSale);
        if (forSale)
            if (auto* text = PriceTag->getComponentInChildren<Text>(true)) text->text = CoinAmount::format(price);
    }
    if (ItemImage) ItemImage->sprite = sprite;
}

std::vector<std::int32_t> ThemeItem::boughtIds(std::string_view ownedText, std::size_t limit, std::string_view key) {
    return IdList::parse(key, ownedText, limit, "an item number");
}

bool ThemeItem::IsBought(std::int32_t id, Enums::ThemeItem ti) {
    const std::string_view key = ThemeCatalog::ownedKey(ti);
    if (key.empty()) return false;
    // Read whole: the list reader stops after the catalogue's size anyway.
    const std::string text = Engine::current().settings().readText(key, std::numeric_limits<std::size_t>::max());
    for (std::int32_t owned : boughtIds(text, ThemeCatalog::listOf(ti).size(), key))
        if (owned == id) return true;
    return false;
}

void ThemeItem::OnClick() {
    ThemeManager* manager = ThemeManager::instance.get();
    if (!manager) {
        Log::warning("ThemeItem: no theme screen to act on");
        return;
    }
    // No owned key means a kind outside the three known ones; without this return, a for-sale item
    // of such a kind would go on to BuyItem.
    if (ThemeCatalog::ownedKey(themeItem).empty()) return;
    if (isBuyable && !IsBought(id, themeItem)) {
        manager->BuyItem(id, themeItem);
        return;
    }
    switch (themeItem) {
        case Enums::ThemeItem::CardFace: manager->ChangeCardFaces(id); break;
        case Enums::ThemeItem::CardBack: manager->ChangeCardBacks(id); break;
        case Enums::ThemeItem::Background: manager->ChangeBackground(id); break;
    }
}

}  // namespace vantor
