#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "rules/CardValue.h"
#include "rules/TableState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantor {

class Card;
class Image;
class Text;

// How long each piece of the table's motion takes at the Normal animation
// speed (GamePreferences::paced scales them): each table passes its own.
struct TableTimings {
    float dealFlight = 0;         // a card from the deck to its slot
    float playFlight = 0;         // a played card from its slot to the trick
    // Pauses after each card the automatic choice shows and after each it does
    // not; with a dealStagger the row flies in as the deal does instead.
    float automaticShown = 0;
    float automaticPassed = 0;
    float automaticSettled = 0;   // the automatic trump on show before the rows turn
    float trickShown = 0;         // a finished trick on show (the controller's pause)
    float endShown = 0;           // the result on show before the score card
    float trickGathered = 0;      // at the end of trickShown, the won trick on its way to the winner
    // Between two cards' take-offs when a whole deal or the open rows fly in:
    // shorter than dealFlight, several cards are in the air at once. 0: each
    // card waits for the one before.
    float dealStagger = 0;
};

// Shows a rules::TableState on the card objects of a table: the three rows of
// the player drawn at the bottom and of the one at the top, the two trick
// slots and the deck picture, with the deal and reveal flights, the played
// card's flight, the dimming of the cards the bottom player may not play,
// "Illegal Move" with its reason, the turn text and the trick counts. It
// draws; it decides nothing: the state and the flow are the controller's.
//
// Usage: a controller holds one and fills `objects` once its scene is built
// (the rows from the scene builder or from a CardListScript template), then
// drives it from its own rules::TableState (on a two-device table, the copy
// each machine keeps):
//   presenter.objects.bottomPlayer = localPlayer;     // 1 or 2: the local player is drawn at the bottom
//   presenter.objects.bottom = {hand, closed, open};  // and .top, .bottomTrick, .topTrick, .deck, texts
//   presenter.timings = {...};                        // this table's own
//   co_await presenter.dealCard(player, n, card);     // per card, as the deal arrives (dealer or network)
//   co_await presenter.showAutomaticChoice(caller, a, b);  // when the trump is left to two open cards
//   co_await presenter.turnOpenRows(table, fly);      // the trump is known: the open rows turn
//   presenter.turnClosed(player, n);                  // table.play(...) revealed closed card n
//   co_await presenter.flyToTrick(player, n, card);   // the played card to the trick
//   startRoutine(presenter.showTrickWon(table, pause)); // the trick is complete; hideTrick() after the pause
//   presenter.markPlayable(table, bottomToPlay);      // on every change of turn
//   startRoutine(presenter.refuse(reason, keepGoing)); // a refused tap of the bottom player
//   presenter.showTable(table);                       // the whole table at once (a state copy)
// Player numbers are the table's (1, 2); card numbers those of rules/CardNumbers.h.
class TablePresenter {
public:
    using Row = std::array<Ptr<GameObject>, 5>;
    struct Rows {
        Row hand;
        Row closed;
        Row open;
    };
    struct Objects {
        int bottomPlayer = 2;
        Rows bottom;
        Rows top;
        // The played-card slots of the bottom and the top player.
        Ptr<GameObject> bottomTrick;
        Ptr<GameObject> topTrick;
        Ptr<GameObject> deck;
        Ptr<Text> turnText;      // whose turn it is
        Ptr<Text> statusText;    // "Illegal Move"
        Ptr<Text> reasonText;    // why, under it (optional)
        Ptr<Image> refusalBox;   // the backing of both (optional)
        Ptr<Text> bottomTricksText;
        Ptr<Text> topTricksText;
        // The picture of the automatic trump choice and where it lies.
        Ptr<GameObject> automaticPicture;
        Vector3 automaticPosition;
        // Whether the top player's hand is drawn face down (a person's
        // opponent); the bottom hand is always face up.
        bool topHandHidden = true;
    };

    Objects objects;
    TableTimings timings;

    // The deck, the texts and the automatic choice's picture, which both
    // tables' controllers hold under the same names.
    template <class Controller>
    void takeMiddleOf(const Controller& gc) {
        objects.deck = gc.Sample;
        objects.turnText = gc.whoseTurnText;
        objects.statusText = gc.turnStatusText;
        objects.reasonText = gc.illegalReasonText;
        objects.refusalBox = gc.illegalMoveBox;
        objects.automaticPicture = gc.suiteCards.empty() ? Ptr<GameObject>() : gc.suiteCards[0];
        objects.automaticPosition = gc.automaticChoicePosition;
    }

    // The card object of player's card number n, or null.
    GameObject* slot(int player, int cardNumber) const;
    GameObject* trickSlot(int player) const;
    Card* card(int player, int cardNumber) const;

    // ---- the deal ----
    // Every card and the trick hidden (a table before its deal).
    void hideAll();
    void showDeck(bool shown);
    // Card n of player gets its card. Open cards only take the value (they
    // stay hidden until the trump is known); the others are drawn and fly in
    // from the deck.
    Routine dealCard(int player, int cardNumber, CardValue value);
    struct DealtCard {
        int player = 0;
        int cardNumber = 0;
        CardValue value;
    };
    // A whole deal known at once, in dealing order: as dealCard for each,
    // the flights timings.dealStagger apart.
    Routine dealCards(std::vector<DealtCard> cards);
    // The automatic trump choice: the caller's open row flies in with the
    // two shown cards (places 0-3) face up, then its picture.
    Routine showAutomaticChoice(int caller, int first, int second);
    // The open row of player flies in face up, timings.dealStagger apart,
    // while the automatic choice's two cards are on show in the other row.
    Routine flyOpenRow(int player);
    void showAutomaticPicture();
    // The trump it made is shown elsewhere (the two-device table's indicator).
    void hideAutomaticPicture();
    // The open rows turn face up, the trump caller's first; cards already
    // face up (the automatic choice's) stay. fly: each flies in from the
    // deck, timings.dealStagger after the one before.
    Routine turnOpenRows(const rules::TableState& table, bool fly);

    // ---- play ----
    // The closed card n of player turns face up (its open card was played).
    void turnClosed(int player, int cardNumber);
    // The played card leaves its slot and flies face up to player's trick slot.
    Routine flyToTrick(int player, int cardNumber, CardValue value);
    // The trick just completed (the last of the table's completed tricks) for
    // `seconds`: the winner's card raised and the other dimmed, then, over the
    // last timings.trickGathered of them, both cards going to the winner's
    // trick count. Only shows: the controller keeps its own pause, and its
    // hideTrick() ends this at once.
    Routine showTrickWon(const rules::TableState& table, float seconds);
    // Hides the trick and puts its slots back as they were before it was won.
    void hideTrick();
    // Dims the face-up bottom cards that may not be played now while the
    // bottom player is to play; every card in full colour otherwise.
    void markPlayable(const rules::TableState& table, bool bottomToPlay);
    // "Illegal Move" with the reason under it, blinking for as long as
    // keepGoing() holds (the caller runs the routine); clearRefusal hides both.
    Routine refuse(const std::string& reason, std::function<bool()> keepGoing);
    void clearRefusal();
    void showTurn(const std::string& text);
    void hideTurn();
    // "Tricks Won n/target" for both players: the tricks of this game, without
    // any carried score (its own line says that); the caller's target is 8,
    // the other's 7. Nothing without a caller.
    void showTrickCounts(int playerOneCount, int playerTwoCount, int trumpCaller);
    void showTrickCounts(const rules::TableState& table);
    void showFinalScores(const rules::RoundResult& result);

    // A won game's result celebrated for a moment: the text swells in gold
    // and settles back, twice, over about a second and a half; then it is
    // as it was. The caller runs it beside its own pause.
    static Routine celebrateWin(Ptr<Text> text);
    static constexpr float kCelebration = 1.5f;
    static constexpr Color kCelebrationGold{1, 0.84f, 0.3f, 1};

    // Draws the whole table as it stands: every row, the trick, the counts.
    void showTable(const rules::TableState& table);

private:
    const Rows& rowsOf(int player) const { return player == objects.bottomPlayer ? objects.bottom : objects.top; }
    bool faceShown(int player, int cardNumber, bool faceUp) const;
    // The open row's cards still face down.
    std::vector<Ptr<GameObject>> faceDownOpenCards(int player);
    // The cards fly in from the deck, timings.dealStagger apart, each drawn
    // (and with turnUp, turned face up) as it takes off.
    Routine flyInTurn(std::vector<Ptr<GameObject>> cards, bool turnUp);

    // Where each trick slot rests, taken before its first flight: a trick
    // that went to its winner is put back there.
    struct TrickRest {
        const GameObject* slot = nullptr;
        Vector3 at;
    };
    std::array<TrickRest, 2> trickRest_{};
    const TrickRest* restOf(const GameObject* slot) const;
    // Counts the tricks hidden, so a showTrickWon outlived by its trick stops.
    std::uint64_t tricksHidden_ = 0;
};

}  // namespace vantor
