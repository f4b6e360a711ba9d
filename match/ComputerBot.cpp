/*
 * Decides which card the computer plays and which trump it calls, working from two tables per
 * suit: the cards it holds and the owner of each card it was told of. The bookkeeping calls keep
 * these tables, and when the computer follows, personPlayed must come before myTurn, because the
 * suit led is read from it. Easy and Normal answer by rule within the call; Hard starts a
 * SearchTask and answers on a later frame, with the rules as its fallback. Cards go out through
 * onClickComputerCards, the trump through setTrumpSuite and then checkSelectedTrump.
 */
#include "match/ComputerBot.h"

#include "engine/Log.h"
#include "ai/SearchTask.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "match/BotHost.h"
#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

namespace {

bool validSuite(int suite) { return suite >= 1 && suite <= 4; }

// Suits count from 1 and the tables from 0, so suit 4 is at index 3. The suit must be valid: 0
// would wrap round to a huge index.
std::size_t at(int suite) { return static_cast<std::size_t>(suite - 1); }

bool checkCard(CardValue c, const char* call) {
    if (validSuite(c.suite)) return true;
    Log::warning(std::string("ComputerBot.") + call + ": ignoring card with suite " + std::to_string(c.suite));
    return false;
}

}  // namespace

void ComputerBot::awake() {
    // Set by hand in tests; on the table the controller beside us is the host.
    if (!host_) host_ = gameObject().getComponent<BotHost>();
    if (!host_) Log::error("ComputerBot: no BotHost on '" + gameObject().name() + "'");
}

// ---- bookkeeping ----------------------------------------------------------------

void ComputerBot::cardAdded(CardValue cardValue, int cardIndex) {
    if (!checkCard(cardValue, "cardAdded")) return;
    // Keyed by rank, so adding a card again just replaces its number. For a closed card that turns
    // up this also changes its owner from kUnseen to kOwn.
    myCards[at(cardValue.suite)][cardValue.rank] = cardIndex;
    cardOwner[at(cardValue.suite)][cardValue.rank] = kOwn;
}

void ComputerBot::cardRemoved(CardValue cardValue) {
    if (!checkCard(cardValue, "cardRemoved")) return;
    // Erasing a rank that is not held does nothing. The owner entry stays, as kOutOfPlay, which
    // isThreat does not count.
    myCards[at(cardValue.suite)].erase(cardValue.rank);
    cardOwner[at(cardValue.suite)][cardValue.rank] = kOutOfPlay;
}

void ComputerBot::addCardOwner(CardValue c, int owner) {
    if (!checkCard(c, "addCardOwner")) return;
    auto& owners = cardOwner[at(c.suite)];
    if (auto [it, inserted] = owners.emplace(c.rank, owner); !inserted) it->second = owner;
}

void ComputerBot::setCardOwner(CardValue c, int owner) {
    if (!checkCard(c, "setCardOwner")) return;
    auto& owners = cardOwner[at(c.suite)];
    if (auto it = owners.find(c.rank); it != owners.end())
        it->second = owner;
    else
        owners.emplace(c.rank, owner);
}

void ComputerBot::personHandCount(int n) { personHandCount_ = n; }

void ComputerBot::personPlayed(CardValue card) { personCard_ = card; }

int ComputerBot::countCards(const std::array<Ptr<GameObject>, 5>& row) {
    int n = 0;
    for (const auto& slot : row)
        if (slot) ++n;
    return n;
}

// ---- helpers ----------------------------------------------------------------------

bool ComputerBot::isThreat(int owner) const {
    // Our own closed cards are kUnseen too, so while the person has a hand they count as a threat
    // as well; the bot cannot tell them apart.
    return owner == kPersonSeen || (owner == kUnseen && personHandCount_ != 0);
}

int ComputerBot::lowestCard(int suite) const {
    if (!validSuite(suite)) return 0;
    const auto& mine = myCards[at(suite)];
    return mine.empty() ? 0 : mine.begin()->second;
}

// 0 stands for no trump, which no suit in the loops below equals.
int ComputerBot::trumpSuite() const { return host_ ? host_->trumpSuite() : 0; }

bool ComputerBot::mayPlay(int cardNumber, int suitLed) const {
    // The holding is built afresh from myCards for each question, so the answer can only be as
    // right as the bookkeeping.
    rules::HeldCards held;
    for (int s = 1; s <= 4; ++s)
        for (const auto& [rank, number] : myCards[at(s)]) held.add(number, CardValue(s, rank), true);  // all face up
    return held.refusal(cardNumber, suitLed) == rules::Refusal::None;
}

// ---- choices ----------------------------------------------------------------------

void ComputerBot::myTurn(bool second) {
    if (!host_) {
        Log::error("ComputerBot: cannot play, no BotHost");
        return;
    }
    if (level == ComputerLevel::Hard) {
        if (search_) return;  // already thinking about this turn
        if (host_->seatView()) {
            startRoutine(searchTurn(second));
            return;
        }
        Log::warning("ComputerBot: the table gives no view of the computer's seat; playing Normal");
    }
    // Easy and Normal answer within this call, so the host must be ready for the card before it
    // calls myTurn.
    const int card = level == ComputerLevel::Easy ? chooseEasyCard(second, *Random::source()) : chooseCard(second);
    if (card == 0) return;
    host_->onClickComputerCards(card);
}

int ComputerBot::chooseCard(bool second) {
    const int suitLed = second ? personCard_.suite : 0;
    int card = second ? chooseCard2() : chooseCard1();
    if (!mayPlay(card, suitLed)) {
        // Only wrong bookkeeping gets here; play something the rules allow so
        // the round can go on.
        Log::error("ComputerBot: card " + std::to_string(card) + " may not be played now");
        const std::vector<int> legal = legalCards(second);
        card = legal.empty() ? 0 : legal.front();
    }
    return card;
}

std::vector<int> ComputerBot::legalCards(bool second) const {
    const int suitLed = second ? personCard_.suite : 0;
    std::vector<int> legal;
    for (int s = 1; s <= 4; ++s)
        for (const auto& [rank, number] : myCards[at(s)])
            if (mayPlay(number, suitLed)) legal.push_back(number);
    return legal;
}

int ComputerBot::chooseEasyCard(bool second, RandomSource& random) {
    const std::vector<int> legal = legalCards(second);
    if (!legal.empty() && random.value() < kEasySlip) {
        const int card = legal[static_cast<std::size_t>(random.range(0, static_cast<int>(legal.size())))];
        Log::info("Playing a loose card at Easy: " + std::to_string(card));
        return card;
    }
    return chooseCard(second);
}

ComputerBot::ComputerBot() = default;

// The search thread must stop before the bot's tables go.
ComputerBot::~ComputerBot() = default;

std::uint64_t ComputerBot::searchSeed() {
    // Drawn once per round from the game's random source, so a seeded run
    // repeats and a fixed sample count gives the same cards.
    if (!seeded_) {
        seed_ = static_cast<std::uint64_t>(Random::Range(0, 0x7fffffff));
        seeded_ = true;
    }
    return seed_;
}

Routine ComputerBot::searchTurn(bool second) {
    std::optional<ai::InformationSet> view = host_ ? host_->seatView() : std::nullopt;
    if (!view) co_return;
    ai::SearchOptions options = ComputerLevel::searchOptions(searchSeed());
    // Should the clock run out before one deal is solved, Normal's card.
    options.fallbackCard = chooseCard(second);
    search_ = std::make_unique<ai::SearchTask>(ai::SearchTask::Kind::Card, *view, options);
    // The task works beside the frames and this routine sleeps until it has an answer. Meanwhile
    // search_ being set makes thinking() true and a second myTurn return at once.
    co_await WaitUntil([this] { return search_->ready(); });
    // Copied out before the task is destroyed below.
    const ai::CardChoice choice = search_->card();
    decisionMs_.push_back(search_->seconds() * 1000.0);
    // Cleared before the card is played: playing it can lead to the next myTurn, which would
    // return at once if a search were still held.
    search_.reset();
    Log::info("Searched " + std::to_string(choice.samples) + " deals, playing " + std::to_string(choice.cardNumber));
    int card = choice.cardNumber;
    // The answer is checked against the bot's own tables; a card of 0 or a refused one gives way
    // to Normal's choice.
    if (card == 0 || !mayPlay(card, second ? personCard_.suite : 0)) {
        Log::error("ComputerBot: the search gave card " + std::to_string(card) + ", which may not be played");
        card = chooseCard(second);
    }
    if (card != 0 && host_) host_->onClickComputerCards(card);
}

Routine ComputerBot::searchTrump() {
    std::optional<ai::InformationSet> view = host_ ? host_->seatView() : std::nullopt;
    if (!view) co_return;
    search_ = std::make_unique<ai::SearchTask>(ai::SearchTask::Kind::Trump, *view,
                                               ComputerLevel::trumpSearchOptions(searchSeed()));
    co_await WaitUntil([this] { return search_->ready(); });
    const ai::TrumpChoice choice = search_->trump();
    search_.reset();
    Log::info("Searched " + std::to_string(choice.samples) + " deals for the trump: " + std::to_string(choice.suite));
    if (!host_) co_return;
    // Out of time before one deal was solved: Normal's rule, not a blind "Auto".
    if (choice.samples == 0) {
        chooseTrumpByHand();
        co_return;
    }
    host_->setTrumpSuite(choice.suite);
    host_->checkSelectedTrump();
}

// Leads a card. A winning lead in trumps comes first, then one in suits 1 to 4 in order, and
// failing those the lowest card of the longest suit.
int ComputerBot::chooseCard1() {
    const int trump = trumpSuite();
    int card = canWinTrick(trump);
    Log::info("Can win trick using trump suite by playing " + std::to_string(card));
    if (card != 0) return card;
    for (int s = 1; s <= 4; ++s) {
        if (s == trump) continue;
        card = canWinTrick(s);
        Log::info("Can win trick using suite: " + std::to_string(s) + " by playing " + std::to_string(card));
        if (card != 0) return card;
    }
    card = chooseLowCard();
    Log::info("Playing the card: " + std::to_string(card));
    return card;
}

// Answers the person's card: follow suit first, then the lowest trump, then a throwaway. 0 from
// followSuit means the suit led is not held, so a trump is considered just then.
int ComputerBot::chooseCard2() {
    int card = followSuit();
    Log::info("Following the suite: " + std::to_string(card));
    if (card != 0) return card;
    const int trump = trumpSuite();
    if (validSuite(trump) && !myCards[at(trump)].empty()) {
        card = lowestCard(trump);
        Log::info("Using trump to win the trick: " + std::to_string(card));
        return card;
    }
    Log::info("Throwing a loose card: ");
    return chooseLowCard2();
}

// Gives the number of our top card when nothing the person may hold is above it and something is
// below it. Holding ranks 9 and 12 with the person's 10 in view gives the 12; were the 13 unseen
// and the person's hand not empty, it gives 0.
int ComputerBot::canWinTrick(int suite) {
    if (!validSuite(suite)) {
        Log::warning("ComputerBot.canWinTrick: no such suite " + std::to_string(suite));
        return 0;
    }
    const auto& mine = myCards[at(suite)];
    if (mine.empty()) return 0;
    const int top = mine.rbegin()->first;
    const auto& owners = cardOwner[at(suite)];
    // A card above ours that the person holds or may hold can beat it.
    for (const auto& [rank, owner] : owners) {
        Log::info("cardOwner[suite - 1][r] " + std::to_string(owner));
        if (rank > top && isThreat(owner)) return 0;
    }
    // Leading the top only pays when it draws out a lower card of the person's.
    for (const auto& [rank, owner] : owners)
        if (rank < top && isThreat(owner)) return mine.rbegin()->second;
    return 0;
}

int ComputerBot::followSuit() {
    const int led = personCard_.suite;
    if (!validSuite(led)) {
        Log::warning("ComputerBot.followSuit: no card of the person's in this trick");
        return 0;
    }
    const auto& mine = myCards[at(led)];
    if (mine.empty()) return 0;
    // The cheapest card that wins, else the cheapest card that follows.
    const auto above = mine.upper_bound(personCard_.rank);
    // upper_bound finds the first rank above the person's. Against a 10, holding 8, 11 and 13
    // plays the 11; holding 8 and 9 plays the 8.
    return above != mine.end() ? above->second : mine.begin()->second;
}

// Takes the lowest card of the longest suit other than trump. The strict comparison keeps the
// lower suit on a tie: two cards each in suits 1 and 3 gives suit 1. Trump is left for when it is
// all we hold.
int ComputerBot::chooseLowCard() {
    const int trump = trumpSuite();
    int chosen = 0;
    std::size_t most = 0;
    for (int s = 1; s <= 4; ++s) {
        if (s == trump) continue;
        if (myCards[at(s)].size() > most) {
            most = myCards[at(s)].size();
            chosen = s;
        }
    }
    if (chosen == 0) chosen = trump;
    return lowestCard(chosen);
}

int ComputerBot::chooseLowCard2() {
    const int led = personCard_.suite;
    const int trump = trumpSuite();
    for (int s = 1; s <= 4; ++s) {
        if (s == led || s == trump) continue;
        const int m = findMinimumRank(s);
        // Not worth throwing when the person is known to hold a lower card of it.
        bool personLower = false;
        // With our lowest at 9, a 7 seen at the person's passes this suit over.
        for (const auto& [rank, owner] : cardOwner[at(s)])
            if (rank < m && owner == kPersonSeen) personLower = true;
        if (personLower) continue;
        if (!myCards[at(s)].empty()) return lowestCard(s);
        break;
    }
    return chooseLowCard();
}

int ComputerBot::findMinimumRank(int suite) {
    if (!validSuite(suite) || myCards[at(suite)].empty()) return 15;
    return myCards[at(suite)].begin()->first;
}

void ComputerBot::chooseTrumpSuite() {
    if (level == ComputerLevel::Hard && host_ && host_->seatView()) {
        // Every suit and the automatic choice are weighed by the same search.
        if (!search_) startRoutine(searchTrump());
        return;
    }
    chooseTrumpByHand();
}

// Needs suiteValues at zero and suiteNumber in 1 to 4 order on entry, because at(s) is taken as
// the suit's place and the sort below moves both.
void ComputerBot::chooseTrumpByHand() {
    for (int s = 1; s <= 4; ++s)
        for (const auto& [rank, number] : myCards[at(s)])
            if (rules::isHandCard(number)) suiteValues[at(s)] += rank + 1;  // hand cards only
    // Descending, stable: on equal scores the lower suit stays in front.
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t i = 0; i < 3; ++i)
            if (suiteValues[i] < suiteValues[i + 1]) {
                // Both arrays move together, so suiteNumber[i] stays the suit that scored
                // suiteValues[i]. Three passes are enough to order four entries.
                std::swap(suiteValues[i], suiteValues[i + 1]);
                std::swap(suiteNumber[i], suiteNumber[i + 1]);
            }
    if (!host_) {
        Log::error("ComputerBot: cannot choose trump, no BotHost");
        return;
    }
    // Hand ranks 9 and 10 in one suit score 10 + 11 = 21 and are enough; 20 is not, and 0 then
    // asks for the automatic choice. The suit is set first, since checkSelectedTrump acts on it.
    host_->setTrumpSuite(suiteValues[0] > 20 ? suiteNumber[0] : 0);
    host_->checkSelectedTrump();
}

}  // namespace vantor
