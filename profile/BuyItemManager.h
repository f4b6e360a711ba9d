#pragma once

#include "cards/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <cstdint>

namespace vantor {

class Text;

// The buy pop-up of the theme screen. It offers the item when the coins
// suffice (PurchaseItem) and a rewarded video for free coins when they do not
// (WatchVideo). The item on offer is set by ThemeManager::BuyItem before the
// pop-up is shown.
class BuyItemManager : public Component {
public:
    Ptr<GameObject> PurchaseItem;  // the confirm-purchase part
    Ptr<GameObject> WatchVideo;    // the offer-a-video part
    Ptr<Text> offerText;           // the purchase question with the price, optional

    static std::int32_t id;
    static std::int32_t cost;
    static Enums::ThemeItem themeItem;

    // Shows the part that fits the balance; runs each time the pop-up opens.
    void SetUp();
    // The buy button: pays, records the item and, for a face set or a back,
    // selects it. Refused while the balance is below the cost.
    void BuyItem();
    // The video button: a rewarded video for coins.
    void WatchVideoAd();
    // The close button.
    void Close();

protected:
    void onEnable() override;
};

}  // namespace vantor
