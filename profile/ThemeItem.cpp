#include "profile/ThemeItem.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "profile/ThemeCatalog.h"
#include "profile/ThemeManager.h"

#include <charconv>
#include <string>

namespace vantor {

void ThemeItem::SetUp(const Themes& item) {
    id = item.id;
    themeItem = item.themeItem;
    isBuyable = item.isBuyable;
    price = item.price;
    sprite = item.sprite;

    if (PriceTag) {
        const bool forSale = isBuyable && !IsBought(id, themeItem);
        PriceTag->setActive(forSale);
        if (forSale)
            if (auto* text = PriceTag->getComponentInChildren<Text>(true)) text->text = std::to_string(price);
    }
    if (ItemImage) ItemImage->sprite = sprite;
}

std::vector<std::int32_t> ThemeItem::boughtIds(std::string_view ownedText) {
    std::vector<std::int32_t> ids;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = ownedText.find(',', begin);
        // The piece after the last comma (empty when the text ends with one,
        // as the game writes it) is not an entry.
        if (comma == std::string_view::npos) break;
        const std::string_view piece = ownedText.substr(begin, comma - begin);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty())
            ids.push_back(value);
        else
            Log::warning("Owned items \"" + std::string(ownedText) + "\": \"" + std::string(piece) +
                         "\" is not an item number and is skipped");
        begin = comma + 1;
    }
    return ids;
}

bool ThemeItem::IsBought(std::int32_t id, Enums::ThemeItem ti) {
    const std::string_view key = ThemeCatalog::ownedKey(ti);
    if (key.empty()) return false;
    for (std::int32_t owned : boughtIds(Engine::current().settings().getString(key)))
        if (owned == id) return true;
    return false;
}

void ThemeItem::OnClick() {
    ThemeManager* manager = ThemeManager::instance.get();
    if (!manager) {
        Log::warning("ThemeItem: no theme screen to act on");
        return;
    }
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
