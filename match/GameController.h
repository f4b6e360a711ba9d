#pragma once

#include "cards/CardValue.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "ai/InformationSet.h"
#include "match/BotHost.h"
#include "match/TablePresenter.h"
#include "rules/PlayRules.h"
#include "rules/TableState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Card;
class ComputerBot;
class Image;
class Text;
class TrumpSelectionManager;

// One round between the computer (player one) and the person (player two) on
// the table object of the scene "Game": taking the bet, the deal, trick play
// and the settlement, ending with the scene "Scorecard". What the table
// shows of the game is drawn by a TablePresenter, the person at the bottom.
//
// The game itself is a rules::TableState built from the deal; the rows of card
// objects only show it. Card numbers are those of rules/CardNumbers.h.
class GameController : public Component, public BotHost {
public:
    using Row = std::array<Ptr<GameObject>, 5>;

    // ---- fields, wired by the scene builder ----
    std::int32_t TrumpSuite = 0;            // 1-4 once chosen
    std::vector<Ptr<GameObject>> suiteCards;  // [0]: picture of the automatic choice
    Vector3 automaticChoicePosition;          // where that picture lies, in the table's coordinates
    bool isAutoTrumpSelect = false;
    std::int32_t whoseTurn = -1;  // 1 computer, 2 person, -1 nobody
    Ptr<Text> whoseTurnText;
    std::int32_t playerOneScore = 0;
    std::int32_t playerTwoScore = 0;
    Ptr<Text> playerOneScoreText;
    Ptr<Text> playerTwoScoreText;
    Ptr<Text> gameOverText;
    Ptr<Text> turnStatusText;
    // Optional: beside the "Illegal Move" warning, why the card was refused.
    Ptr<Text> illegalReasonText;
    Ptr<Image> illegalMoveBox;  // the backing of "Illegal Move" and its reason
    // Optional: the running score each side brought into this round, shown
    // only when it is not 0.
    Ptr<Text> playerOneCarriedText;
    Ptr<Text> playerTwoCarriedText;
    // Optional: until the first card is played, what the carried score
    // means for the person in this game.
    Ptr<Text> sessionText;
    // Optional: under the result, the coins the round won or lost and the
    // new balance.
    Ptr<Text> gameOverCoinsText;
    bool playerOnePlayed = false;
    bool playerTwoPlayed = false;
    Row playerOneHand;
    Row playerTwoHand;
    Row playerOneOpen;
    Row playerTwoOpen;
    Row playerOneClosed;
    Row playerTwoClosed;
    Ptr<GameObject> dealer;  // carries the Dealer and its CardValuesGroup
    Ptr<GameObject> handOne;  // the computer's played card
    Ptr<GameObject> handTwo;  // the person's played card
    Ptr<GameObject> Sample;   // the deck picture
    Ptr<Text> myCoin;
    Ptr<Text> betCoin;
    Ptr<Text> computerNameText;  // "Computer (Hard)": the level it plays at

    // ---- process-wide ----
    static std::int32_t TrumpCaller;  // 1 computer, 2 person, -1 undecided
    static std::int32_t betCoins;
    static std::int32_t BetCoins() { return betCoins; }
    static void setBetCoins(std::int32_t value) { betCoins = value; }

    // ---- start of a round and the deal ----
    void initGame();
    // False (and a return to "Menu") when the balance is below the bet.
    bool CollectCoins();
    void DisplayCoins(int varbetCoins);
    void showScore();
    Routine dealCardsInit();
    Routine showOpenCards(bool wait);
    void beginPlay();

    // ---- trick play ----
    void setTurn(int t);
    void onClickPlayerCards(int cardNumber);
    void onClickComputerCards(int cardNumber) override;
    bool isValidPlayerMove(int n) const;
    // The person's card numbers that may be played now, in order; empty
    // while it is not his turn.
    std::vector<int> playableCards() const;
    // Why card n may not be played now, in words; empty when it may.
    std::string illegalMoveReason(int n) const;
    GameObject* getPlayerSelectedCardObject(int cardNumber) const;
    GameObject* getComputerSelectedCardObject(int cardNumber) const;
    Routine evaluateTrick();
    bool isTerminal() const;
    void updateScore(int winner);
    int chooseWinner();
    Routine endGame();
    void PlaySound(int index);

    // ---- trump ----
    int trumpSuite() const override { return TrumpSuite; }
    void setTrumpSuite(int suite) override { TrumpSuite = suite; }
    void checkSelectedTrump() override;
    Routine automaticTrumpSelector();

    // ---- what one seat may know ----
    // The table as player seat (1 or 2) sees it: its own cards, the other's
    // face-up ones, the tricks so far and the card in the trick. The other's
    // hand and every face-down card are only counted, never handed over.
    ai::InformationSet informationSet(int seat) const;
    std::optional<ai::InformationSet> seatView() const override;

    // The game as it stands; nothing before the deal.
    const std::optional<rules::TableState>& table() const { return table_; }
    // Takes up the game at this table: the rows, the trick, the trump and
    // the counts show it, and play goes on from it. The computer's
    // bookkeeping is not told of it: for tests that start from a position
    // where the person is to play, or one that is over.
    void resumeFrom(const rules::TableState& table);

protected:
    void awake() override;
    void start() override;
    // The table is left (by any way): an interstitial advert, if one is ready.
    void onDestroy() override;

private:
    // Takes the 30 cards off the dealer, top first, into table_; false (and
    // logged) when the dealer or its cards are missing.
    bool takeDeal();
    void reportDealt(int player, int cardNumber, CardValue value);
    // Where the table's move left a closed card face up: the scene and the
    // record follow.
    void revealClosed(int player, int cardNumber);
    // The trump caller's choice (0: the automatic one) into the table; false
    // (and logged) when the table refuses it.
    bool chooseTableTrump(int suite);
    // The played card's flight, then the trick goes on.
    Routine flyToTrick(int player, int cardNumber, CardValue played);
    // Full colour for the cards the person may play now, dimmed for his
    // other face-up cards; all full colour while it is not his turn.
    void markPlayableCards();
    ComputerBot* bot() const;
    TrumpSelectionManager* trumpSelectionManager() const;

    std::optional<rules::TableState> table_;
    TablePresenter presenter_;
    RoutineHandle blink_;
    int carriedScore_ = 0;  // the computer's running score when the round began
};

}  // namespace vantor
