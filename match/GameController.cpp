/*
 * Runs a round against the computer, from taking the bet to paying out. table_ holds the state of
 * the rules and decides what is legal, presenter_ draws, and the bot is kept informed through
 * BotBriefing. Control passes along a chain: deal, trump choice, open rows, then setTurn, a click,
 * the flight, evaluateTrick and setTurn again, until the table is over and endGame runs. whoseTurn
 * and the two played flags carry the state between these steps, so the order in which they are set
 * matters. Player 1 is the computer and player 2 the person.
 */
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
#include "match/BotBriefing.h"
#include "match/CardFlight.h"
#include "match/ComputerBot.h"
#include "match/ComputerLevel.h"
#include "match/GameRecord.h"
#include "match/HintManager.h"
#include "match/ResultShow.h"
#include "match/ScoreCardManager.h"
#include "match/Settlement.h"
#include "match/TablePresenter.h"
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

// TrumpCaller and betCoins are static and outlive a controller, so the registry is given a
// function that puts both back to their starting values.
const bool registered = StaticRegistry::add([] {
    GameController::TrumpCaller = -1;
    GameController::betCoins = 500;
});

// The game's own timings at the Normal speed. A finished trick stays on show
// for trickShown, twice that when the computer played last, so the person
// sees what it played. The deal's cards take off 35 ms apart and fly for a
// quarter of a second each: the whole deal lies on the table within a
// second, and the first card can be played within three of pressing Play.
// The automatic choice's row flies as the deal does (the stagger), so its
// per-card pauses are 0; its two cards stay on show while the other open row
// flies in, then automaticSettled.
constexpr TableTimings kTimings{0.25f, 0.25f, 0, 0, 0.1f, 1.0f, 2.0f, 0.3f, 0.035f};

// A missing text object is passed over, so callers need not check.
void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void setVisible(const Ptr<Text>& text, bool visible) {
    if (text) text->setVisible(visible);
}

// TrumpCaller starts at -1, so it must pass this test before it is used as a player number.
bool isCaller(int caller) { return caller == 1 || caller == 2; }

}  // namespace

// ---- helpers -----------------------------------------------------------------

ComputerBot* GameController::bot() const { return gameObject().getComponent<ComputerBot>(); }

TrumpSelectionManager* GameController::trumpSelectionManager() const {
    return gameObject().getComponent<TrumpSelectionManager>();
}

GameObject* GameController::getPlayerSelectedCardObject(int cardNumber) const {
    return presenter_.slot(2, cardNumber);
}

GameObject* GameController::getComputerSelectedCardObject(int cardNumber) const {
    return presenter_.slot(1, cardNumber);
}

void GameController::PlaySound(int index) { CardFlight::playSound(index, "GameController"); }

// ---- lifecycle ---------------------------------------------------------------

void GameController::awake() {
    (void)registered;
    // The person is drawn at the bottom, the computer (its hand face down) at the top.
    TablePresenter::Objects& o = presenter_.objects;
    o.bottomPlayer = 2;
    o.bottom = {playerTwoHand, playerTwoClosed, playerTwoOpen};
    o.top = {playerOneHand, playerOneClosed, playerOneOpen};
    o.bottomTrick = handTwo;
    o.topTrick = handOne;
    o.bottomTricksText = playerTwoScoreText;
    o.topTricksText = playerOneScoreText;
    o.topHandHidden = true;
    presenter_.takeMiddleOf(*this);
    presenter_.timings = kTimings;
    // The balance must be known even when the round is opened without the menu.
    UserProfileManager::loadProfile();
    presenter_.hideAll();
    presenter_.showDeck(false);
}

void GameController::start() {
    const ComputerLevel::Value level = ComputerLevel::stored();
    // The level must be set before initGame starts the deal, since the trump choice already
    // depends on it.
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
    presenter_.clearRefusal();
    presenter_.hideTurn();
    presenter_.hideTrick();

    // Drops any earlier table, so clicks are ignored until takeDeal has made a new one.
    table_.reset();
    // Read ahead of CollectCoins, so the record gets the balance from before the bet.
    const int coinsBefore = UserProfileManager::Coins();
    if (!CollectCoins()) return;

    // The running score carries over from the score card: zero-sum, so the
    // computer starts at s tricks and the person at -s.
    const auto& scores = ScoreCardManager::playerOneScores();
    int s = 0;
    if (!scores.empty()) {
        // Rounds are keyed from 1, so the count of entries is also the key of the last: with three
        // rounds, key 3. A gap in the keys can make find miss, and the carry then stays 0.
        auto last = scores.find(static_cast<int>(scores.size()));
        if (last != scores.end())
            s = last->second;
        else
            Log::warning("GameController: the score card has no round " + std::to_string(scores.size()) +
                         "; starting from 0");
    }
    carriedScore_ = s;
    // Both scores hold the carry plus this game's tricks: a carry of 4 starts the computer at 4
    // and the person at -4.
    playerOneScore = s;
    playerTwoScore = -s;
    // Said where the trick counts are, so "Tricks Won -4/7" is not a riddle.
    for (auto [text, score] : {std::pair{&playerOneCarriedText, s}, std::pair{&playerTwoCarriedText, -s}}) {
        setText(*text, TableTexts::carriedIn(score));
        setVisible(*text, score != 0);
    }
    if (isCaller(TrumpCaller)) setText(sessionText, TableTexts::whatItTakes(s, TrumpCaller, 2));
    setVisible(sessionText, isCaller(TrumpCaller));
    GameRecord::start(TrumpCaller, betCoins, coinsBefore, s);
    showScore();
    startRoutine(dealCardsInit());
}

bool GameController::CollectCoins() { return TableTexts::collectCoins(betCoins, myCoin, betCoin); }

void GameController::DisplayCoins(int varbetCoins) { TableTexts::displayCoins(myCoin, betCoin, varbetCoins); }

// The counts are this game's tricks; the carry is shown on its own line.
void GameController::showScore() {
    // Takes the carry out again: with a carry of 4 and scores of 6 and -3, the counts shown are 6
    // - 4 = 2 and -3 + 4 = 1.
    presenter_.showTrickCounts(playerOneScore - carriedScore_, playerTwoScore + carriedScore_, TrumpCaller);
}

// ---- the deal ----------------------------------------------------------------

void GameController::reportDealt(int player, int cardNumber, CardValue value) {
    GameRecord::deal(player, rules::rowName(rules::rowOf(cardNumber)), rules::placeInRow(cardNumber), value);
    if (ComputerBot* b = bot()) BotBriefing::dealt(*b, player, cardNumber, value);
}

bool GameController::takeDeal() {
    Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr;
    // Checked before the first card is drawn, so a dealer that is short of cards stops the deal
    // with table_ still empty.
    if (!d || d->getCardValuesCount() < rules::kDeckSize) {
        Log::error("GameController: the dealer or its 30 cards are missing; the deal stops");
        return false;
    }
    std::array<CardValue, rules::kDeckSize> deck;
    for (CardValue& c : deck) c = d->DealACard();
    // An exception from building the table becomes a stopped deal with a logged reason, rather
    // than leaving the routine that called.
    try {
        table_ = rules::TableState::dealt(deck, TrumpCaller, carriedScore_);
    } catch (const std::exception& e) {
        Log::error(std::string("GameController: the deal stops: ") + e.what());
        return false;
    }
    return true;
}

Routine GameController::dealCardsInit() {
    presenter_.showDeck(true);
    if (isCaller(TrumpCaller) && takeDeal()) {
        std::vector<TablePresenter::DealtCard> dealt;
        for (int i = 0; i < rules::kDeckSize; ++i) {
            const auto [player, n] = rules::dealtSlot(TrumpCaller, i);
            // The slots are checked in a first pass, before any card is reported, so a missing one
            // leaves the bot and the record untouched.
            if (!presenter_.card(player, n)) {
                Log::error("GameController: no slot for card " + std::to_string(n) + " of player " +
                           std::to_string(player) + "; the deal stops");
                co_return;
            }
            dealt.push_back({player, n, table_->slot(player, n).card});
        }
        // Reported ahead of the flights, so the bot has its tables filled well before
        // trumpSelection runs.
        for (const TablePresenter::DealtCard& card : dealt) reportDealt(card.player, card.cardNumber, card.value);
        // The whole deal is known: its flights overlap.
        co_await presenter_.dealCards(std::move(dealt));
        if (ComputerBot* b = bot()) b->personHandCount(table_->cardsLeft(2, rules::TableRow::Hand));
        // Opens the table to a trump choice once the cards lie in their slots; chooseTableTrump
        // asks the table first and gives up if it refuses.
        table_->openTrumpChoice();
    }
    presenter_.showDeck(false);
    if (TrumpSelectionManager* tsm = trumpSelectionManager())
        tsm->trumpSelection();
    else
        Log::error("GameController: no TrumpSelectionManager on '" + gameObject().name() + "'");
}

Routine GameController::showOpenCards(bool wait) {
    // The open rows are turned before play starts, so beginPlay waits for them.
    if (table_) co_await presenter_.turnOpenRows(*table_, wait);
    beginPlay();
}

void GameController::beginPlay() {
    // The table is moved on only from Revealing and with a trump settled; in other states it is
    // left as it is. The trump caller then leads the first trick.
    if (table_ && table_->phase() == rules::TablePhase::Revealing && table_->trumpSuite() != 0) table_->beginPlay();
    setTurn(TrumpCaller);
}

// ---- trick play --------------------------------------------------------------

void GameController::setTurn(int t) {
    // Set before the bot is asked: at Easy and Normal myTurn answers within the call, and
    // onClickComputerCards drops a card unless whoseTurn is 1. playerTwoPlayed tells the bot
    // whether it leads or follows.
    whoseTurn = t;
    markPlayableCards();
    if (t == 2) {
        presenter_.showTurn("Your Turn");
    } else if (t == 1) {
        presenter_.showTurn("Computer's Turn");
        // No thinking delay: the card's flight is the only pause.
        if (ComputerBot* b = bot())
            b->myTurn(playerTwoPlayed);
        else
            Log::error("GameController: no ComputerBot to play the computer's card");
    }
}

bool GameController::isValidPlayerMove(int n) const { return table_ && table_->mayPlay(2, n); }

std::vector<int> GameController::playableCards() const {
    // Empty while it is not the person's turn, without asking the table.
    if (whoseTurn != 2 || !table_) return {};
    return table_->legalCards(2);
}

std::string GameController::illegalMoveReason(int n) const {
    return table_ ? TableTexts::refusalReason(*table_, 2, n) : std::string();
}

void GameController::markPlayableCards() {
    if (table_) presenter_.markPlayable(*table_, whoseTurn == 2);
}

void GameController::onClickPlayerCards(int cardNumber) {
    if (whoseTurn != 2 || !table_) return;
    if (!rules::isCardNumber(cardNumber)) {
        Log::warning("GameController: there is no card number " + std::to_string(cardNumber));
        return;
    }
    if (!isValidPlayerMove(cardNumber)) {
        // One blink at a time: a new illegal click starts it over.
        if (blink_) stopRoutine(blink_);
        blink_ = startRoutine(presenter_.refuse(illegalMoveReason(cardNumber), [this] { return whoseTurn == 2; }));
        return;
    }
    // -1 shuts out further clicks while the card flies, and evaluateTrick later reads it as the
    // person having played last.
    whoseTurn = -1;
    setVisible(sessionText, false);
    presenter_.clearRefusal();
    presenter_.hideTurn();
    markPlayableCards();

    const CardValue played = table_->slot(2, cardNumber).card;
    const rules::PlayOutcome outcome = table_->play(2, cardNumber);
    if (outcome.revealedClosed) revealClosed(2, outcome.revealedNumber);
    // Comes after the play, because BotBriefing::played reads the person's hand count and a turned
    // card from the table as it now stands.
    if (ComputerBot* b = bot()) BotBriefing::played(*b, *table_, 2, played, outcome);
    GameRecord::play(2, cardNumber, played);
    startRoutine(flyToTrick(2, cardNumber, played));
}

void GameController::onClickComputerCards(int cardNumber) {
    if (whoseTurn != 1 || !table_) return;
    // A refused card is replaced by the first legal one, so the round goes on; with no legal card
    // the call plays nothing.
    if (const rules::Refusal r = table_->checkPlay(1, cardNumber); r != rules::Refusal::None) {
        const std::vector<int> legal = table_->legalCards(1);
        Log::warning("GameController: the computer chose card " + std::to_string(cardNumber) +
                     ", which the rules do not allow (" + rules::describe(r) + ")" +
                     (legal.empty() ? "" : "; it plays card " + std::to_string(legal.front())));
        if (legal.empty()) return;
        cardNumber = legal.front();
    }
    presenter_.clearRefusal();
    setVisible(sessionText, false);
    const CardValue played = table_->slot(1, cardNumber).card;
    const rules::PlayOutcome outcome = table_->play(1, cardNumber);
    if (outcome.revealedClosed) revealClosed(1, outcome.revealedNumber);
    // whoseTurn stays 1 here, unlike in onClickPlayerCards, so evaluateTrick can tell that the
    // computer played last.
    playerOnePlayed = true;
    if (ComputerBot* b = bot()) BotBriefing::played(*b, *table_, 1, played, outcome);
    GameRecord::play(1, cardNumber, played);
    startRoutine(flyToTrick(1, cardNumber, played));
}

void GameController::revealClosed(int player, int cardNumber) {
    presenter_.turnClosed(player, cardNumber);
    GameRecord::reveal(player, cardNumber, table_->slot(player, cardNumber).card);
}

Routine GameController::flyToTrick(int player, int cardNumber, CardValue played) {
    // evaluateTrick starts after the landing, so no turn or score comes while the card is in the
    // air.
    co_await presenter_.flyToTrick(player, cardNumber, played);
    if (player == 1)
        playerOnePlayed = true;
    else
        playerTwoPlayed = true;
    startRoutine(evaluateTrick());
}

Routine GameController::evaluateTrick() {
    // Runs after each card. With one card in the trick it hands the turn to the other side; the
    // code further down is reached with both.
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
    // The person's card leaves play before the next myTurn, or the bot would still take it for one
    // the person holds.
    if (ComputerBot* b = bot()) BotBriefing::trickOver(*b, trick);
    presenter_.hideTurn();

    // whoseTurn -1: the person played last; otherwise the computer did, and
    // its card is on show a while before the trick is taken. The trick's own
    // show runs beside the pause, which stays the game's.
    const float shown = GamePreferences::paced(kTimings.trickShown);
    if (whoseTurn != -1) co_await Wait(shown);
    // The score and its sound come as the show starts; the next turn waits until the trick is
    // hidden.
    updateScore(winner);
    startRoutine(presenter_.showTrickWon(*table_, shown));
    co_await Wait(shown);
    presenter_.hideTrick();

    if (isTerminal()) {
        startRoutine(endGame());
        co_return;
    }
    // Cleared before setTurn, which passes playerTwoPlayed on: left true, it would make the bot
    // follow a trick that is over. The winner leads the next one.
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
    // Gives sound 0 when the person (2) wins and sound 1 when the computer (1) does.
    PlaySound(winner % 2);
    showScore();
    if (table_) GameRecord::trick(winner, table_->tricksWon(1), table_->tricksWon(2));
}

int GameController::chooseWinner() {
    // The table's own result is preferred; without a table the running scores are judged. Both
    // scores are then overwritten with the result.
    const rules::RoundResult result =
        table_ ? table_->result() : rules::roundResult(playerOneScore, playerTwoScore, TrumpCaller);
    playerOneScore = result.playerOneScore;
    playerTwoScore = result.playerTwoScore;
    presenter_.showFinalScores(result);
    return result.winner;
}

Routine GameController::endGame() {
    presenter_.hideTurn();
    if (auto* hints = gameObject().getComponent<HintManager>()) hints->gameOver();
    // Must come before the score card and the record below, which take the scores that
    // chooseWinner sets.
    const int r = chooseWinner();

    // The payout with its counters and achievements in one commit.
    Engine::current().settings().transaction([&] {
        UserProfileManager::addCoins(rules::payout(r, 2, betCoins));
        Settlement::settle(Settlement::outcomeFor(r, 2), gameOverText);
    });

    DisplayCoins(0);
    presenter_.hideTrick();
    setVisible(gameOverText, true);
    // Coins() is read after the payout above, so the text is made from the new balance.
    const std::string coins = TableTexts::roundCoins(r, 2, betCoins, UserProfileManager::Coins());
    const std::string words =
        table_ ? ResultShow::drawWords(r, carriedScore_, 2, table_->tricksWon(2), "the computer") : std::string();
    setText(gameOverCoinsText, words.empty() ? coins : words + "\n" + coins);
    setVisible(gameOverCoinsText, true);
    ResultShow::celebrate(*this, r, 2, gameOverText);
    const ComputerBot* b = bot();
    // initGame reads its carry from the score card's player one scores, so the final score must be
    // added before the scene changes.
    ScoreCardManager::AddScore(playerOneScore,
                               ComputerLevel::scoreCardName(b ? b->level : ComputerLevel::Normal));
    GameRecord::end(r, playerOneScore, playerTwoScore, UserProfileManager::Coins());

    co_await Wait(GamePreferences::paced(kTimings.endShown));
    Engine::current().loadScene("Scorecard");
}

// ---- trump -------------------------------------------------------------------

void GameController::checkSelectedTrump() {
    TrumpSelectionManager* tsm = trumpSelectionManager();
    // Three cases: the automatic choice has already been made, a suit was named, or 0 asks for the
    // automatic choice, which is started here.
    if (isAutoTrumpSelect) {
        startRoutine(showOpenCards(false));
        if (tsm) tsm->showTrumpSuite(TrumpSuite);
    } else if (TrumpSuite != 0) {
        // The table has to accept the suit before it is recorded or shown.
        if (!chooseTableTrump(TrumpSuite)) return;
        GameRecord::trump(TrumpSuite, false, {});
        if (tsm) tsm->showTrumpSuite(TrumpSuite);
        startRoutine(showOpenCards(true));
    } else {
        if (!chooseTableTrump(0)) return;
        if (tsm) tsm->changeSuiteSymbols(false);
        // The request to choose is answered: it must not stay under the
        // automatic choice's picture.
        setVisible(gameOverText, false);
        presenter_.showAutomaticPicture();
        isAutoTrumpSelect = true;
        startRoutine(automaticTrumpSelector());
    }
}

Routine GameController::automaticTrumpSelector() {
    // Two of the first four open cards; the fifth is never shown.
    const auto [c1, c2] = AutomaticTrump::drawTwo();
    // Checked before the first wait, since the code below reads table_ and uses TrumpCaller as a
    // player number.
    if (!table_ || !isCaller(TrumpCaller)) {
        Log::error("GameController: no trump caller for the automatic trump choice");
        co_return;
    }
    co_await presenter_.showAutomaticChoice(TrumpCaller, c1, c2);

    auto open = [&](int place) { return table_->slot(TrumpCaller, rules::cardNumber(rules::TableRow::Open, place)).card; };
    const CardValue first = open(c1);
    const CardValue second = open(c2);
    TrumpSuite = AutomaticTrump::suitOf(first, second);
    // The table must know the trump before showOpenCards ends in beginPlay, which moves the table
    // on only when its trump is not 0.
    table_->settleAutomaticTrump(TrumpSuite);
    GameRecord::trump(TrumpSuite, true, {first, second});

    if (TrumpSelectionManager* tsm = trumpSelectionManager()) tsm->showTrumpSuite(TrumpSuite);
    // The two cards and the trump they made stay on show while the other
    // player's open row flies in; the caller's other three then turn in place.
    co_await presenter_.flyOpenRow(3 - TrumpCaller);
    co_await Wait(GamePreferences::paced(kTimings.automaticSettled));
    startRoutine(showOpenCards(false));
}

// ---- what one seat may know ----------------------------------------------------

bool GameController::chooseTableTrump(int suite) {
    // Without a table the answer is WrongPhase, so table_ is known to exist where chooseTrump is
    // called below.
    const rules::Refusal r = table_ ? table_->checkTrump(TrumpCaller, suite) : rules::Refusal::WrongPhase;
    if (r != rules::Refusal::None) {
        Log::warning("GameController: trump " + std::to_string(suite) + " refused: " + rules::describe(r));
        return false;
    }
    table_->chooseTrump(TrumpCaller, suite);
    return true;
}

void GameController::resumeFrom(const rules::TableState& table) {
    // The table goes in first, and the controller's own fields are then derived from it.
    table_ = table;
    TrumpCaller = table.trumpCaller();
    TrumpSuite = table.trumpSuite();
    carriedScore_ = table.carriedScore();
    // A carry of 4 with 2 and 1 tricks won gives 6 and -3, the same as updateScore would have
    // counted.
    playerOneScore = carriedScore_ + table.tricksWon(1);
    playerTwoScore = -carriedScore_ + table.tricksWon(2);
    // When no card is due to be led, the leader's card already lies in the trick, so just that
    // side's flag is set.
    playerOnePlayed = !table.leading() && table.leader() == 1;
    playerTwoPlayed = !table.leading() && table.leader() == 2;
    presenter_.showTable(table);
    // Comes last, because setTurn can make the bot play at once and relies on the flags above.
    if (table.phase() == rules::TablePhase::Play) setTurn(table.whoseTurn());
}

ai::InformationSet GameController::informationSet(int seat) const {
    // Without a table there is just the trump caller and suit to tell.
    if (!table_) return ai::InformationSet(seat, TrumpCaller, TrumpSuite);
    return ai::informationSetOf(*table_, seat);
}

std::optional<ai::InformationSet> GameController::seatView() const {
    // With nothing returned here, a Hard bot falls back to Normal's choices.
    if (!table_) return std::nullopt;
    return informationSet(1);
}

}  // namespace vantor
