/*
 * Rebuilds both lobby name plates every frame from the Player objects present at that moment.
 * Nothing is remembered between frames, so a plate disappears again once its player is gone or has
 * no known profile.
 */
#include "multiplayer/LobbyPlayers.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "multiplayer/OppUserProfile.h"
#include "multiplayer/Player.h"
#include "profile/UserDP.h"

namespace vantor {

namespace {

std::string plate(const Player& p) {
    return p.PlayerName + "\nPlayer " + std::to_string(p.ClientId) + "  -  " + std::to_string(p.Coins) + " coins";
}

}  // namespace

void LobbyPlayers::update() {
    Player* own = nullptr;
    // Goes through all tagged objects and keeps the last Player that reports itself as local.
    for (GameObject* o : Engine::current().findGameObjectsWithTag(Player::kTag))
        if (auto* p = o->getComponent<Player>(); p && p->isLocalPlayer()) own = p;
    Player* other = OppUserProfile::opponent();
    const bool ownShown = own && own->profileKnown();
    const bool otherShown = other && other->profileKnown();
    if (ownPlate) ownPlate->setActive(ownShown);
    if (opponentPlate) opponentPlate->setActive(otherShown);
    // May be null; names and coins are still written then, and only the pictures stay as they are.
    UserDP* pictures = UserDP::instance.get();
    if (ownShown) {
        if (ownName) ownName->text = plate(*own);
        if (ownPicture && pictures) ownPicture->sprite = pictures->getSprite(own->PlayerImage);
    }
    if (otherShown) {
        if (opponentName) opponentName->text = plate(*other);
        if (opponentPicture && pictures) opponentPicture->sprite = pictures->getSprite(other->PlayerImage);
    }
}

}  // namespace vantor
