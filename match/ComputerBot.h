#pragma once

#include "cards/CardValue.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <array>
#include <map>

namespace vantor {

class BotHost;

// The computer's side of a round against the person. It knows only what the
// match tells it through the bookkeeping calls (its own playable cards, which
// cards it has seen in the person's rows, which are gone) and answers with a
// card number (1-5 hand, 6-10 closed, 11-15 open) through its BotHost. It never
// looks at the table itself.
class ComputerBot : public Component {
public:
    // Owner codes kept in cardOwner.
    static constexpr int kOutOfPlay = 0;
    static constexpr int kOwn = 1;
    static constexpr int kPersonSeen = 2;
    static constexpr int kUnseen = 3;

    std::array<int, 4> suiteValues{0, 0, 0, 0};  // trump-choice scores
    std::array<int, 4> suiteNumber{1, 2, 3, 4};  // the suit at the same position
    std::array<std::map<int, int>, 4> myCards;    // [suite - 1]: rank -> card number
    std::array<std::map<int, int>, 4> cardOwner;  // [suite - 1]: rank -> owner code

    // Bookkeeping, called by the match.
    void cardAdded(CardValue cardValue, int cardIndex);
    void cardRemoved(CardValue cardValue);
    void addCardOwner(CardValue c, int owner);
    void setCardOwner(CardValue c, int owner);
    // How many cards are left in the person's hand row: once it is empty an
    // unseen card can only lie face down, out of the person's reach.
    void personHandCount(int n);
    // The person's card in the current trick; its suit is the suit led when
    // the computer follows.
    void personPlayed(CardValue card);

    // Slots of a row that still hold a card.
    static int countCards(const std::array<Ptr<GameObject>, 5>& row);

    // Choices. Each returns a card number, or 0 when it finds none.
    void myTurn(bool second);
    int chooseCard1();
    int chooseCard2();
    int canWinTrick(int suite);
    int followSuit();
    int chooseLowCard();
    int chooseLowCard2();
    int findMinimumRank(int suite);  // a rank, 15 when none is held
    void chooseTrumpSuite();

    void setHost(BotHost* host) { host_ = host; }

protected:
    void awake() override;

private:
    // Whether a card with this owner code can beat or be drawn out by ours:
    // the person's seen cards, and unseen ones while the person has a hand.
    bool isThreat(int owner) const;
    int lowestCard(int suite) const;  // card number of the lowest held card, 0 when none
    int trumpSuite() const;
    // Asks the rules whether the card may be played when suitLed was led
    // (0: leading); everything in myCards is face up.
    bool mayPlay(int cardNumber, int suitLed) const;

    BotHost* host_ = nullptr;
    int personHandCount_ = 5;  // a full hand until told otherwise
    CardValue personCard_;
};

}  // namespace vantor
