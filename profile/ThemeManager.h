#pragma once

#include "cards/Enums.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "profile/Themes.h"

#include <cstdint>
#include <vector>

namespace vantor {

class Text;

// The theme screen: three rows of tiles (card faces, card backs, table
// backgrounds), the highlight of the chosen one in each row, and the buy
// pop-up for items on sale. The choices are stored through UserPrefs and
// handed to the card sprites at once; cards pick them up in the next scene
// that deals them, backgrounds at once where the scene has one.
class ThemeManager : public Component {
public:
    static Ptr<ThemeManager> instance;  // the theme screen of the current scene

    Ptr<GameObject> CardFaceContent;  // the three tile containers
    Ptr<GameObject> CardBackContent;
    Ptr<GameObject> BackContent;
    Template ThemeItemTemplate;   // one tile: carries a ThemeItem and a Button
    Ptr<GameObject> BuyItemPopup;  // carries the BuyItemManager
    // The panel ShowScreen opens and closes; the rows live inside it.
    Ptr<GameObject> screen;
    // The balance on the screen ("Coins: N"), kept current; optional.
    Ptr<Text> coinsText;

    std::vector<Themes> CardFaces;
    std::vector<Themes> CardBack;
    std::vector<Themes> Background;

    Color selectedItemColor{0.2f, 1, 0.2f, 1};

    // Rebuild one row of tiles from its list.
    void SetUpCardFaces();
    void SetUpCardBack();
    void SetUpBackground();
    // Rebuilds row 0 (faces), 1 (backs) or 2 (backgrounds); other values nothing.
    void RefreshItems(int i);

    // Select item i of a kind: the card sprites' choice, the stored choice
    // and the highlight. A background is also shown at once on the scene's
    // object tagged "Background".
    void ChangeCardFaces(std::int32_t i);
    void ChangeCardBacks(std::int32_t i);
    void ChangeBackground(std::int32_t i);

    // Opens the buy pop-up for item id of kind ti.
    void BuyItem(std::int32_t id, Enums::ThemeItem ti);
    // Appends id to the owned list of kind ti and rebuilds that row.
    void AddToBoughtItemList(std::int32_t id, Enums::ThemeItem ti);
    // Tints every tile white and the chosen one of each row
    // selectedItemColor. A stored choice beyond its row is logged
    // ("Exception UpdateUI: ...") and the highlights after it are not set.
    void UpdateUI();

    // Opens or closes the screen (closing also closes the pop-up).
    void ShowScreen(bool state);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void buildRow(GameObject* container, const std::vector<Themes>& items, const char* rowName);
};

}  // namespace vantor
