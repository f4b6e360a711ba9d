#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantor {

class Image;
class Text;

// The lobby's two name plates: this device's player and, once its profile
// has arrived, the opponent's picture (which opens the profile panel), name
// and coins.
class LobbyPlayers : public Component {
public:
    Ptr<GameObject> ownPlate, opponentPlate;
    Ptr<Image> ownPicture, opponentPicture;
    Ptr<Text> ownName, opponentName;

protected:
    void update() override;
};

}  // namespace vantor
