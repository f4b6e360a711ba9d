/*
 * Runs one round of a two-player trick game, with the computer as player 1 and the person as
 * player 2. The steps are chained routines: the deal starts the trump selection,
 * checkSelectedTrump() leads on to showOpenCards() and beginPlay(), and then each played card
 * flies to the trick and evaluateTrick() passes the turn or settles the trick. whoseTurn and the
 * two played flags carry the state between these steps, while handOne and handTwo hold the values
 * of the current trick. Card moves are also reported to the bot and the game record along the way.
 * Once all rows are empty, endGame() pays out and loads the score card.
 */
#include "match/GameController.h"

#include "cards/Card.h"
#include "cards/CardModel.h"
#include "cards/Dealer.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "match/AutomaticTrump.h"
#include "match/CardFlight.h"
#include "match/ComputerBot.h"
#include "match/ComputerLevel.h"
#include "match/GameRecord.h"
#include "match/ScoreCardManager.h"
#include "match/Settlement.h"
#include "match/TableTexts.h"
#include "match/TrumpSelectionManager.h"
#include "profile/AchievementInterface.h"
#include "profile/UserProfileManager.h"
#include "rules/PlayRules.h"
#include "services/AdManager.h"
#include "services/GamePreferences.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace vantor {

// The player who calls trump and leads the first trick: 1 for the computer, 2 for the person. With
// any other value, such as this -1, no cards are dealt and no targets are shown. Being static, it
// outlives a single controller.
std::int32_t GameController::TrumpCaller = -1;
// The stake of the round: initGame() collects it before a card is dealt, and endGame() works out
// the payout from it.
std::int32_t GameController::betCoins = 500;

namespace {

// Hands the registry a function that puts both statics back to the values they are initialised
// with above. Change the two places together.
const bool registered = StaticRegistry::add([] {
    GameController::TrumpCaller = -1;
    GameController::betCoins = 500;
});

// Unscaled flight times; both pass through GamePreferences::paced() where they are used.
constexpr float kDealFlight = 0.09f;
constexpr float kPlayFlight = 0.25f;

void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void setVisible(const Ptr<Text>& text, bool visible) {
    if (text) text->setVisible(visible);
}

bool isCaller(int caller) { return caller == 1 || caller == 2; }

}  // namespace

// ---- helpers -----------------------------------------------------------------

Card* GameController::cardOf(GameObject* slot) { return slot ? slot->getComponent<Card>() : nullptr; }

// A missing slot or card gives a default CardValue rather than an error, so a caller that must
// tell "no card" from a card has to check the slot itself.
CardValue GameController::valueOf(GameObject* slot) {
    Card* card = cardOf(slot);
    return card ? card->cardValue : CardValue{};
}

// A slot whose destruction is pending already counts as gone, although its pointer is still set.
int GameController::cardsLeft(const Row& row) {
    int n = 0;
    for (const auto& slot : row)
        if (slot && !slot->pendingDestroy()) ++n;
    return n;
}

void GameController::hidePicture(const Ptr<GameObject>& object) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(false);
}

void GameController::showPicture(const Ptr<GameObject>& object) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(true);
}

// Looked up on the controller's own object at each call. The result may be null, so the callers
// check it and let the round go on without a bot where they can.
ComputerBot* GameController::bot() const { return gameObject().getComponent<ComputerBot>(); }

TrumpSelectionManager* GameController::trumpSelectionManager() const {
    return gameObject().getComponent<TrumpSelectionManager>();
}

// Card numbers run through the rows in fives: 1 to 5 the hand, 6 to 10 the closed cards, 11 to 15
// the open ones, so 13 is open[2]. Open card n lies on closed card n - 5, which the play and the
// visibility rules below depend on. Other numbers give null.
GameObject* GameController::slotOf(const Row& hand, const Row& closed, const Row& open, int cardNumber) {
    if (cardNumber >= 1 && cardNumber <= 5) return hand[static_cast<std::size_t>(cardNumber - 1)].get();
    if (cardNumber >= 6 && cardNumber <= 10) return closed[static_cast<std::size_t>(cardNumber - 6)].get();
    if (cardNumber >= 11 && cardNumber <= 15) return open[static_cast<std::size_t>(cardNumber - 11)].get();
    return nullptr;
}

GameObject* GameController::getPlayerSelectedCardObject(int cardNumber) const {
    return slotOf(playerTwoHand, playerTwoClosed, playerTwoOpen, cardNumber);
}

GameObject* GameController::getComputerSelectedCardObject(int cardNumber) const {
    return slotOf(playerOneHand, playerOneClosed, playerOneOpen, cardNumber);
}

// Collects a player's remaining cards in card number order for the rules. Slots that are gone
// leave no gap, so an index here is not a card number: with cards 1 and 2 played, card 4 is entry
// 1. That index comes back in `chosen`, which stays at 15 when card n is no longer there.
std::vector<rules::HeldCard> GameController::heldCards(const Row& hand, const Row& closed, const Row& open, int n,
                                                       bool handKnown, std::size_t& chosen) {
    std::vector<rules::HeldCard> held;
    chosen = 15;  // outside the list until the slot is found
    for (int number = 1; number <= 15; ++number) {
        GameObject* slot = slotOf(hand, closed, open, number);
        if (!slot || slot->pendingDestroy()) continue;
        Card* card = cardOf(slot);
        if (!card) continue;
        if (number == n) chosen = held.size();
        // handKnown makes the five hand cards count as face up for a player who knows them, even
        // when they are drawn face down.
        const bool faceUp = card->isFaceUp || (handKnown && number <= 5);
        held.push_back({card->cardValue.suite, card->cardValue.rank, faceUp});
    }
    return held;
}

// The one legality check for both players. A ledSuite of 0 means that no card has been led.
bool GameController::mayPlay(const Row& hand, const Row& closed, const Row& open, int n, int ledSuite,
                             bool handKnown) {
    std::size_t chosen = 0;
    const std::vector<rules::HeldCard> held = heldCards(hand, closed, open, n, handKnown, chosen);
    return rules::isLegalPlay(held, chosen, ledSuite);
}

void GameController::PlaySound(int index) { CardFlight::playSound(index, "GameController"); }

// ---- lifecycle ---------------------------------------------------------------

void GameController::awake() {
    (void)registered;
    // The balance must be known even when the round is opened without the menu.
    UserProfileManager::loadProfile();
    hideAllCards();
    hidePicture(Sample);
}

// The level is read once and copied into the bot, so a setting changed during the round has no
// effect on it. endGame() files the score under the bot's copy for the same reason.
void GameController::start() {
    const ComputerLevel::Value level = ComputerLevel::stored();
    if (ComputerBot* b = bot()) b->level = level;
    setText(computerNameText, ComputerLevel::tableName(level));
    if (Sample) {
        if (auto* image = Sample->getComponent<Image>()) {
            if (CardModel::instance)
                image->sprite = CardModel::instance->getCardBack();
            else
                Log::error("GameController: no CardModel for the deck picture");
        }
    }
    initGame();
}

void GameController::onDestroy() {
    if (AdManager::instance) AdManager::instance->ShowInterstialAd();
}

// ---- start of a round --------------------------------------------------------

void GameController::initGame() {
    AchievementInterface::Increment(1);
    setVisible(gameOverText, false);
    setVisible(gameOverCoinsText, false);
    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    setVisible(whoseTurnText, false);
    hidePicture(handOne);
    hidePicture(handTwo);

    // Read before the stake is collected, so the record starts from the balance the person came
    // with.
    const int coinsBefore = UserProfileManager::Coins();
    // If the stake can't be collected, the round ends here: no record is started and no card is
    // dealt.
    if (!CollectCoins()) return;

    // The running score carries over from the score card: zero-sum, so the
    // computer starts at s tricks and the person at -s.
    const auto& scores = ScoreCardManager::playerOneScores();
    int s = 0;
    if (!scores.empty()) {
        // Rounds are looked up by number, counting from 1, so the latest one has the map's size as
        // its key: after three rounds it is entry 3. If that key is absent, s stays 0.
        auto last = scores.find(static_cast<int>(scores.size()));
        if (last != scores.end())
            s = last->second;
        else
            Log::warning("GameController: the score card has no round " + std::to_string(scores.size()) +
                         "; starting from 0");
    }
    // Kept apart from the running scores so that updateScore() can report the tricks of this round
    // alone.
    carriedScore_ = s;
    playerOneScore = s;
    playerTwoScore = -s;
    // Said where the trick counts are, so "Tricks Won -4/7" is not a riddle.
    for (auto [text, score] : {std::pair{&playerOneCarriedText, s}, std::pair{&playerTwoCarriedText, -s}}) {
        setText(*text, TableTexts::carriedIn(score));
        setVisible(*text, score != 0);
    }
    GameRecord::start(TrumpCaller, betCoins, coinsBefore, s);
    showScore();
    startRoutine(dealCardsInit());
}

bool GameController::CollectCoins() { return TableTexts::collectCoins(betCoins, myCoin, betCoin); }

void GameController::DisplayCoins(int varbetCoins) { TableTexts::displayCoins(myCoin, betCoin, varbetCoins); }

// The caller needs 8 tricks and the other player 7, together the 15 tricks that 15 cards each
// allow. Without a caller the texts are left as they are.
void GameController::showScore() {
    int computerTarget = 0;
    int personTarget = 0;
    if (TrumpCaller == 1) {
        computerTarget = 8;
        personTarget = 7;
    } else if (TrumpCaller == 2) {
        computerTarget = 7;
        personTarget = 8;
    } else {
        return;
    }
    TableTexts::showTricks(playerOneScoreText, playerOneScore, computerTarget);
    TableTexts::showTricks(playerTwoScoreText, playerTwoScore, personTarget);
}

// ---- the deal ----------------------------------------------------------------

void GameController::reportDealt(int player, const char* rowName, int slot, CardValue value) {
    GameRecord::deal(player, rowName, slot, value);
    ComputerBot* b = bot();
    if (!b) return;
    const std::string row = rowName;
    // Slots count from 0 but the bot's card numbers from 1, with the open row starting at 11: hand
    // slot 2 is card 3 and open slot 2 is card 13.
    if (player == 1 && row == "hand")
        b->cardAdded(value, slot + 1);
    else if (player == 1 && row == "open")
        b->cardAdded(value, slot + 11);
    else if (player == 2 && row == "open")
        b->addCardOwner(value, ComputerBot::kPersonSeen);
    else
        // The computer's own closed cards are as unknown to it as the person's
        // hidden ones, until they turn face up.
        b->addCardOwner(value, ComputerBot::kUnseen);
}

// Deals five cards one after another. Each is drawn, reported and shown, and its flight is awaited
// before the next is drawn, so the cards arrive singly and the record keeps their order.
Routine GameController::dealDrawnRow(Row& row, int player, const char* rowName) {
    Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = row[static_cast<std::size_t>(i)].get();
        Card* card = cardOf(slot);
        if (!d || !card) {
            Log::error("GameController: a slot or the dealer is missing; the deal stops");
            co_return;
        }
        card->cardValue = d->DealACard();
        reportDealt(player, rowName, i, card->cardValue);
        card->viewCard();
        co_await dealAnimation(slot);
    }
}

// A plain function, not a routine: the five values are dealt in one go with no flight between
// them. The pictures follow in showOpenCards() or, for an automatic choice, in
// automaticTrumpSelector().
void GameController::dealRow(Row& row, int player, const char* rowName) {
    Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr;
    for (int i = 0; i < 5; ++i) {
        Card* card = cardOf(row[static_cast<std::size_t>(i)].get());
        if (!d || !card) {
            Log::error("GameController: a slot or the dealer is missing; the deal stops");
            return;
        }
        // Open cards take their values now and stay hidden until the trump is known.
        card->cardValue = d->DealACard();
        reportDealt(player, rowName, i, card->cardValue);
    }
}

Routine GameController::dealCardsInit() {
    showPicture(Sample);
    if (isCaller(TrumpCaller)) {
        // The trump caller's rows come first.
        const bool computerFirst = TrumpCaller == 1;
        Row& firstHand = computerFirst ? playerOneHand : playerTwoHand;
        Row& secondHand = computerFirst ? playerTwoHand : playerOneHand;
        Row& firstClosed = computerFirst ? playerOneClosed : playerTwoClosed;
        Row& secondClosed = computerFirst ? playerTwoClosed : playerOneClosed;
        Row& firstOpen = computerFirst ? playerOneOpen : playerTwoOpen;
        Row& secondOpen = computerFirst ? playerTwoOpen : playerOneOpen;
        // Only the order of the rows depends on the caller. Since each row draws from the same
        // dealer, this order also decides which cards a player gets.
        const int first = computerFirst ? 1 : 2;
        const int second = computerFirst ? 2 : 1;

        co_await dealDrawnRow(firstHand, first, "hand");
        co_await dealDrawnRow(secondHand, second, "hand");
        co_await dealDrawnRow(firstClosed, first, "closed");
        co_await dealDrawnRow(secondClosed, second, "closed");
        dealRow(firstOpen, first, "open");
        dealRow(secondOpen, second, "open");
        // Gives the bot its starting count of the person's hand; onClickPlayerCards() keeps it up
        // to date from then on.
        if (ComputerBot* b = bot()) b->personHandCount(cardsLeft(playerTwoHand));
    }
    hidePicture(Sample);
    // Nothing here waits for the choice. The round goes on when checkSelectedTrump() is called.
    if (TrumpSelectionManager* tsm = trumpSelectionManager())
        tsm->trumpSelection();
    else
        Log::error("GameController: no TrumpSelectionManager on '" + gameObject().name() + "'");
}

Routine GameController::dealAnimation(GameObject* g) { return CardFlight::fromDeck(g, Sample.get(), GamePreferences::paced(kDealFlight)); }

// Turns a row face up, both for the picture and for the rules, since heldCards() reads isFaceUp.
// With `wait` false no flight is awaited and the row turns at once; with skipFaceUp the cards
// already shown are left alone.
Routine GameController::turnOpenRow(Row& row, bool skipFaceUp, bool wait) {
    for (auto& slot : row) {
        Card* card = cardOf(slot.get());
        if (!card) continue;
        if (skipFaceUp && card->isFaceUp) continue;
        card->isFaceUp = true;
        card->viewCard();
        if (wait) co_await dealAnimation(slot.get());
    }
}

// Turns the caller's row first, then the other one. Both must be face up before beginPlay(),
// because setTurn() works out the playable cards from isFaceUp.
Routine GameController::showOpenCards(bool wait) {
    showPicture(Sample);
    // The caller's row may already show the two cards of an automatic choice;
    // those must not fly in again.
    if (TrumpCaller == 1) {
        co_await turnOpenRow(playerOneOpen, true, wait);
        co_await turnOpenRow(playerTwoOpen, false, wait);
    } else if (TrumpCaller == 2) {
        co_await turnOpenRow(playerTwoOpen, true, wait);
        co_await turnOpenRow(playerOneOpen, false, wait);
    }
    hidePicture(Sample);
    beginPlay();
}

void GameController::beginPlay() {
    setVisible(whoseTurnText, true);
    setTurn(TrumpCaller);
}

void GameController::hideAllCards() {
    for (Row* row : {&playerTwoClosed, &playerTwoOpen, &playerTwoHand, &playerOneClosed, &playerOneOpen,
                     &playerOneHand})
        for (const auto& slot : *row) hidePicture(slot);
}

// pid names the player whose hand is hidden; the other hand is shown and marked face up. The
// hidden hand loses only its picture, and its isFaceUp flags stay as they were. Other values of
// pid change nothing.
void GameController::hideHandCards(int pid) {
    Row* hidden = nullptr;
    Row* shown = nullptr;
    if (pid == 1) {
        hidden = &playerOneHand;
        shown = &playerTwoHand;
    } else if (pid == 2) {
        hidden = &playerTwoHand;
        shown = &playerOneHand;
    } else {
        return;
    }
    for (const auto& slot : *hidden) hidePicture(slot);
    for (const auto& slot : *shown) {
        Card* card = cardOf(slot.get());
        if (!card) continue;
        showPicture(slot);
        card->isFaceUp = true;
        card->viewCard();
    }
}

// ---- trick play --------------------------------------------------------------

void GameController::setTurn(int t) {
    // Must come first: markPlayableCards() dims cards only while this is 2, and
    // onClickComputerCards() ignores a card unless it is 1.
    whoseTurn = t;
    markPlayableCards();
    if (t == 2) {
        setText(whoseTurnText, "Your Turn");
    } else if (t == 1) {
        setText(whoseTurnText, "Computer's Turn");
        // No thinking delay: the card's flight is the only pause.
        if (ComputerBot* b = bot())
            b->myTurn(playerTwoPlayed);
        else
            Log::error("GameController: no ComputerBot to play the computer's card");
    }
}

// Returns 0 when the person leads. The flag has to be checked first, because handOne keeps its
// value from the previous trick after its picture is hidden.
int GameController::personLedSuite() const { return playerOnePlayed ? valueOf(handOne.get()).suite : 0; }

// handKnown is false here, so a hand card counts as face up only through its own flag, which
// hideHandCards() sets.
bool GameController::isValidPlayerMove(int n) const {
    return mayPlay(playerTwoHand, playerTwoClosed, playerTwoOpen, n, personLedSuite(), false);
}

std::vector<int> GameController::playableCards() const {
    std::vector<int> out;
    // Outside the person's turn nothing is playable, whatever the rules say about the cards.
    if (whoseTurn != 2) return out;
    for (int n = 1; n <= 15; ++n)
        if (isValidPlayerMove(n)) out.push_back(n);
    return out;
}

// Judges the same held cards and led suite as isValidPlayerMove(), so the reason given fits the
// move that was refused.
std::string GameController::illegalMoveReason(int n) const {
    std::size_t chosen = 0;
    const std::vector<rules::HeldCard> held = heldCards(playerTwoHand, playerTwoClosed, playerTwoOpen, n, false, chosen);
    const int led = personLedSuite();
    return TableTexts::refusalReason(rules::refusal(held, chosen, led), led, rules::faceUpOfSuite(held, led));
}

// Sets the colour of each card anew instead of only dimming, so a call outside the person's turn
// also turns the dimmed cards white again.
void GameController::markPlayableCards() {
    const std::vector<int> playable = playableCards();
    for (int n = 1; n <= 15; ++n) {
        GameObject* slot = getPlayerSelectedCardObject(n);
        Image* image = slot ? slot->getComponent<Image>() : nullptr;
        Card* card = cardOf(slot);
        if (!image || !card) continue;
        // A face-down card is plainly not playable; only face-up ones are dimmed.
        const bool dim = whoseTurn == 2 && card->isFaceUp &&
                         std::find(playable.begin(), playable.end(), n) == playable.end();
        image->color = dim ? TableTexts::kDimmedCard : Color::white();
    }
}

void GameController::onClickPlayerCards(int cardNumber) {
    if (whoseTurn != 2) return;
    if (cardNumber < 1 || cardNumber > 15) {
        Log::warning("GameController: there is no card number " + std::to_string(cardNumber));
        return;
    }
    if (!isValidPlayerMove(cardNumber)) {
        setText(turnStatusText, "Illegal Move");
        setVisible(turnStatusText, true);
        setText(illegalReasonText, illegalMoveReason(cardNumber));
        setVisible(illegalReasonText, true);
        // One blink at a time: a new illegal click starts it over.
        if (blink_) stopRoutine(blink_);
        blink_ = startRoutine(blinkTurnStatus());
        return;
    }
    // The value -1 does two jobs: further clicks are ignored while the card is in flight, and
    // evaluateTrick() can tell that the person played last.
    whoseTurn = -1;
    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    // Called after whoseTurn has changed, which lifts the dimming from the whole table.
    markPlayableCards();

    ComputerBot* b = bot();
    // An open card uncovers the closed card beneath it: playing card 12 turns up card 7. From then
    // on the card counts as face up for the rules, and the bot may know it.
    if (cardNumber >= 11) {
        GameObject* closed = getPlayerSelectedCardObject(cardNumber - 5);
        if (Card* under = cardOf(closed)) {
            under->isFaceUp = true;
            under->viewCard();
            if (b) b->setCardOwner(under->cardValue, ComputerBot::kPersonSeen);
            GameRecord::reveal(2, cardNumber - 5, under->cardValue);
        }
    }
    const CardValue played = valueOf(getPlayerSelectedCardObject(cardNumber));
    // The trick slot takes the value before the flight. personLedSuite() and evaluateTrick() read
    // the trick from handOne and handTwo, not from the slot the card came from.
    if (Card* trick = cardOf(handTwo.get())) trick->cardValue = played;
    GameRecord::play(2, cardNumber, played);
    if (b) {
        b->setCardOwner(played, ComputerBot::kPersonSeen);
        b->personPlayed(played);
        const bool fromHand = cardNumber <= 5;
        // The played card is still in its slot at this point, so cardsLeft() counts it. One is
        // taken off for a hand card: with five in hand, playing card 3 reports 4. Closed and open
        // cards leave the count alone.
        b->personHandCount(cardsLeft(playerTwoHand) - (fromHand ? 1 : 0));
    }
    startRoutine(animateMovePlayer(cardNumber));
}

void GameController::onClickComputerCards(int cardNumber) {
    // whoseTurn stays 1 after the computer's card, unlike the -1 after the person's.
    // evaluateTrick() relies on that difference to find the leader.
    if (whoseTurn != 1) return;
    GameObject* slot = getComputerSelectedCardObject(cardNumber);
    if (!slot || slot->pendingDestroy() || !cardOf(slot)) {
        Log::error("GameController: the computer has no card number " + std::to_string(cardNumber));
        return;
    }
    const int ledSuite = playerTwoPlayed ? valueOf(handTwo.get()).suite : 0;
    // The computer's hand may be drawn face down, but it knows its own cards.
    if (!mayPlay(playerOneHand, playerOneClosed, playerOneOpen, cardNumber, ledSuite, true))
        Log::warning("GameController: the computer plays card " + std::to_string(cardNumber) +
                     ", which the rules do not allow");

    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    // Copied out before the slot is destroyed, because the trick, the bot and the record need the
    // value afterwards.
    const CardValue played = valueOf(slot);
    if (Card* trick = cardOf(handOne.get())) trick->cardValue = played;
    Engine::current().destroy(slot);

    ComputerBot* b = bot();
    // Card 14 uncovers card 9, for example. The deal reported the computer's closed cards to the
    // bot as unseen, so cardAdded() is where this one becomes a card it can count as its own.
    if (cardNumber >= 11) {
        if (Card* under = cardOf(getComputerSelectedCardObject(cardNumber - 5))) {
            under->isFaceUp = true;
            if (b) b->cardAdded(under->cardValue, cardNumber - 5);
            under->viewCard();
            GameRecord::reveal(1, cardNumber - 5, under->cardValue);
        }
    }
    playerOnePlayed = true;
    if (b) b->cardRemoved(played);
    GameRecord::play(1, cardNumber, played);
    startRoutine(animateMoveComputer(cardNumber));
}

// The shared last part of both plays: the flight is awaited, the player is marked as having
// played, and the trick is evaluated.
Routine GameController::flyToTrick(int player, int cardNumber) {
    GameObject* slot = player == 1 ? getComputerSelectedCardObject(cardNumber)
                                   : getPlayerSelectedCardObject(cardNumber);
    GameObject* trick = player == 1 ? handOne.get() : handTwo.get();
    if (!slot || !trick) {
        Log::error("GameController: card " + std::to_string(cardNumber) + " of player " +
                   std::to_string(player) + " can't be moved to the trick");
        co_return;
    }
    co_await CardFlight::toTrick(slot, trick, GamePreferences::paced(kPlayFlight));

    if (player == 1)
        playerOnePlayed = true;
    else
        playerTwoPlayed = true;
    // Has to follow the flag set above, as evaluateTrick() chooses its branch from the two flags.
    startRoutine(evaluateTrick());
}

Routine GameController::animateMovePlayer(int cardNumber) { return flyToTrick(2, cardNumber); }

Routine GameController::animateMoveComputer(int cardNumber) { return flyToTrick(1, cardNumber); }

Routine GameController::evaluateTrick() {
    // Runs after each card that lands. If one flag is still clear, the trick is half finished and
    // the turn goes to that player; the code below needs both cards.
    if (!playerOnePlayed) {
        setTurn(1);
        co_return;
    }
    if (!playerTwoPlayed) {
        setTurn(2);
        co_return;
    }
    const CardValue computerCard = valueOf(handOne.get());
    const CardValue personCard = valueOf(handTwo.get());
    // whoseTurn 1: the computer played last, so the person led; -1: the
    // person played last and the computer led.
    const bool personLed = whoseTurn == 1;
    const CardValue lead = personLed ? personCard : computerCard;
    const CardValue follow = personLed ? computerCard : personCard;
    const rules::TrickSide side = rules::trickWinner(lead, follow, TrumpSuite);
    const int leader = personLed ? 2 : 1;
    // trickWinner() knows only leader and follower, so the side is turned back into a player
    // number. 3 - leader is the other player: if the person (2) led and the follower won, the
    // winner is 3 - 2 = 1.
    const int winner = side == rules::TrickSide::Leader ? leader : 3 - leader;

    // Only the person's card is reported here; the computer's own card left the bot through
    // cardRemoved() when it was played.
    if (ComputerBot* b = bot()) b->setCardOwner(personCard, ComputerBot::kOutOfPlay);
    // Kept for the whole round, since informationSet() passes on the finished tricks in the order
    // they were played.
    tricks_.push_back({leader, lead, follow});

    // If the person played last, the score changes at once. If the computer did, its card lies on
    // the table for one pause before the score changes.
    if (whoseTurn == -1) {
        updateScore(winner);
        co_await Wait(GamePreferences::paced(1.0f));
    } else {
        co_await Wait(GamePreferences::paced(1.0f));
        updateScore(winner);
        co_await Wait(GamePreferences::paced(1.0f));
    }
    hidePicture(handOne);
    hidePicture(handTwo);

    if (isTerminal()) {
        startRoutine(endGame());
        co_return;
    }
    // Both flags must be clear before setTurn(), which passes playerTwoPlayed to the bot and marks
    // the person's cards by playerOnePlayed. With a flag left set, the winner would be treated as
    // following a card instead of leading.
    playerOnePlayed = false;
    playerTwoPlayed = false;
    setTurn(winner);
}

// The round is over when all six rows are empty. Slots with destruction pending count as gone, so
// the last trick doesn't have to wait for their removal.
bool GameController::isTerminal() const {
    for (const Row* row : {&playerOneHand, &playerTwoHand, &playerOneOpen, &playerTwoOpen, &playerOneClosed,
                           &playerTwoClosed})
        if (cardsLeft(*row) != 0) return false;
    return true;
}

void GameController::updateScore(int winner) {
    if (winner == 2)
        ++playerTwoScore;
    else if (winner == 1)
        ++playerOneScore;
    // Gives sound 1 for the computer and sound 0 for the person.
    PlaySound(winner % 2);
    showScore();
    // The carried score is taken out again, with opposite signs because the two players started at
    // s and -s. With 3 carried, scores of 5 and -1 are reported as 2 tricks each.
    GameRecord::trick(winner, playerOneScore - carriedScore_, playerTwoScore + carriedScore_);
}

// Replaces both running scores with the result of the round, so it must run once only, after the
// last trick: a second call would score the result instead of the tricks.
int GameController::chooseWinner() {
    const rules::RoundResult result = rules::roundResult(playerOneScore, playerTwoScore, TrumpCaller);
    playerOneScore = result.playerOneScore;
    playerTwoScore = result.playerTwoScore;
    TableTexts::showFinalScore(playerOneScoreText, playerOneScore);
    TableTexts::showFinalScore(playerTwoScoreText, playerTwoScore);
    return result.winner;
}

Routine GameController::endGame() {
    setVisible(whoseTurnText, false);
    // Worked out first, because the payout, the outcome text, the score card and the record below
    // all use this winner or the scores it leaves behind.
    const int r = chooseWinner();

    // The payout with its counters and achievements in one commit.
    Engine::current().settings().transaction([&] {
        UserProfileManager::addCoins(rules::payout(r, 2, betCoins));
        Settlement::settle(Settlement::outcomeFor(r, 2), gameOverText);
    });

    DisplayCoins(0);
    hidePicture(handOne);
    hidePicture(handTwo);
    setVisible(gameOverText, true);
    // The balance is read after the transaction, so the amount shown already includes the payout.
    setText(gameOverCoinsText, TableTexts::roundCoins(r, 2, betCoins, UserProfileManager::Coins()));
    setVisible(gameOverCoinsText, true);
    const ComputerBot* b = bot();
    // Only the computer's score is passed on; initGame() gives the person the negative of it.
    // Without a bot the score is filed under the name for Normal.
    ScoreCardManager::AddScore(playerOneScore,
                               ComputerLevel::scoreCardName(b ? b->level : ComputerLevel::Normal));
    GameRecord::end(r, playerOneScore, playerTwoScore, UserProfileManager::Coins());

    // Payout, score and record are finished before this pause, and only the change of scene comes
    // after it.
    co_await Wait(GamePreferences::paced(2.0f));
    Engine::current().loadScene("Scorecard");
}

// The blinking is given a check on whether it is still the person's turn. The lambda holds `this`,
// so the routine must not outlive the controller.
Routine GameController::blinkTurnStatus() {
    return TableTexts::blinkIllegalMove(turnStatusText, [this] { return whoseTurn == 2; });
}

// ---- trump -------------------------------------------------------------------

void GameController::checkSelectedTrump() {
    TrumpSelectionManager* tsm = trumpSelectionManager();
    // There are three ways on. After an automatic choice the open cards turn without flights; a
    // chosen suite is recorded and the cards fly in; a TrumpSuite of 0 means that nothing was
    // chosen and starts the automatic choice.
    if (isAutoTrumpSelect) {
        startRoutine(showOpenCards(false));
        if (tsm) tsm->showTrumpSuite(TrumpSuite);
    } else if (TrumpSuite != 0) {
        GameRecord::trump(TrumpSuite, false, {});
        if (tsm) tsm->showTrumpSuite(TrumpSuite);
        startRoutine(showOpenCards(true));
    } else {
        if (tsm) tsm->changeSuiteSymbols(false);
        // The request to choose is answered: it must not stay under the
        // automatic choice's picture.
        setVisible(gameOverText, false);
        if (!suiteCards.empty() && suiteCards[0]) {
            suiteCards[0]->transform().localPosition = Vector3(745, 20, 0);
            showPicture(suiteCards[0]);
        }
        // Set before the selector starts, so a later call takes the first branch instead of
        // starting a second choice.
        isAutoTrumpSelect = true;
        startRoutine(automaticTrumpSelector());
    }
}

Routine GameController::automaticTrumpSelector() {
    // Two of the first four open cards; the fifth is never shown.
    const auto [c1, c2] = AutomaticTrump::drawTwo();

    Row* row = TrumpCaller == 1 ? &playerOneOpen : TrumpCaller == 2 ? &playerTwoOpen : nullptr;
    if (!row) {
        Log::error("GameController: no trump caller for the automatic trump choice");
        co_return;
    }
    showPicture(Sample);
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = (*row)[static_cast<std::size_t>(i)].get();
        Card* card = cardOf(slot);
        if (!card) continue;
        // With c1 = 0 and c2 = 3, the first and fourth cards turn up and are each held for 1.0
        // before pacing, while the other three stay face down and get 0.25.
        const bool revealed = i == c1 || i == c2;
        card->isFaceUp = revealed;
        card->viewCard();
        co_await dealAnimation(slot);
        co_await Wait(GamePreferences::paced(revealed ? 1.0f : 0.25f));
    }
    hidePicture(Sample);

    const CardValue first = valueOf((*row)[static_cast<std::size_t>(c1)].get());
    const CardValue second = valueOf((*row)[static_cast<std::size_t>(c2)].get());
    // Must be set before showOpenCards() begins play, since evaluateTrick() needs the trump to
    // find the winner of a trick.
    TrumpSuite = AutomaticTrump::suitOf(first, second);
    GameRecord::trump(TrumpSuite, true, {first, second});

    if (TrumpSelectionManager* tsm = trumpSelectionManager()) tsm->showTrumpSuite(TrumpSuite);
    co_await Wait(GamePreferences::paced(1.5f));
    // Turns the caller's three remaining cards and the other player's row without flights, then
    // begins play.
    startRoutine(showOpenCards(false));
}

// ---- what one seat may know ----------------------------------------------------

ai::InformationSet GameController::informationSet(int seat) const {
    // Builds the round as one seat may see it: both players' slots, the finished tricks, a card
    // waiting in the trick and the carried score. A card the seat can't see goes in as hidden,
    // without its value.
    ai::InformationSet view(seat, TrumpCaller, TrumpSuite);
    // Gives the other player only for a seat of 1 or 2.
    const int other = 3 - seat;
    auto present = [](GameObject* slot) { return slot && !slot->pendingDestroy() && cardOf(slot); };
    auto slotFor = [this](int player, int n) {
        return player == 1 ? getComputerSelectedCardObject(n) : getPlayerSelectedCardObject(n);
    };
    for (int n = 1; n <= 15; ++n) {
        for (int player : {seat, other}) {
            GameObject* slot = slotFor(player, n);
            ai::SlotView shown = ai::SlotView::empty();
            if (present(slot)) {
                // Card 7 becomes visible once card 12 is gone, to both players at the same moment.
                // Until then it is hidden even from its owner.
                const bool closed = n >= 6 && n <= 10;
                // A closed card is face up once the open card on it is gone;
                // the hand is seen by its owner only; open cards by both.
                const bool visible = closed ? !present(slotFor(player, n + 5)) : (n >= 11 || player == seat);
                shown = visible ? ai::SlotView::shown(valueOf(slot)) : ai::SlotView::hidden();
            }
            if (player == seat)
                view.setOwnSlot(n, shown);
            else
                view.setOtherSlot(n, shown);
        }
    }
    for (const PlayedTrick& t : tricks_) view.addTrick(t.leader, t.lead, t.follow);
    // Exactly one flag set means that a single card lies in the trick and its player led. With
    // none or both set there is no half-finished trick to add.
    if (playerOnePlayed != playerTwoPlayed) {
        const int leader = playerOnePlayed ? 1 : 2;
        view.setTrickCard(valueOf(leader == 1 ? handOne.get() : handTwo.get()), leader);
    }
    view.setCarriedScore(carriedScore_);
    return view;
}

}  // namespace vantor
