#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <array>

namespace vantor {

class GameController;
class Image;
class Text;

// The trump choice on the table: names the trump caller, offers the person
// the panel of suit buttons, and shows the trump once it is known. Lives on
// the table object beside GameController.
class TrumpSelectionManager : public Component {
public:
    Ptr<Text> trumpSelectorNameText;
    Ptr<Text> selectTrumpMessageText;
    // [0]: the picture of the automatic choice; [1]-[4]: suits 1 to 4.
    std::array<Ptr<GameObject>, 5> suiteCards;
    Ptr<Image> trumpSuitImage;
    Ptr<GameObject> TrumpSelectionPanel;
    bool isPlayerTrumpSelector = false;

    // The deal has ended: the computer chooses, or the person gets the panel.
    void trumpSelection();
    // A suit button (1-4), or 0 for the automatic choice. Only the first
    // click after the panel opened counts.
    void onClick(int suite);
    void showTrumpSuite(int TrumpSuite);
    void changeSuiteSymbols(bool state);
    void showTrumpSelectorName();

protected:
    void awake() override;

private:
    GameController* controller() const;
};

}  // namespace vantor
