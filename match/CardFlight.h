#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace vantor {

class GameObject;

// The card flights of both tables (against the computer and over the
// network): a dealt card from the deck to its slot, a played card from its
// slot to the trick. Both use the scene's MoveObject and the sound effects.
class CardFlight {
public:
    // g is put at the deck's position, the deal sound plays and g moves back
    // to where it lay in `seconds`. Without a deck it starts where it is.
    static Routine fromDeck(GameObject* g, const GameObject* deck, float seconds);

    // The cards fly in from the deck in turn, each in `seconds`, a new one
    // taking off every `stagger` seconds of game time, so several are in
    // the air at once. Each card is drawn as it takes off, with turnUp
    // turned face up first. Ends once the last lies in its slot. With no
    // stagger each waits for the one before.
    static Routine fromDeckInTurn(std::vector<Ptr<GameObject>> cards, GameObject* deck, float seconds, float stagger,
                                  bool turnUp);

    // The card in `slot` is played: the slot object goes at the end of this
    // frame, the trick slot starts where it lay, shows its card face up (its
    // value must already be set), the play sound plays and it flies back to
    // its resting place in `seconds`.
    static Routine toTrick(GameObject* slot, GameObject* trick, float seconds);

    // Sound effect `index` on the scene's "SoundManager"; a missing one is
    // logged under the name of `who`.
    static void playSound(int index, const char* who);

    CardFlight() = delete;
};

}  // namespace vantor
