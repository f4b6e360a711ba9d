/*
 * Moves cards between deck, slot and trick as routines that finish when the flight does. Each
 * flight first notes where the card must end, then puts the object at its starting point, plays a
 * sound and hands the movement to MoveObject. Without a MoveObject the card is set down at its end
 * position directly, so the table looks the same afterwards.
 */
#include "match/CardFlight.h"

#include "cards/Card.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "motion/MoveObject.h"
#include "services/SoundManager.h"

#include <string>

namespace vantor {

void CardFlight::playSound(int index, const char* who) {
    GameObject* object = Engine::current().find("SoundManager");
    SoundManager* sound = object ? object->getComponent<SoundManager>() : nullptr;
    if (!sound) {
        Log::warning(std::string(who) + ": no \"SoundManager\" in the scene for sound " + std::to_string(index));
        return;
    }
    sound->Play(index);
}

Routine CardFlight::fromDeck(GameObject* g, const GameObject* deck, float seconds) {
    if (!g) co_return;
    // Read before the card is moved to the deck, as the slot's position is kept nowhere else.
    const Vector3 slotPos = g->transform().position();
    const Vector3 deckPos = deck ? deck->transform().position() : slotPos;
    g->transform().setPosition(deckPos);
    playSound(6, "GameController");
    if (!MoveObject::use) {
        Log::error("GameController: no MoveObject in the scene; the card is put in place at once");
        // The card already lies on the deck here and would stay there without this.
        g->transform().setPosition(slotPos);
        co_return;
    }
    co_await MoveObject::use->Translation(g->transform(), deckPos, slotPos, seconds, MoveObject::MoveType::Time);
}

Routine CardFlight::toTrick(GameObject* slot, GameObject* trick, float seconds) {
    if (!slot || !trick) co_return;
    // Removal happens at the end of this frame, so the slot still gives its
    // position now.
    const Vector3 from = slot->transform().position();
    Engine::current().destroy(slot);

    // The trick object's own position is the goal of the flight, so it is saved before the object
    // is moved onto the slot.
    const Vector3 rest = trick->transform().position();
    trick->transform().setPosition(from);
    if (Card* card = trick->getComponent<Card>()) {
        // The flag is set before viewCard() so that the refresh sees the card as face up.
        card->isFaceUp = true;
        card->viewCard();
    }
    playSound(7, "GameController");
    if (MoveObject::use)
        co_await MoveObject::use->Translation(trick->transform(), from, rest, seconds, MoveObject::MoveType::Time);
    else
        trick->transform().setPosition(rest);
}

}  // namespace vantor
