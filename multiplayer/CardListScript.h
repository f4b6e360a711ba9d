#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <array>

namespace vantor {

// The card list of one two-device game: the six rows of card objects of
// that table, made fresh for each game, and the handler of its card
// buttons, which hands the card number (1-15) to the match controller.
class CardListScript : public Component {
public:
    using Row = std::array<Ptr<GameObject>, 5>;

    Row playerOneHand;
    Row playerTwoHand;
    Row playerOneHandOpen;
    Row playerTwoHandOpen;
    Row playerOneHandClosed;
    Row playerTwoHandClosed;

    // A local card button: OnPlayerClickCard(i) of the MultiPlayerGameController
    // on the scene object "GameController"; a missing one is logged.
    void OnClickCard(int i);
};

}  // namespace vantor
