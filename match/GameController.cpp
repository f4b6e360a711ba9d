#include "match/GameController.h"

#include "cards/Card.h"
#include "cards/CardModel.h"
#include "cards/Dealer.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "ai/TableCut.h"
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
#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"
#include "services/AdManager.h"
#include "services/GamePreferences.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace vantor {

std::int32_t GameController::TrumpCaller = -1;
std::int32_t GameController::betCoins = 500;

namespace {

const bool registered = StaticRegistry::add([] {
    GameController::TrumpCaller = -1;
    GameController::betCoins = 500;
});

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

CardValue GameController::valueOf(GameObject* slot) {
    Card* card = cardOf(slot);
    return card ? card->cardValue : CardValue{};
}

void GameController::hidePicture(const Ptr<GameObject>& object) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(false);
}

void GameController::showPicture(const Ptr<GameObject>& object) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(true);
}

ComputerBot* GameController::bot() const { return gameObject().getComponent<ComputerBot>(); }

TrumpSelectionManager* GameController::trumpSelectionManager() const {
    return gameObject().getComponent<TrumpSelectionManager>();
}

GameObject* GameController::slotOf(const Row& hand, const Row& closed, const Row& open, int cardNumber) {
    if (!rules::isCardNumber(cardNumber)) return nullptr;
    const Row& row = rules::isHandCard(cardNumber) ? hand : rules::isClosedCard(cardNumber) ? closed : open;
    return row[static_cast<std::size_t>(rules::placeInRow(cardNumber))].get();
}

GameObject* GameController::getPlayerSelectedCardObject(int cardNumber) const {
    return slotOf(playerTwoHand, playerTwoClosed, playerTwoOpen, cardNumber);
}

GameObject* GameController::getComputerSelectedCardObject(int cardNumber) const {
    return slotOf(playerOneHand, playerOneClosed, playerOneOpen, cardNumber);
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

    table_.reset();
    const int coinsBefore = UserProfileManager::Coins();
    if (!CollectCoins()) return;

    // The running score carries over from the score card: zero-sum, so the
    // computer starts at s tricks and the person at -s.
    const auto& scores = ScoreCardManager::playerOneScores();
    int s = 0;
    if (!scores.empty()) {
        auto last = scores.find(static_cast<int>(scores.size()));
        if (last != scores.end())
            s = last->second;
        else
            Log::warning("GameController: the score card has no round " + std::to_string(scores.size()) +
                         "; starting from 0");
    }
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

void GameController::reportDealt(int player, int cardNumber, CardValue value) {
    const int place = rules::placeInRow(cardNumber);
    GameRecord::deal(player, rules::rowName(rules::rowOf(cardNumber)), place, value);
    ComputerBot* b = bot();
    if (!b) return;
    if (player == 1 && !rules::isClosedCard(cardNumber))
        b->cardAdded(value, cardNumber);
    else if (player == 2 && rules::isOpenCard(cardNumber))
        b->addCardOwner(value, ComputerBot::kPersonSeen);
    else
        // The computer's own closed cards are as unknown to it as the person's
        // hidden ones, until they turn face up.
        b->addCardOwner(value, ComputerBot::kUnseen);
}

bool GameController::takeDeal() {
    Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr;
    if (!d || d->getCardValuesCount() < rules::kDeckSize) {
        Log::error("GameController: the dealer or its 30 cards are missing; the deal stops");
        return false;
    }
    std::array<CardValue, rules::kDeckSize> deck;
    for (CardValue& c : deck) c = d->DealACard();
    try {
        table_ = rules::TableState::dealt(deck, TrumpCaller, carriedScore_);
    } catch (const std::exception& e) {
        Log::error(std::string("GameController: the deal stops: ") + e.what());
        return false;
    }
    return true;
}

Routine GameController::dealCardsInit() {
    showPicture(Sample);
    if (isCaller(TrumpCaller) && takeDeal()) {
        for (int i = 0; i < rules::kDeckSize; ++i) {
            const auto [player, n] = rules::dealtSlot(TrumpCaller, i);
            GameObject* slot = player == 1 ? getComputerSelectedCardObject(n) : getPlayerSelectedCardObject(n);
            Card* card = cardOf(slot);
            if (!card) {
                Log::error("GameController: no slot for card " + std::to_string(n) + " of player " +
                           std::to_string(player) + "; the deal stops");
                co_return;
            }
            card->cardValue = table_->slot(player, n).card;
            reportDealt(player, n, card->cardValue);
            // Open cards take their values now and stay hidden until the trump is known.
            if (rules::isOpenCard(n)) continue;
            card->viewCard();
            co_await dealAnimation(slot);
        }
        if (ComputerBot* b = bot()) b->personHandCount(table_->cardsLeft(2, rules::TableRow::Hand));
        table_->openTrumpChoice();
    }
    hidePicture(Sample);
    if (TrumpSelectionManager* tsm = trumpSelectionManager())
        tsm->trumpSelection();
    else
        Log::error("GameController: no TrumpSelectionManager on '" + gameObject().name() + "'");
}

Routine GameController::dealAnimation(GameObject* g) { return CardFlight::fromDeck(g, Sample.get(), GamePreferences::paced(kDealFlight)); }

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
    if (table_ && table_->phase() == rules::TablePhase::Revealing && table_->trumpSuite() != 0) table_->beginPlay();
    setVisible(whoseTurnText, true);
    setTurn(TrumpCaller);
}

void GameController::hideAllCards() {
    for (Row* row : {&playerTwoClosed, &playerTwoOpen, &playerTwoHand, &playerOneClosed, &playerOneOpen,
                     &playerOneHand})
        for (const auto& slot : *row) hidePicture(slot);
}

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

bool GameController::isValidPlayerMove(int n) const { return table_ && table_->mayPlay(2, n); }

std::vector<int> GameController::playableCards() const {
    if (whoseTurn != 2 || !table_) return {};
    return table_->legalCards(2);
}

std::string GameController::illegalMoveReason(int n) const {
    if (!table_) return {};
    const rules::HeldCards held = table_->held(2);
    const int led = table_->ledCard().suite;
    return TableTexts::refusalReason(held.refusal(n, led), led, rules::faceUpOfSuite(held.cards, led));
}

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
    if (whoseTurn != 2 || !table_) return;
    if (!rules::isCardNumber(cardNumber)) {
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
    whoseTurn = -1;
    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    markPlayableCards();

    const CardValue played = table_->slot(2, cardNumber).card;
    const rules::PlayOutcome outcome = table_->play(2, cardNumber);
    if (outcome.revealedClosed) revealClosed(2, outcome.revealedNumber);
    if (Card* trick = cardOf(handTwo.get())) trick->cardValue = played;
    GameRecord::play(2, cardNumber, played);
    if (ComputerBot* b = bot()) {
        b->setCardOwner(played, ComputerBot::kPersonSeen);
        b->personPlayed(played);
        b->personHandCount(table_->cardsLeft(2, rules::TableRow::Hand));
    }
    startRoutine(animateMovePlayer(cardNumber));
}

void GameController::onClickComputerCards(int cardNumber) {
    if (whoseTurn != 1 || !table_) return;
    GameObject* slot = getComputerSelectedCardObject(cardNumber);
    if (!slot || slot->pendingDestroy() || !cardOf(slot)) {
        Log::error("GameController: the computer has no card number " + std::to_string(cardNumber));
        return;
    }
    if (const rules::Refusal r = table_->checkPlay(1, cardNumber); r != rules::Refusal::None) {
        const std::vector<int> legal = table_->legalCards(1);
        Log::warning("GameController: the computer chose card " + std::to_string(cardNumber) + ", refused (" +
                     rules::describe(r) + ")" + (legal.empty() ? "" : "; it plays card " + std::to_string(legal.front())));
        if (legal.empty()) return;
        cardNumber = legal.front();
        slot = getComputerSelectedCardObject(cardNumber);
        if (!slot || slot->pendingDestroy() || !cardOf(slot)) return;
    }

    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    const CardValue played = table_->slot(1, cardNumber).card;
    const rules::PlayOutcome outcome = table_->play(1, cardNumber);
    if (Card* trick = cardOf(handOne.get())) trick->cardValue = played;
    Engine::current().destroy(slot);

    if (outcome.revealedClosed) revealClosed(1, outcome.revealedNumber);
    playerOnePlayed = true;
    if (ComputerBot* b = bot()) b->cardRemoved(played);
    GameRecord::play(1, cardNumber, played);
    startRoutine(animateMoveComputer(cardNumber));
}

void GameController::revealClosed(int player, int cardNumber) {
    GameObject* slot = player == 1 ? getComputerSelectedCardObject(cardNumber) : getPlayerSelectedCardObject(cardNumber);
    Card* under = cardOf(slot);
    if (!under) return;
    under->isFaceUp = true;
    ComputerBot* b = bot();
    if (b && player == 1) b->cardAdded(under->cardValue, cardNumber);
    under->viewCard();
    if (b && player == 2) b->setCardOwner(under->cardValue, ComputerBot::kPersonSeen);
    GameRecord::reveal(player, cardNumber, under->cardValue);
}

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
    startRoutine(evaluateTrick());
}

Routine GameController::animateMovePlayer(int cardNumber) { return flyToTrick(2, cardNumber); }

Routine GameController::animateMoveComputer(int cardNumber) { return flyToTrick(1, cardNumber); }

Routine GameController::evaluateTrick() {
    if (!playerOnePlayed) {
        setTurn(1);
        co_return;
    }
    if (!playerTwoPlayed) {
        setTurn(2);
        co_return;
    }
    if (!table_ || table_->completedTricks().empty()) {
        Log::error("GameController: both cards are in the trick, but the table has no trick");
        co_return;
    }
    const rules::CompletedTrick trick = table_->completedTricks().back();
    const int winner = trick.winner;
    if (ComputerBot* b = bot()) b->setCardOwner(trick.leader == 2 ? trick.lead : trick.follow, ComputerBot::kOutOfPlay);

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
    playerOnePlayed = false;
    playerTwoPlayed = false;
    setTurn(winner);
}

bool GameController::isTerminal() const { return table_ && table_->phase() == rules::TablePhase::Over; }

void GameController::updateScore(int winner) {
    if (winner == 2)
        ++playerTwoScore;
    else if (winner == 1)
        ++playerOneScore;
    PlaySound(winner % 2);
    showScore();
    if (table_) GameRecord::trick(winner, table_->tricksWon(1), table_->tricksWon(2));
}

int GameController::chooseWinner() {
    const rules::RoundResult result =
        table_ ? table_->result() : rules::roundResult(playerOneScore, playerTwoScore, TrumpCaller);
    playerOneScore = result.playerOneScore;
    playerTwoScore = result.playerTwoScore;
    TableTexts::showFinalScore(playerOneScoreText, playerOneScore);
    TableTexts::showFinalScore(playerTwoScoreText, playerTwoScore);
    return result.winner;
}

Routine GameController::endGame() {
    setVisible(whoseTurnText, false);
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
    setText(gameOverCoinsText, TableTexts::roundCoins(r, 2, betCoins, UserProfileManager::Coins()));
    setVisible(gameOverCoinsText, true);
    const ComputerBot* b = bot();
    ScoreCardManager::AddScore(playerOneScore,
                               ComputerLevel::scoreCardName(b ? b->level : ComputerLevel::Normal));
    GameRecord::end(r, playerOneScore, playerTwoScore, UserProfileManager::Coins());

    co_await Wait(GamePreferences::paced(2.0f));
    Engine::current().loadScene("Scorecard");
}

Routine GameController::blinkTurnStatus() {
    return TableTexts::blinkIllegalMove(turnStatusText, [this] { return whoseTurn == 2; });
}

// ---- trump -------------------------------------------------------------------

void GameController::checkSelectedTrump() {
    TrumpSelectionManager* tsm = trumpSelectionManager();
    if (isAutoTrumpSelect) {
        startRoutine(showOpenCards(false));
        if (tsm) tsm->showTrumpSuite(TrumpSuite);
    } else if (TrumpSuite != 0) {
        if (!chooseTableTrump(TrumpSuite)) return;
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
        if (!chooseTableTrump(0)) return;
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
        const bool revealed = i == c1 || i == c2;
        card->isFaceUp = revealed;
        card->viewCard();
        co_await dealAnimation(slot);
        co_await Wait(GamePreferences::paced(revealed ? 1.0f : 0.25f));
    }
    hidePicture(Sample);

    const CardValue first = valueOf((*row)[static_cast<std::size_t>(c1)].get());
    const CardValue second = valueOf((*row)[static_cast<std::size_t>(c2)].get());
    TrumpSuite = AutomaticTrump::suitOf(first, second);
    if (table_) table_->settleAutomaticTrump(TrumpSuite);
    GameRecord::trump(TrumpSuite, true, {first, second});

    if (TrumpSelectionManager* tsm = trumpSelectionManager()) tsm->showTrumpSuite(TrumpSuite);
    co_await Wait(GamePreferences::paced(1.5f));
    startRoutine(showOpenCards(false));
}

// ---- what one seat may know ----------------------------------------------------

void GameController::resumeFrom(const rules::TableState& table) {
    table_ = table;
    TrumpCaller = table.trumpCaller();
    TrumpSuite = table.trumpSuite();
    carriedScore_ = table.carriedScore();
    for (int player = 1; player <= 2; ++player)
        for (int n = 1; n <= rules::kCardsEach; ++n) {
            GameObject* slot = player == 1 ? getComputerSelectedCardObject(n) : getPlayerSelectedCardObject(n);
            Card* card = cardOf(slot);
            if (!card || slot->pendingDestroy()) continue;
            const rules::TableSlot& s = table.slot(player, n);
            if (!s.present) {
                Engine::current().destroy(slot);
                continue;
            }
            card->cardValue = s.card;
            // The computer's hand is drawn face down.
            card->isFaceUp = s.faceUp && !(player == 1 && rules::isHandCard(n));
            card->viewCard();
        }
    playerOneScore = carriedScore_ + table.tricksWon(1);
    playerTwoScore = -carriedScore_ + table.tricksWon(2);
    showScore();
    playerOnePlayed = playerTwoPlayed = false;
    hidePicture(handOne);
    hidePicture(handTwo);
    if (!table.leading()) {
        const bool computerLed = table.leader() == 1;
        GameObject* trick = computerLed ? handOne.get() : handTwo.get();
        if (Card* c = cardOf(trick)) {
            c->cardValue = table.ledCard();
            c->viewCard();
        }
        (computerLed ? playerOnePlayed : playerTwoPlayed) = true;
    }
    if (table.phase() == rules::TablePhase::Play) {
        setVisible(whoseTurnText, true);
        setTurn(table.whoseTurn());
    }
}

bool GameController::chooseTableTrump(int suite) {
    const rules::Refusal r = table_ ? table_->checkTrump(TrumpCaller, suite) : rules::Refusal::WrongPhase;
    if (r != rules::Refusal::None) {
        Log::warning("GameController: trump " + std::to_string(suite) + " refused: " + rules::describe(r));
        return false;
    }
    table_->chooseTrump(TrumpCaller, suite);
    return true;
}

ai::InformationSet GameController::informationSet(int seat) const {
    if (!table_) return ai::InformationSet(seat, TrumpCaller, TrumpSuite);
    return ai::informationSetOf(*table_, seat);
}

std::optional<ai::InformationSet> GameController::seatView() const {
    if (!table_) return std::nullopt;
    return informationSet(1);
}

}  // namespace vantor
