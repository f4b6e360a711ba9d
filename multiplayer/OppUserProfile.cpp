/*
 * Fills the opponent's panel from the other machine's player object. update() looks for the
 * table's picture each frame until it exists, then makes it clickable once. A click opens the
 * panel and copies the values held at that moment, so a profile arriving later shows at the next
 * click.
 */
#include "multiplayer/OppUserProfile.h"

#include "profile/CoinAmount.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "multiplayer/Player.h"
#include "profile/UserDP.h"

namespace vantor {

// A player still numbered 0 is passed over, so callers must expect null until the other player has
// its number.
Player* OppUserProfile::opponent() {
    // This device's own player is its local player; the opponent is the
    // other numbered one.
    for (GameObject* o : Engine::current().findGameObjectsWithTag(Player::kTag))
        if (auto* p = o->getComponent<Player>(); p && !p->isLocalPlayer() && (p->ClientId == 1 || p->ClientId == 2))
            return p;
    return nullptr;
}

void OppUserProfile::update() {
    // The table's picture exists hidden until the match shows it.
    if (hooked_) return;
    if (!gameController) gameController = Engine::current().find("GameController");
    GameObject* picture = Engine::current().find("PlayerTwoImage");
    if (!picture) return;
    hooked_ = true;
    if (auto* image = picture->getComponent<Image>()) image->raycastTarget = true;
    auto* button = picture->getComponent<Button>();
    if (!button) button = picture->addComponent<Button>();
    // The button belongs to another object and may outlive this component, so the listener tests
    // its Ptr before the call.
    button->onClick.addListener([self = Ptr<OppUserProfile>(this)] {
        if (self) self->OnClickUserProfile();
    });
}

void OppUserProfile::OnClickUserProfile() {
    if (userProfile) userProfile->setActive(true);
    Player* p = opponent();
    if (!p) {
        Log::warning("OppUserProfile: no opponent yet");
        player = nullptr;
        if (nameText) nameText->text = "";
        return;
    }
    player = &p->gameObject();
    // A negative picture number falls back to the first one: -1 asks for sprite 0.
    if (dp && UserDP::instance) dp->sprite = UserDP::instance->getSprite(p->PlayerImage < 0 ? 0 : p->PlayerImage);
    if (nameText) nameText->text = p->shownName();
    if (totalCoin) totalCoin->text = "Coins\n" + CoinAmount::format(p->Coins);
    if (totalMatch) totalMatch->text = "Games played\n" + std::to_string(p->TotalMatches);
    if (totalWin) totalWin->text = "Games won\n" + std::to_string(p->WinMatches);
    if (totalCollectedCoin) totalCollectedCoin->text = "Coins won\n" + CoinAmount::format(p->WinCoins);
}

void OppUserProfile::onCloseClick() {
    if (userProfile) userProfile->setActive(false);
}

}  // namespace vantor
