/*
 * Decides which held cards may be played, who takes a trick, and what a round scores and pays,
 * without keeping state between calls. HeldCards holds cards and their numbers in two parallel
 * lists, turns a card number into an index and asks the free refusal function, so every legality
 * answer comes from one rule.
 */
#include "rules/PlayRules.h"

namespace vantor::rules {

Refusal refusal(const std::vector<HeldCard>& cards, std::size_t chosen, int ledSuite) {
    if (chosen >= cards.size()) return Refusal::CardGone;
    const HeldCard& card = cards[chosen];
    if (!card.faceUp) return Refusal::FaceDown;
    // A led suite of 0 means nothing to follow, so any face-up card passes.
    if (ledSuite == 0 || card.suite == ledSuite) return Refusal::None;
    // A face-down card of the suit led does not oblige: its owner cannot play it.
    return faceUpOfSuite(cards, ledSuite) > 0 ? Refusal::MustFollowSuit : Refusal::None;
}

int faceUpOfSuite(const std::vector<HeldCard>& cards, int suite) {
    int n = 0;
    for (const HeldCard& card : cards)
        if (card.faceUp && card.suite == suite) ++n;
    return n;
}

bool isLegalPlay(const std::vector<HeldCard>& cards, std::size_t chosen, int ledSuite) {
    return refusal(cards, chosen, ledSuite) == Refusal::None;
}

void HeldCards::add(int cardNumber, CardValue card, bool faceUp) {
    cards.push_back({card.suite, card.rank, faceUp});
    numbers.push_back(cardNumber);
}

std::size_t HeldCards::indexOf(int cardNumber) const {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == cardNumber) return i;
    // One past the end, which refusal reports as CardGone.
    return cards.size();
}

Refusal HeldCards::refusal(int cardNumber, int ledSuite) const {
    return rules::refusal(cards, indexOf(cardNumber), ledSuite);
}

std::vector<int> HeldCards::legal(int ledSuite) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (isLegalPlay(cards, i, ledSuite)) out.push_back(numbers[i]);
    return out;
}

TrickSide trickWinner(int leadSuite, int leadRank, int followSuite, int followRank, int trumpSuite) {
    if (leadSuite == followSuite)
        return followRank > leadRank ? TrickSide::Follower : TrickSide::Leader;
    // A trump lead met by another suite falls through to the leader.
    if (trumpSuite != 0 && followSuite == trumpSuite) return TrickSide::Follower;
    return TrickSide::Leader;
}

RoundResult roundResult(int playerOneTricks, int playerTwoTricks, int trumpCaller) {
    // With 8 and 7 tricks and caller 1, the scores are 1 - 1 = 0 and 0, so winner stays 0, a draw.
    RoundResult r{playerOneTricks - 7, playerTwoTricks - 7, 0};
    if (trumpCaller == 1)
        r.playerOneScore -= 1;
    else
        r.playerTwoScore -= 1;
    if (r.playerOneScore > r.playerTwoScore)
        r.winner = 1;
    else if (r.playerTwoScore > r.playerOneScore)
        r.winner = 2;
    return r;
}

std::int64_t payout(int winner, int localPlayer, int bet) {
    // In 64 bits: twice a bet near the top of the balance does not fit 32.
    if (winner == 0) return bet;
    // A bet of 50 pays 100 on a win, 50 on a draw, 0 on a loss.
    return winner == localPlayer ? 2 * std::int64_t{bet} : 0;
}

}  // namespace vantor::rules
