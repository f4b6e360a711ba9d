#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/TextAlignment.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vantor {

class Image;
class Text;

// The card table's layout, shared by the table against the computer and the
// two-device table: the opponent's rows at the top, the own rows at the
// bottom (the hand nearest the edge, each open card lying slightly offset on
// its closed card), the deck and the two played cards in the middle, the
// trump panel and the score lines on the right, turn and coin texts on the
// left. Positions are canvas pixels on the 1280 x 720 screen.
class TableLayout {
public:
    using Row = std::array<Ptr<GameObject>, 5>;

    // Five slots per row, centred on the canvas.
    static constexpr std::array<float, 5> kColumns = {448, 544, 640, 736, 832};
    static constexpr float kTopHandY = 72;
    static constexpr float kTopClosedY = 196;
    static constexpr float kTopOpenY = 218;
    static constexpr float kBottomOpenY = 502;
    static constexpr float kBottomClosedY = 524;
    static constexpr float kBottomHandY = 648;

    static constexpr Vector3 kDeck{330, 360, 0};
    static constexpr Vector3 kLeftTrick{590, 360, 0};
    static constexpr Vector3 kRightTrick{690, 360, 0};
    // The table object's own origin: the trump pictures lie at kTrumpPicture
    // in it, which puts them just right of the trick.
    static constexpr Vector3 kTableOrigin{155, 340, 0};
    static constexpr Vector3 kTrumpPicture{745, 20, 0};
    static constexpr Vector3 kPanelCentre{1100, 360, 0};
    // "Illegal Move" and its reason on a dark box just left of the own rows,
    // where the eye is when a tap is refused; clear of the cards and of the
    // two-device table's own picture and name.
    static constexpr Vector3 kIllegalBox{280, 505, 0};
    static constexpr Vector2 kIllegalBoxSize{236, 120};

    // The texts and the trump picture of the table, in drawing order.
    struct Texts {
        Text* myCoin;
        Text* betCoin;
        Text* whoseTurn;
        Text* turnStatus;
        Text* playerOneScore;  // top line
        Text* playerTwoScore;  // bottom line
        Text* trumpSelectorName;
        Text* selectTrumpMessage;
        Image* trumpSuit;
        Text* gameOver;  // over the middle of the table; lets clicks through
        Text* balanceCaption;  // under myCoin: what the number is
        Text* potCaption;      // under betCoin
        Text* illegalReason;   // under turnStatus: why a card was refused
        Text* playerOneCarried;  // beside the top trick count
        Text* playerTwoCarried;  // beside the bottom trick count
        Text* gameOverCoins;     // under gameOver
        Image* illegalBox;       // under turnStatus and illegalReason, shown with them
    };

    static Text* addText(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                         int fontSize, TextAlignment alignment = TextAlignment::MiddleCenter);
    // Five card slots named prefix1..prefix5 along the columns at height y.
    static void addRow(GameObject& board, Row& row, const std::string& prefix, float y, bool faceUp);
    // Each slot of row becomes a button reporting firstNumber + its index.
    // When playable is given, the keyboard's focus and the hover mark go to a
    // slot only while playable(its number) holds.
    static void bindRow(const Row& row, int firstNumber, std::function<void(int)> onCard,
                        std::function<bool(int)> playable = {});
    // The full-screen "Background" picture (tagged so) under everything.
    static std::unique_ptr<GameObject> makeBackground();
    // The deck picture "Sample" at kDeck.
    static GameObject* addDeck(GameObject& board);
    // The played-card slots "HandOne" (left) and "HandTwo" (right).
    static std::array<GameObject*, 2> addTrickSlots(GameObject& board);
    static Texts addTexts(GameObject& board);
    // "TrumpPicture0".."4" (0: the automatic choice), hidden, as children of
    // the table object at kTrumpPicture.
    static std::array<GameObject*, 5> addTrumpPictures(GameObject& table);
    // "TrumpSelectionPanel": "Suit1".."Suit4" and "SuitAuto" report 1-4 and 0.
    static std::unique_ptr<GameObject> makeSuitPanel(std::function<void(int)> onSuit);

    // The deck, the played-card slots and the texts of the middle of the
    // table, wired into a controller and its trump panel (both tables use
    // the same field names). localAtBottom: the controller's player-one
    // lines are the bottom ones (the two-device table, where player one is
    // always this machine's player). Returns the texts, for what only one
    // table shows.
    template <class Controller, class TrumpPanel>
    static Texts wireMiddle(GameObject& board, Controller& gc, TrumpPanel& tsm, Ptr<Image> TrumpPanel::*indicator,
                           bool localAtBottom) {
        gc.Sample = addDeck(board);
        const auto tricks = addTrickSlots(board);
        gc.handOne = tricks[0];
        gc.handTwo = tricks[1];
        const Texts texts = addTexts(board);
        gc.myCoin = texts.myCoin;
        gc.betCoin = texts.betCoin;
        gc.whoseTurnText = texts.whoseTurn;
        gc.turnStatusText = texts.turnStatus;
        gc.illegalReasonText = texts.illegalReason;
        gc.illegalMoveBox = texts.illegalBox;
        gc.playerOneScoreText = localAtBottom ? texts.playerTwoScore : texts.playerOneScore;
        gc.playerTwoScoreText = localAtBottom ? texts.playerOneScore : texts.playerTwoScore;
        tsm.trumpSelectorNameText = texts.trumpSelectorName;
        tsm.selectTrumpMessageText = texts.selectTrumpMessage;
        tsm.*indicator = texts.trumpSuit;
        gc.gameOverText = texts.gameOver;
        return texts;
    }

    TableLayout() = delete;
};

}  // namespace vantor
