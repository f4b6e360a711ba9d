#include "profile/ThemeCatalog.h"

#include "cards/CardArt.h"
#include "cards/Constants.h"
#include "engine/SpriteRegistry.h"

#include <array>
#include <string>

namespace vantor {

namespace {

using Kind = Enums::ThemeItem;

// Prices in coins, 0 for a free item. A new player starts with 10000 and a
// day of wheel, quests and a video brings in one to three thousand, so the
// dearest items are a goal of a week or two.
constexpr std::array<std::int32_t, 6> kFacePrices{0, 0, 3000, 5000, 8000, 12000};
constexpr std::array<std::int32_t, 6> kBackPrices{0, 0, 1500, 2000, 3000, 5000};
constexpr std::array<std::int32_t, 6> kBackgroundPrices{0, 2500, 4000, 6000, 8000, 10000};

// A face set is shown by its ace of the first suit, the card that carries
// the most of the set's style.
constexpr CardValue kFaceTileCard{1, 14};

template <std::size_t N, class PictureOf>
std::vector<Themes> makeList(Kind kind, const std::array<std::int32_t, N>& prices, PictureOf pictureOf) {
    std::vector<Themes> out;
    for (std::size_t i = 0; i < N; ++i) {
        Themes item;
        item.id = static_cast<std::int32_t>(i);
        item.themeItem = kind;
        item.isBuyable = prices[i] > 0;
        item.price = prices[i];
        item.sprite = pictureOf(item.id);
        out.push_back(item);
    }
    return out;
}

}  // namespace

const std::vector<Themes>& ThemeCatalog::CardFaces() {
    static_assert(kFacePrices.size() == CardArt::kFaceSets, "one face item per face set");
    static const std::vector<Themes> list = makeList(Kind::CardFace, kFacePrices, [](std::int32_t set) {
        return CardArt::face(set, kFaceTileCard);
    });
    return list;
}

const std::vector<Themes>& ThemeCatalog::CardBacks() {
    static_assert(kBackPrices.size() == CardArt::kBacks, "one back item per back picture");
    static const std::vector<Themes> list =
        makeList(Kind::CardBack, kBackPrices, [](std::int32_t b) { return CardArt::back(b); });
    return list;
}

const std::vector<Themes>& ThemeCatalog::Backgrounds() {
    static const std::vector<Themes> list = makeList(Kind::Background, kBackgroundPrices, [](std::int32_t b) {
        return SpriteRegistry::get("background/" + std::to_string(b));
    });
    return list;
}

const std::vector<Themes>& ThemeCatalog::listOf(Enums::ThemeItem kind) {
    static const std::vector<Themes> none;
    switch (kind) {
        case Kind::CardFace: return CardFaces();
        case Kind::CardBack: return CardBacks();
        case Kind::Background: return Backgrounds();
    }
    return none;
}

std::string_view ThemeCatalog::selectionKey(Enums::ThemeItem kind) {
    switch (kind) {
        case Kind::CardFace: return Constants::cardFace;
        case Kind::CardBack: return Constants::cardBack;
        case Kind::Background: return Constants::background;
    }
    return {};
}

std::string_view ThemeCatalog::ownedKey(Enums::ThemeItem kind) {
    switch (kind) {
        case Kind::CardFace: return "CardFace";
        case Kind::CardBack: return "CardBack";
        case Kind::Background: return "Background";
    }
    return {};
}

}  // namespace vantor
