#pragma once

#include "cards/CardValue.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match/ComputerLevel.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vantor {

class BotHost;
class RandomSource;

namespace ai {
class SearchTask;
}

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

    // How it plays; Normal unless the table says otherwise.
    ComputerLevel::Value level = ComputerLevel::Normal;
    // Easy's chance of playing any legal card instead of Normal's choice.
    static constexpr float kEasySlip = 0.5f;

    // Choices. Each returns a card number, or 0 when it finds none.
    void myTurn(bool second);
    // Normal's card, or when the rules refuse it (wrong bookkeeping) the
    // first card they allow; 0 when it holds none.
    int chooseCard(bool second);
    // Easy's card: Normal's, or a random legal one with chance kEasySlip.
    int chooseEasyCard(bool second, RandomSource& random);
    // The cards the rules allow now, lowest suit and rank first.
    std::vector<int> legalCards(bool second) const;
    int chooseCard1();
    int chooseCard2();
    int canWinTrick(int suite);
    int followSuit();
    int chooseLowCard();
    int chooseLowCard2();
    int findMinimumRank(int suite);  // a rank, 15 when none is held
    void chooseTrumpSuite();
    // Normal's rule: the suit whose hand cards score most, if they score enough.
    void chooseTrumpByHand();

    void setHost(BotHost* host) { host_ = host; }
    // Whether a Hard decision is being searched right now.
    bool thinking() const { return static_cast<bool>(search_); }
    // Milliseconds each Hard decision took this round.
    const std::vector<double>& decisionTimes() const { return decisionMs_; }

    ComputerBot();
    ~ComputerBot() override;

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

    // Hard: the search runs beside the frame loop; the card (or the trump)
    // is played on the first frame after it answers.
    Routine searchTurn(bool second);
    Routine searchTrump();
    std::uint64_t searchSeed();

    std::unique_ptr<ai::SearchTask> search_;
    std::vector<double> decisionMs_;
    std::uint64_t seed_ = 0;
    bool seeded_ = false;

    BotHost* host_ = nullptr;
    int personHandCount_ = 5;  // a full hand until told otherwise
    CardValue personCard_;
};

}  // namespace vantor
