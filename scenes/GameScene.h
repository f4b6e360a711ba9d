#pragma once

namespace vantor {

class Scene;

// The scene "Game": one round against the computer on a 1280 x 720 canvas.
// The computer's rows are at the top, the person's at the bottom (the hand
// nearest the edge, each open card lying slightly offset on its closed card),
// the deck and the two played cards in the middle, the trump panel and the
// score lines on the right, turn and coin texts on the left.
//
// Object names, for tests and tools:
//   "GameController"            the table: GameController, TrumpSelectionManager,
//                               ComputerBot; its child "Dealer" deals
//   "PlayerOneHand1".."5", "PlayerOneClosed1".."5", "PlayerOneOpen1".."5"
//                               the computer's slots
//   "PlayerTwoHand1".."5", "PlayerTwoClosed1".."5", "PlayerTwoOpen1".."5"
//                               the person's slots; each is a button playing
//                               card number 1-5, 6-10 or 11-15
//   "HandOne", "HandTwo"        the computer's and the person's played card
//   "Sample"                    the deck picture
//   "TrumpSelectionPanel"       the suit panel, with the buttons "Suit1".."Suit4"
//                               and "SuitAuto" (no suit: the automatic choice)
//   "TrumpPicture0".."4"        the trump pictures (0: the automatic choice)
//   "TrumpSuitImage"            the trump during play
//   texts: "WhoseTurnText", "PlayerOneScoreText", "PlayerTwoScoreText",
//          "GameOverText", "TurnStatusText", "MyCoinText", "BetCoinText",
//          "TrumpSelectorNameText", "SelectTrumpMessageText"
//   "Background" (tagged so), "CardSpriteHolder" with "CardModel",
//   "MoveObject", "SoundManager"
//   "WindowManager"             the back key's dialog "QuitCanvas", with
//                               "QuitYesButton" and "QuitNoButton"
//   "SceneController"           the loader
class GameScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
