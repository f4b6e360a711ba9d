#pragma once

namespace vantor {

class Scene;

// The match objects of the scene "MultiplayerGame": the table laid out as
// the game against the computer lays it, with this machine's player at the
// bottom and the opponent at the top on either machine.
//
// Networked objects carry fixed scene numbers so both machines agree:
//   1 "GameController" (MultiPlayerGameController, MPTrumpSelectionManager,
//     NotificationManager), 2 "ScorecardManager" (MPScoreCardManager),
//   3 "Selector" (MPSelectTrumpCaller), 4 "SetupScene" (SetupScene).
// Other names: "Board" with "CardListSpawnPoint" (the card list
// "Card List(Clone)" of each game: rows "LocalHand1".."5", "LocalClosed",
// "LocalOpen", "OpponentHand", "OpponentClosed", "OpponentOpen"), "Sample",
// "HandOne", "HandTwo"; "HUD" (names, pictures, "VibrateButton");
// "TrumpCallerPanel" (texts "TrumpCallerName", "TrumpCallerBet"); "TrumpSelectionPanel";
// "ScoreBoard" (ScoreManager; "ScoreList", "PlayAgainButton").
class MultiplayerTable {
public:
    static void build(Scene& scene);
    MultiplayerTable() = delete;
};

}  // namespace vantor
