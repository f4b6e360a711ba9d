/*
 * Runs the theme screen: it builds a row of tiles for each item kind, marks the chosen tile in
 * each, and carries out what a tile asks for. A choice is written to CardSpriteHolder and
 * UserPrefs, and UpdateUI then redraws the highlights from the stored values. A purchase starts in
 * BuyItem, which hands the offer to BuyItemManager, and is recorded by AddToBoughtItemList, which
 * stores the id and rebuilds the row so that its price tags match. Tiles reach the manager through
 * the static instance set in awake.
 */
#include "profile/ThemeManager.h"

#include "cards/CardSpriteHolder.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "profile/CoinAmount.h"
#include "profile/BuyItemManager.h"
#include "profile/IdList.h"
#include "profile/ThemeCatalog.h"
#include "profile/ThemeItem.h"
#include "cards/UserPrefs.h"
#include "profile/UserProfileManager.h"

#include <limits>

#include <stdexcept>
#include <string>

namespace vantor {

Ptr<ThemeManager> ThemeManager::instance;

namespace {

const bool g_resetRegistered = StaticRegistry::add([] { ThemeManager::instance = nullptr; });

// The tiles of a row in order. Tiles removed this frame are still children
// until the frame ends; they no longer count.
std::vector<GameObject*> tilesOf(const Ptr<GameObject>& container) {
    std::vector<GameObject*> tiles;
    if (!container) return tiles;
    for (const auto& tile : container->children())
        if (!tile->pendingDestroy()) tiles.push_back(tile.get());
    return tiles;
}

// Null when the tile has no child or that child has no image; both callers then leave the tile
// untinted. The highlight must therefore stay the first child of the tile template.
Image* highlightOf(GameObject& tile) {
    GameObject* first = tile.child(0);
    return first ? first->getComponent<Image>() : nullptr;
}

void tint(const Ptr<GameObject>& container, Color color) {
    for (GameObject* tile : tilesOf(container))
        if (Image* image = highlightOf(*tile)) image->color = color;
}

// Tints the tile at a stored position; a position outside the row throws.
void highlight(const Ptr<GameObject>& container, const char* row, std::int32_t index, Color color) {
    // The stored item id is used as a position, so the row must keep its tiles in id order: id 3
    // has to be the fourth live tile. With six tiles, 0 to 5 are accepted, and 6 throws.
    const auto tiles = tilesOf(container);
    if (index < 0 || static_cast<std::size_t>(index) >= tiles.size())
        throw std::out_of_range(std::string("the chosen ") + row + " " + std::to_string(index) +
                                " is not one of the " + std::to_string(tiles.size()) + " tiles");
    if (Image* image = highlightOf(*tiles[static_cast<std::size_t>(index)])) image->color = color;
}

}  // namespace

void ThemeManager::awake() { instance = this; }

// Rows come first: UpdateUI looks for the chosen tile among the children, and an empty row would
// make its highlight throw.
void ThemeManager::start() {
    SetUpCardFaces();
    SetUpCardBack();
    SetUpBackground();
    UpdateUI();
}

void ThemeManager::update() {
    // The balance changes behind the screen too (a video's coins).
    if (coinsText && screen && screen->activeSelf())
        coinsText->text = "Coins: " + CoinAmount::format(UserProfileManager::Coins());
}

void ThemeManager::onDestroy() {
    // The test keeps a newer manager registered when its awake ran before this one was destroyed.
    if (instance == this) instance = nullptr;
}

void ThemeManager::buildRow(GameObject* container, const std::vector<Themes>& items, const char* rowName) {
    if (!container || !ThemeItemTemplate) {
        Log::error(std::string("ThemeManager: no container or tile template for the ") + rowName + " row");
        return;
    }
    Engine& engine = Engine::current();
    // The old tiles are gathered before any is touched, so the child list is not being walked
    // while tiles are deactivated and destroyed.
    std::vector<GameObject*> old;
    for (const auto& tile : container->children())
        if (!tile->pendingDestroy()) old.push_back(tile.get());
    for (GameObject* tile : old) {
        // Gone from sight and from every lookup now, destroyed at the frame's end.
        tile->setActive(false);
        engine.destroy(tile);
    }
    for (const Themes& item : items) {
        GameObject* tile = engine.instantiate(ThemeItemTemplate, container);
        if (!tile) continue;
        tile->setName(std::string(rowName) + "Tile" + std::to_string(item.id));
        if (auto* themeItem = tile->getComponentInChildren<ThemeItem>(true))
            themeItem->SetUp(item);
        else
            Log::error("ThemeManager: the tile template has no ThemeItem");
    }
}

void ThemeManager::SetUpCardFaces() { buildRow(CardFaceContent.get(), CardFaces, "Face"); }
void ThemeManager::SetUpCardBack() { buildRow(CardBackContent.get(), CardBack, "Back"); }
void ThemeManager::SetUpBackground() { buildRow(BackContent.get(), Background, "Background"); }

void ThemeManager::RefreshItems(int i) {
    switch (i) {
        case 0: SetUpCardFaces(); break;
        case 1: SetUpCardBack(); break;
        case 2: SetUpBackground(); break;
        default: break;
    }
}

void ThemeManager::ChangeCardFaces(std::int32_t i) {
    // Both copies are set before UpdateUI, which reads the choice back from UserPrefs and would
    // otherwise highlight the previous tile.
    CardSpriteHolder::cardFace = i;
    UserPrefs::setCardFace(i);
    UpdateUI();
}

void ThemeManager::ChangeCardBacks(std::int32_t i) {
    CardSpriteHolder::cardBack = i;
    UserPrefs::setCardBack(i);
    UpdateUI();
}

void ThemeManager::ChangeBackground(std::int32_t i) {
    CardSpriteHolder::background = i;
    UserPrefs::setBackground(i);
    UpdateUI();
    // By now the choice is stored and highlighted, so a failure here affects only the picture on
    // the table in this scene.
    try {
        GameObject* table = Engine::current().findWithTag("Background");
        if (!table) throw std::runtime_error("no object tagged \"Background\" in the scene");
        Image* image = table->getComponent<Image>();
        if (!image) throw std::runtime_error("the object tagged \"Background\" has no image");
        if (i < 0 || static_cast<std::size_t>(i) >= Background.size())
            throw std::out_of_range("background " + std::to_string(i) + " is not in the list");
        image->sprite = Background[static_cast<std::size_t>(i)].sprite;
    } catch (const std::exception& e) {
        // The next scene load paints it.
        Log::error(std::string("Exception ") + e.what());
    }
}

void ThemeManager::BuyItem(std::int32_t id, Enums::ThemeItem ti) {
    const std::vector<Themes>* list = nullptr;
    switch (ti) {
        case Enums::ThemeItem::CardFace: list = &CardFaces; break;
        case Enums::ThemeItem::CardBack: list = &CardBack; break;
        case Enums::ThemeItem::Background: list = &Background; break;
    }
    // This price stands whenever the lookup finds no item: in a list of six, id 5 takes its own
    // price, while id 6 or -1 keeps 99999.
    std::int32_t cost = 99999;
    if (list && id >= 0 && static_cast<std::size_t>(id) < list->size())
        cost = (*list)[static_cast<std::size_t>(id)].price;
    else if (list)
        Log::warning("ThemeManager: item " + std::to_string(id) + " is not in its list; it costs 99999");
    // The offer travels in static fields, so it must be complete before the pop-up is refreshed or
    // activated below.
    BuyItemManager::id = id;
    BuyItemManager::cost = cost;
    BuyItemManager::themeItem = ti;

    if (!BuyItemPopup) {
        Log::error("ThemeManager: no buy pop-up to open");
        return;
    }
    if (BuyItemPopup->activeInHierarchy()) {
        // Already open for another tile: show the new offer.
        if (auto* popup = BuyItemPopup->getComponent<BuyItemManager>()) popup->SetUp();
    } else {
        BuyItemPopup->setActive(true);
    }
}

void ThemeManager::AddToBoughtItemList(std::int32_t id, Enums::ThemeItem ti) {
    SettingsStore& settings = Engine::current().settings();
    // Appended to what the list holds as read: a damaged list is written
    // back repaired rather than grown.
    auto append = [&](const char* key) {
        // With "2,5," stored, buying item 3 writes "2,5,3,". The text is saved before the row is
        // rebuilt, because each new tile asks IsBought whether to show its price tag.
        std::vector<std::int32_t> owned = ThemeItem::boughtIds(settings.readText(key, std::numeric_limits<std::size_t>::max()),
                                                               ThemeCatalog::listOf(ti).size(), key);
        owned.push_back(id);
        settings.setString(key, IdList::join(owned));
    };
    switch (ti) {
        case Enums::ThemeItem::Background:
            append("Background");
            SetUpBackground();
            break;
        case Enums::ThemeItem::CardBack:
            append("CardBack");
            SetUpCardBack();
            break;
        case Enums::ThemeItem::CardFace:
            append("CardFace");
            SetUpCardFaces();
            break;
        default: return;
    }
    // The rebuilt row starts untinted; the chosen tile keeps its highlight.
    UpdateUI();
}

void ThemeManager::UpdateUI() {
    // Every tile goes back to white first, since the previously chosen one is not remembered. The
    // three highlights share one try, so a bad stored card face also leaves the later two rows
    // without a mark until a valid one is chosen.
    tint(CardFaceContent, Color::white());
    tint(CardBackContent, Color::white());
    tint(BackContent, Color::white());
    try {
        highlight(CardFaceContent, "card face", UserPrefs::CardFace(), selectedItemColor);
        highlight(CardBackContent, "card back", UserPrefs::CardBack(), selectedItemColor);
        highlight(BackContent, "background", UserPrefs::Background(), selectedItemColor);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception UpdateUI: ") + e.what());
    }
}

void ThemeManager::ShowScreen(bool state) {
    // Hiding the screen closes the pop-up with it, dropping an open offer; showing the screen
    // leaves the pop-up as it is.
    if (!state && BuyItemPopup) BuyItemPopup->setActive(false);
    if (screen) screen->setActive(state);
}

}  // namespace vantor
