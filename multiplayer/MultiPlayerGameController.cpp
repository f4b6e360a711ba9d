/*
 * Runs one machine's side of a two-device card table, on the host and on the joining machine
 * alike. The CallRpc methods send through MatchCalls, and the Rpc methods act on what arrives. The
 * host leaves dealing, judging and settling to host_, while the joining machine tests the host's
 * messages against copy_ and drops those that do not fit. Both show the result through presenter_
 * and book coins in ledger_. A game runs from RpcReSetGame through the start, the deal, the trump
 * choice, the open cards and the tricks to RpcGameOver. The bet and TrumpCaller must be set before
 * the start, which reads both.
 */
#include "multiplayer/MultiPlayerGameController.h"

#include "cards/Card.h"
#include "multiplayer/CardListScript.h"
#include "cards/CardModel.h"
#include "cards/Dealer.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "match/CardFlight.h"
#include "match/GameRecord.h"
#include "match/ResultShow.h"
#include "match/Settlement.h"
#include "match/TableTexts.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPSelectTrumpCaller.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MatchCalls.h"
#include "multiplayer/TableSnapshot.h"
#include "net/NetRegistry.h"
#include "net/Session.h"
#include "profile/AchievementInterface.h"
#include "profile/NotificationManager.h"
#include "profile/UserDP.h"
#include "profile/UserProfileManager.h"
#include "services/AdManager.h"
#include "services/VibrationManager.h"

#include <cmath>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace vantor {

Ptr<MultiPlayerGameController> MultiPlayerGameController::instance;
std::int32_t MultiPlayerGameController::TrumpCaller = -1;
bool MultiPlayerGameController::isFistGamePlay = true;
std::int32_t MultiPlayerGameController::betCoins = 500;

namespace {

using Self = MultiPlayerGameController;
// The two-device table's timings at the Normal speed: the host sends a card
// of the deal every waitTime, so each flight overlaps the next a little.
constexpr TableTimings kTimings{0.12f, 0.25f, 1.0f, 0.25f, 1.5f, 0.9f, 5.0f, 0.3f};

// These are the same values as in the definitions above, so a change to a starting value has to be
// made in both places.
const bool g_resetRegistered = StaticRegistry::add([] {
    MultiPlayerGameController::instance = nullptr;
    MultiPlayerGameController::TrumpCaller = -1;
    MultiPlayerGameController::isFistGamePlay = true;
    MultiPlayerGameController::setBetCoins(500);
});

// A label may be missing from the scene. These two helpers then do nothing, which spares the
// callers a null test.
void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void setVisible(const Ptr<Text>& text, bool visible) {
    if (text) text->setVisible(visible);
}

}  // namespace

// ---- the call table ------------------------------------------------------------

void MultiPlayerGameController::registerNetworkClass() {
    (void)g_resetRegistered;
    MatchCalls::registerAll();
}

// The senders hold no game logic: they pass their arguments to the MatchCalls entry, and the Rpc
// method of the same name further down holds what happens on arrival.
void Self::CallRpcSetBet(std::int32_t bet) { MatchCalls::SetBet::call(*this, bet); }
void Self::CallRpcReSetGame() { MatchCalls::ReSetGame::call(*this); }
void Self::CallRpcSetTrumpCaller(std::int32_t i) { MatchCalls::SetTrumpCaller::call(*this, i); }
void Self::CallRpcStartTheGame() { MatchCalls::StartTheGame::call(*this); }
void Self::CallRpcAssignCard(CardValue cardValue, std::int32_t pid, std::int32_t i, std::int32_t hand) {
    MatchCalls::AssignCard::call(*this, cardValue, pid, i, hand);
}
void Self::CallRpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i) {
    MatchCalls::AssignHandOpenCard::call(*this, cardValue, pid, i);
}
void Self::CallRpcshowOpenCards(bool wait) { MatchCalls::ShowOpenCards::call(*this, wait); }
void Self::CallRpcShowCardForTrumSelection(std::int32_t i, bool faceUp) {
    MatchCalls::ShowCardForTrumSelection::call(*this, i, faceUp);
}
void Self::CallRpcAnimateMovePlayer(std::int32_t i, std::int32_t pid) { MatchCalls::AnimateMovePlayer::call(*this, i, pid); }
void Self::CallRpcsetTurn(std::int32_t t) { MatchCalls::SetTurn::call(*this, t); }
void Self::CallRpchideTableCard() { MatchCalls::HideTableCard::call(*this); }
void Self::CallRpcUpdateScore(std::int32_t winner) { MatchCalls::UpdateScore::call(*this, winner); }
void Self::CallRpcShowScore() { MatchCalls::ShowScore::call(*this); }
void Self::CallRpcGameOver(std::int32_t i) { MatchCalls::GameOver::call(*this, i); }
void Self::CallRpcForfeit(std::int32_t pid) { MatchCalls::Forfeit::call(*this, pid); }
void Self::CallRpcResumeState(const std::string& state) { MatchCalls::ResumeState::call(*this, state); }

// ---- synchronised variables ------------------------------------------------------

bool Self::OnSerialize(NetWriter& w, bool initialState) const {
    // The first state is written with the four low bits set, whatever has changed. Later ones pass
    // the dirty bits, so the mask then follows what was set since.
    return MatchCalls::writeVariables(*this, w, initialState ? 0xFu : syncVarDirtyBits(), initialState);
}

void Self::OnDeserialize(NetReader& r, bool initialState) { MatchCalls::readVariables(*this, r, initialState); }

// ---- helpers -----------------------------------------------------------------------

bool Self::refusedFromHost(const HostMessageChecks::Verdict& verdict, const char* call) {
    // An empty verdict means allowed. True therefore tells the handler to return before it changes
    // anything, and the reason has already been logged.
    if (!verdict) return false;
    Log::warning(std::string("MultiPlayerGameController: ") + call + " from the host ignored: " + *verdict);
    return true;
}

MPTrumpSelectionManager* Self::trumpManager() const {
    return gameObject().getComponent<MPTrumpSelectionManager>();
}

// Refs are kept instead of plain pointers, so that a destroyed player object reads as lost in
// update rather than being followed after it is gone.
void Self::setPlayers(MatchSeat* one, MatchSeat* two) {
    one_ = MatchSeat::Ref(one);
    two_ = MatchSeat::Ref(two);
}

// The joining machine answers from its checked copy, the host from its referee. The inGame test is
// needed because the referee's table() throws before the first deal; callers must expect null.
const rules::TableState* Self::table() const {
    if (joining()) return copy_.table();
    return host_.inGame() ? &host_.table() : nullptr;
}

// Turns a player number into this machine's view: 1 for its own player, 2 for the opponent. On the
// joining machine, where myPosition is 2, view(2) gives 1 and view(1) gives 2. Any other number
// gives 0.
int Self::view(int pid) const {
    if (pid != 1 && pid != 2) return 0;
    return pid == myPosition ? 1 : 2;
}

void Self::PlaySound(int index) { CardFlight::playSound(index, "GameController"); }

void Self::Vibrate(long sec) { VibrationManager::vibrate(static_cast<int>(sec)); }

// ---- lifecycle ---------------------------------------------------------------------

void Self::awake() {
    instance = this;
    UserProfileManager::loadProfile();
    // Until a match is set up the lobby has the screen: the overlay comes
    // with the session (here, or in RpcSetup when the session starts later).
    if (HUD) HUD->setActive(isServer() || isClient());
    labels_.own = PlayerOneName;
    labels_.opponent = PlayerTwoName;
    showOnPresenter();
    presenter_.hideTrick();
    presenter_.showDeck(false);
    if (PlayerOneImage && UserDP::instance)
        PlayerOneImage->sprite = UserDP::instance->getSprite(
            Engine::current().settings().readInt("DP", 0, std::numeric_limits<std::int32_t>::max(), 0));
    // A clock set before this point is kept. The steady clock does not jump when the system time
    // is changed, and the wait for the other machine and the spacing of nudges both measure
    // differences on it.
    if (!clock) clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

void Self::update() {
    if (waitingForPeer_) {
        if ((clock ? clock() : 0.0) >= peerDeadline_) {
            // Cleared before the callback runs, so the deadline is acted on once even if this
            // object lives on for further frames.
            waitingForPeer_ = false;
            Log::warning("MultiPlayerGameController: the other machine did not come back in time; the match ends");
            if (onPeerGaveUp)
                onPeerGaveUp();
            else
                connectionLost();
            return;
        }
        // Repeated on each frame of the wait, because the text holds a countdown.
        showPeerWait();
    }
    showTrumpWait();
    exit_.update();
    // A player object destroyed during the match (a host may destroy any of
    // its objects) ends it as a lost connection would.
    if (!one_.lost() && !two_.lost()) return;
    Log::warning("MultiPlayerGameController: a player object of the match is gone; the match ends");
    // An empty Ref does not count as lost, so clearing both here keeps the next frame from
    // reporting the same loss again. It has to happen before the callback.
    one_ = {};
    two_ = {};
    if (onPlayerGone)
        onPlayerGone();
    else
        connectionLost();
}

void Self::start() {
    if (!Sample) return;
    if (auto* image = Sample->getComponent<Image>(); image && CardModel::instance)
        image->sprite = CardModel::instance->getCardBack();
}

void Self::onDestroy() {
    // Another table may have put itself into instance in its own awake. Only the object still
    // named there may clear it.
    if (instance.get() == this) instance = nullptr;
    if (AdManager::instance) AdManager::instance->ShowInterstialAd();
}

// ---- set-up ------------------------------------------------------------------------

void Self::RpcSetBet(std::int32_t bet) {
    // The pattern used by many handlers below: the host has no copy to compare with and tests the
    // value alone, while the joining machine asks its copy, which also knows what came before.
    if (refusedFromHost(!joining() ? HostMessageChecks::bet(bet) : copy_.setBet(bet), "RpcSetBet")) return;
    setBetCoins(bet);
}

void Self::RpcSetTrumpCaller(std::int32_t i) {
    if (refusedFromHost(!joining() ? HostMessageChecks::player(i) : copy_.setTrumpCaller(i), "RpcSetTrumpCaller"))
        return;
    TrumpCaller = i;
}

void Self::GetPlayers() {
    // The flag is static and outlives one game, so positions and names go out for the first game
    // and not again. The pictures further down are set up on each call.
    if (isFistGamePlay) {
        Log::info("Getting Players");
        isFistGamePlay = false;
        MatchSeat* one = seat(1);
        MatchSeat* two = seat(2);
        if (isServer() && one && two) {
            one->CallTargetSetPosition(one->netCon());
            two->CallTargetSetPosition(two->netCon());
            one->CallTargetSetName(one->netCon());
            two->CallTargetSetName(two->netCon());
        }
    }
    startRoutine(SetupPlayerProfiles());
}

Routine Self::SetupPlayerProfiles() {
    co_await Wait(1.5f);
    // The position comes by a remote call. Without it this machine cannot tell which seat is the
    // opponent's, so the picture is left as it is.
    if (myPosition != 1 && myPosition != 2) co_return;
    MatchSeat* other = opponentSeat();
    // A negative picture number is shown as picture 0.
    if (other && PlayerTwoImage && UserDP::instance)
        PlayerTwoImage->sprite = UserDP::instance->getSprite(std::max(0, other->playerImage()));
}

void Self::DisplayCoins(int varbetCoins) {
    TableTexts::displayCoins(myCoin, betCoin, varbetCoins);
    for (const Ptr<Text>& caption : coinCaptions) setVisible(caption, true);
}

bool Self::CollectCoins(int bet) { return TableTexts::collectCoins(bet, myCoin, betCoin); }

void Self::SpawnNewCards() {
    if (!CardListTemplate) {
        Log::error("MultiPlayerGameController: no card list template");
        return;
    }
    auto list = CardListTemplate();
    // DestroyAllCards finds the list by this exact name, so the two strings must stay the same.
    list->setName("Card List(Clone)");
    auto* script = list->getComponent<CardListScript>();
    if (!script) {
        Log::error("MultiPlayerGameController: the card list has no CardListScript");
        return;
    }
    playerOneHand = script->playerOneHand;
    playerTwoHand = script->playerTwoHand;
    playerOneHandOpen = script->playerOneHandOpen;
    playerTwoHandOpen = script->playerTwoHandOpen;
    playerOneHandClosed = script->playerOneHandClosed;
    playerTwoHandClosed = script->playerTwoHandClosed;
    // The presenter holds its own copies of the rows. They still point at the previous cards until
    // this is called, so it must follow any change of the rows or of myPosition.
    showOnPresenter();
    GameObject* parent = CardLisSpawnPoint ? CardLisSpawnPoint.get() : &gameObject();
    list->transform().localPosition = Vector3(0, 0, 0);
    list->transform().localScale = Vector3(1, 1, 1);
    // Taken before the move on the next line, after which list no longer holds the object.
    cardList_ = list.get();
    parent->addChild(std::move(list));
}

void Self::showOnPresenter() {
    // This machine's player at the bottom, whichever number it has; the
    // opponent's hand face down at the top. The trick slots go by player
    // number (HandOne is player one's), as both machines' layouts have it.
    TablePresenter::Objects& o = presenter_.objects;
    o.bottomPlayer = myPosition == 1 ? 1 : 2;
    // playerOneHand and its fellows name places on the screen, not player numbers: the bottom rows
    // belong to bottomPlayer. On the joining machine they hold player two's cards.
    o.bottom = {playerOneHand, playerOneHandClosed, playerOneHandOpen};
    o.top = {playerTwoHand, playerTwoHandClosed, playerTwoHandOpen};
    o.bottomTrick = o.bottomPlayer == 1 ? handOne : handTwo;
    o.topTrick = o.bottomPlayer == 1 ? handTwo : handOne;
    o.bottomTricksText = playerOneScoreText;
    o.topTricksText = playerTwoScoreText;
    o.topHandHidden = true;
    presenter_.takeMiddleOf(*this);
    presenter_.timings = kTimings;
}

void Self::DestroyAllCards() {
    if (GameObject* list = Engine::current().find("Card List(Clone)")) Engine::current().destroy(list);
    cardList_ = nullptr;
}

void Self::hideAllCards() { presenter_.hideAll(); }

void Self::RpcStartTheGame() {
    if (joining() && refusedFromHost(copy_.startGame(), "RpcStartTheGame")) return;
    // The bet of this game is the one set before it started.
    const int bet = joining() ? copy_.betTaken() : betCoins;
    if (onGameStarting) onGameStarting();
    if (scoreBoard) scoreBoard->setActive(false);
    presenter_.showDeck(false);
    DisplayCoins(0);
    // Read before CollectCoins takes the bet, because the game record wants the balance the player
    // came with.
    const int coinsBefore = UserProfileManager::Coins();
    // If the bet cannot be taken, nothing is entered in the ledger and no cards are laid out. A
    // later lost connection then finds no bet of this game to give back.
    if (!CollectCoins(bet)) return;
    ledger_.betTaken(bet, TrumpCaller, myPosition);
    // gamesOver_ is raised in RpcGameOver, so 0 here means the first game, for which the host uses
    // the coins the joining player gave at the set-up.
    if (isServer()) host_.joinerBetTaken(bet, gamesOver_ == 0);
    autoRevealed_.clear();
    // Together with paidOut_ this is the state recordEnd waits in: no winner known and no payout
    // received.
    gameWinner_ = -1;
    paidOut_ = false;
    GameRecord::start(view(TrumpCaller), bet, coinsBefore, 0);
    // The order matters: the new card objects must exist before they can be hidden, and they must
    // be hidden before initGame lets the deal begin.
    SpawnNewCards();
    hideAllCards();
    initGame();
}

void Self::RpcReSetGame() {
    if (joining() && refusedFromHost(copy_.resetGame(), "RpcReSetGame")) return;
    // Running animations work on the card objects, so they are stopped before the cards are
    // destroyed.
    stopAllRoutines();
    DestroyAllCards();
    TrumpSuite = 0;
    // -1 means that it is nobody's turn. It equals neither position, so taps on cards are ignored
    // until a turn is given.
    NetworkwhoseTurn(-1);
    playerOneScore = playerTwoScore = 0;
    if (isServer()) CallRpcShowScore();
    NetworkisFirstPlayer(true);
    NetworkplayerTwoPlayed(false);
    NetworkplayerOnePlayed(false);
    isAutoTrumpSelect = false;
    if (Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr) d->Reset();
    if (MPTrumpSelectionManager* tsm = trumpManager()) tsm->Reset();
    // The host sends the start last, when the scores, the trump and the played flags of the
    // previous game have been cleared here.
    if (isServer()) CallRpcStartTheGame();
}

void Self::showWhoseTurn(bool shown) {
    if (shown)
        setVisible(whoseTurnText, true);
    else
        presenter_.hideTurn();
    setVisible(whoseTurnCaption, shown);
}

void Self::initGame() {
    AchievementInterface::Increment(1);
    setVisible(gameOverText, false);
    presenter_.clearRefusal();
    showWhoseTurn(false);
    presenter_.hideTrick();
    presenter_.showDeck(true);
    // The joining machine stops here with an empty table. Its cards come one by one through
    // RpcAssignCard and RpcAssignHandOpenCard.
    if (isServer()) {
        CallRpcShowScore();
        startRoutine(dealCardsInit());
    }
}

// ---- the deal (host) -------------------------------------------------------------

Routine Self::dealCardsInit() {
    if (!isServer()) {
        Log::warning("dealCardsInit called on client");
        return {};
    }
    return host_.deal();
}

void Self::RpcAssignCard(CardValue cardValue, std::int32_t pid, std::int32_t i, std::int32_t hand) {
    if (refusedFromHost(HostMessageChecks::card(cardValue), "RpcAssignCard") ||
        refusedFromHost(HostMessageChecks::player(pid), "RpcAssignCard") ||
        refusedFromHost(HostMessageChecks::slot(i), "RpcAssignCard") ||
        refusedFromHost(HostMessageChecks::hand(hand), "RpcAssignCard"))
        return;
    // Asked after the plain range checks, so the copy is given only a possible card, player, place
    // and row. It then decides whether this card fits the deal so far.
    if (joining() && refusedFromHost(copy_.deal(pid, hand, i, cardValue), "RpcAssignCard")) return;
    // Row 1 is the hand and the other accepted value is the closed row. Open cards have their own
    // call.
    startRoutine(hand == 1 ? AssignHandCard(cardValue, pid, i) : AssignHandClosedCard(cardValue, pid, i));
}

Routine Self::AssignHandCard(CardValue cardValue, int pid, int i) {
    return dealToSlot(cardValue, pid, rules::TableRow::Hand, i);
}

Routine Self::AssignHandClosedCard(CardValue cardValue, int pid, int i) {
    return dealToSlot(cardValue, pid, rules::TableRow::Closed, i);
}

void Self::RpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i) {
    if (refusedFromHost(HostMessageChecks::card(cardValue), "RpcAssignHandOpenCard") ||
        refusedFromHost(HostMessageChecks::player(pid), "RpcAssignHandOpenCard") ||
        refusedFromHost(HostMessageChecks::slot(i), "RpcAssignHandOpenCard"))
        return;
    // The open row has no number in the message itself. The copy knows it as row 3, next to the 1
    // and 2 of RpcAssignCard.
    if (joining() && refusedFromHost(copy_.deal(pid, 3, i, cardValue), "RpcAssignHandOpenCard")) return;
    // An open card only takes its value: it lies hidden until the trump is known.
    startRoutine(dealToSlot(cardValue, pid, rules::TableRow::Open, i));
}

Routine Self::dealToSlot(CardValue cardValue, int pid, rules::TableRow row, int place) {
    // Row and place together give the card number used everywhere else: place 2 is card 3 in the
    // hand, card 8 in the closed row and card 13 in the open row.
    const int n = rules::cardNumber(row, place);
    MatchSeat* s = seat(pid);
    GameObject* slot = presenter_.slot(pid, n);
    if (!s || !slot) co_return;
    // The player object keeps its own card objects too (the lobby and the
    // tools find them there).
    MatchSeat::Row& seatRow = row == rules::TableRow::Hand ? s->Hand : row == rules::TableRow::Closed ? s->HandClosed : s->HandOpen;
    seatRow[static_cast<std::size_t>(place)] = Ptr<GameObject>(slot);
    // Written before the flight is awaited, so the record has the card even if the animation is
    // stopped halfway.
    GameRecord::deal(view(pid), rules::rowName(row), place, cardValue);
    co_await presenter_.dealCard(pid, n, cardValue);
}

// ---- the trump (host) --------------------------------------------------------------

void Self::checkSelectedTrump() {
    if (!isServer()) {
        Log::warning("checkSelectedTrump called on client");
        return;
    }
    host_.trumpChosen();
}

Routine Self::automaticTrumpSelector() { return host_.automaticTrump(); }

void Self::RpcShowCardForTrumSelection(std::int32_t i, bool faceUp) {
    // TrumpCaller is checked as well as the place, because the open card is looked up in that
    // player's row.
    if (refusedFromHost(HostMessageChecks::slot(i), "RpcShowCardForTrumSelection") ||
        refusedFromHost(HostMessageChecks::player(TrumpCaller), "RpcShowCardForTrumSelection"))
        return;
    if (joining() && refusedFromHost(copy_.showForAutomaticTrump(i, faceUp), "RpcShowCardForTrumSelection"))
        return;
    // The host sends the five places at once; the row is shown as the table
    // against the computer shows it, once the last place has come.
    if (i == 0) autoShown_.clear();
    // The places that turn face up are kept in the order they come. If places 1 and 3 do,
    // autoShown_ ends as 1, 3 and they become the first and second card of the show.
    if (faceUp) {
        autoShown_.push_back(i);
        // The values are kept apart from the places because recordTrump needs them later. A list
        // that is not empty also tells it that the choice was automatic.
        if (Card* card = presenter_.card(TrumpCaller, rules::cardNumber(rules::TableRow::Open, i)))
            autoRevealed_.push_back(card->cardValue);
    }
    // Place 4 is taken as the end of the row, so the host must send the places in rising order
    // with 0 first.
    if (i == 4) {
        presenter_.showAutomaticPicture();
        startRoutine(showAutomaticChoice());
    }
}

Routine Self::showAutomaticChoice() {
    // dealOpenCards waits for this flag to fall. Without it the open rows could start turning
    // while the two cards are still on show.
    showingAutomatic_ = true;
    // With fewer than two cards face up, the missing ones are passed as -1.
    const int first = autoShown_.size() > 0 ? autoShown_[0] : -1;
    const int second = autoShown_.size() > 1 ? autoShown_[1] : -1;
    co_await presenter_.showAutomaticChoice(TrumpCaller, first, second);
    showingAutomatic_ = false;
}

void Self::RpcshowOpenCards(bool wait) {
    if (joining() && refusedFromHost(copy_.beginPlay(), "RpcshowOpenCards")) return;
    startRoutine(dealOpenCards(wait));
}

Routine Self::dealOpenCards(bool wait) {
    // The automatic choice's two cards are on show first.
    co_await WaitUntil([this] { return !showingAutomatic_; });
    // Without a table there is nothing to turn, but control still passes to BeginPlay.
    if (const rules::TableState* t = table()) co_await presenter_.turnOpenRows(*t, wait);
    BeginPlay();
}

void Self::BeginPlay() {
    showWhoseTurn(true);
    if (isServer()) {
        host_.beginPlay();
    } else {
        // The turn here is only ever the host's word, checked against the
        // copy (RpcsetTurn, or a card that passes it): the host may have
        // begun, and even played, while the open cards were still turning
        // here, or may not have begun yet.
        markPlayableCards();
    }
}

// ---- trick play -------------------------------------------------------------------

void Self::RpcsetTurn(std::int32_t t) {
    if (refusedFromHost(!joining() ? HostMessageChecks::turn(t) : copy_.turn(t), "RpcsetTurn")) return;
    // The host's value goes out as a synchronised variable. The joining machine just keeps what it
    // was told.
    if (isServer())
        NetworkwhoseTurn(t);
    else
        whoseTurn = t;
    markPlayableCards();
    // A turn that belongs to nobody stops here: the marks on the cards are already updated, and
    // there is no name to show and nobody to alert.
    if (t != 1 && t != 2) return;
    if (t == myPosition) Vibrate(100);
    if (MatchSeat* s = seat(t)) presenter_.showTurn(s->shownName());
    setVisible(whoseTurnCaption, true);
    // The test is read again while the label blinks, so the blinking ends by itself once whoseTurn
    // moves away from t.
    labels_.blinkTurn(t == myPosition, [this, t] { return whoseTurn == t; });
}

bool Self::isValidPlayerMove(int n) const {
    const rules::TableState* t = table();
    return t && (myPosition == 1 || myPosition == 2) && t->mayPlay(myPosition, n);
}

std::string Self::illegalMoveReason(int n) const {
    const rules::TableState* t = table();
    if (!t || (myPosition != 1 && myPosition != 2)) return {};
    return TableTexts::refusalReason(*t, myPosition, n);
}

void Self::markPlayableCards() {
    const rules::TableState* t = table();
    if (!t) return;
    // The marks follow whoseTurn only when this method runs, so callers set the turn first. The
    // second argument is true when this machine's own player is to play.
    presenter_.markPlayable(*t, whoseTurn == myPosition && (myPosition == 1 || myPosition == 2));
}

// Turns a tap into a play. A tap at the wrong moment is dropped without a word, and a refusal is
// shown only when it is the player's turn but the card may not be played. The host plays straight
// into its referee, while the joining machine sends commands and leaves its copy untouched until
// the host's answer comes.
void Self::OnPlayerClickCard(int cardNumber) {
    if (frozen()) return;
    if (whoseTurn != myPosition || (myPosition != 1 && myPosition != 2)) return;
    // Both cards of the last trick are still on the table.
    if (host_.trickOnTable()) return;
    if (!rules::isCardNumber(cardNumber)) return;
    MatchSeat* me = localSeat();
    const rules::TableState* t = table();
    if (!me || !t) return;
    if (!isValidPlayerMove(cardNumber)) {
        showRefusal(cardNumber);
        return;
    }
    presenter_.clearRefusal();
    stopBlink = false;
    if (isServer()) {
        host_.playOwn(cardNumber);
    } else {
        // What the commands need is read from the table first, before the turn is given up and
        // anything is sent.
        const bool leads = t->leading();
        const CardValue value = t->slot(myPosition, cardNumber).card;
        const int under = t->uncovers(myPosition, cardNumber);
        // Nobody's turn here until the host has taken the move: a second tap
        // is not sent.
        whoseTurn = -1;
        markPlayableCards();
        // The referee accepts the parts in this order only. Leading with open card 13, which
        // uncovers closed card 8, sends turn 1, view 2, the value, then card number 13 of player
        // 2. A hand card that follows sends just the last two.
        if (leads) me->CallCmdSetTurn(1);
        if (under) me->CallCmdViewCard(rules::placeInRow(under));
        me->CallCmdThrowCard(value);
        me->CallCmdAnimateMovePlayer(cardNumber, 2);
    }
}

void Self::showRefusal(int cardNumber) {
    // stopBlink is raised here and lowered by a legal tap or by a card that has landed in the
    // trick. The refusal routine reads it through the lambda.
    stopBlink = true;
    // Two taps on forbidden cards would otherwise leave two routines working on the same text.
    if (statusBlink_) stopRoutine(statusBlink_);
    statusBlink_ = startRoutine(presenter_.refuse(illegalMoveReason(cardNumber), [this] { return stopBlink; }));
}

void Self::onRpcThrowCard(int pid, CardValue cardValue) {
    // On the joining machine the card is shown once the whole play has come
    // and the copy takes it.
    if (joining()) {
        // The result can be ignored because nothing follows in either case: an accepted part waits
        // in the copy until applyIncomingPlay, and a refused one has been logged.
        refusedFromHost(copy_.thrownPart(pid, cardValue), "RpcThrowCard");
        return;
    }
    if (refusedFromHost(HostMessageChecks::card(cardValue), "RpcThrowCard")) return;
    if (pid != 1 && pid != 2) return;
    // When both flags are set, the trick has its two cards. animateMovePlayer tests them to decide
    // whether the trick is to be evaluated.
    if (pid == 2)
        NetworkplayerTwoPlayed(true);
    else
        NetworkplayerOnePlayed(true);
    if (isFirstPlayer) NetworkisFirstPlayer(false);
}

void Self::onRpcViewCard(int pid, int i) {
    if (joining()) {
        refusedFromHost(copy_.turnedPart(pid, i), "RpcViewCard");
        return;
    }
    if (refusedFromHost(HostMessageChecks::slot(i), "RpcViewCard")) return;
    // The message carries a place from 0 to 4, the presenter wants a card number: place 2 becomes
    // card 8.
    turnClosed(pid, rules::cardNumber(rules::TableRow::Closed, i));
}

void Self::turnClosed(int pid, int cardNumber) {
    presenter_.turnClosed(pid, cardNumber);
    // Both machines pass through here, so the card that comes into view is recorded in the same
    // way on each.
    if (const Card* card = presenter_.card(pid, cardNumber)) GameRecord::reveal(view(pid), cardNumber, card->cardValue);
}

void Self::RpcAnimateMovePlayer(std::int32_t i, std::int32_t pid) {
    if (refusedFromHost(HostMessageChecks::cardNumber(i), "RpcAnimateMovePlayer") ||
        refusedFromHost(HostMessageChecks::player(pid), "RpcAnimateMovePlayer"))
        return;
    if (joining()) {
        applyIncomingPlay(i, pid);
        return;
    }
    startRoutine(animateMovePlayer(i, pid));
}

void Self::applyIncomingPlay(int cardNumber, int pid) {
    TableCopy::PlayParts play;
    // The last part completes the play. The copy judges it together with the parts it collected
    // and fills in play; if it refuses, the table on the screen stays as it was.
    if (refusedFromHost(copy_.flownPart(pid, cardNumber, play), "RpcAnimateMovePlayer")) return;
    // The copy has it: now the table shows it, as the host's does.
    if (play.turnedSlot >= 0) turnClosed(pid, rules::cardNumber(rules::TableRow::Closed, play.turnedSlot));
    // The copy has already applied the play, so the turn is read from it and need not wait for an
    // RpcsetTurn.
    whoseTurn = copy_.whoseTurn();
    markPlayableCards();
    startRoutine(animateMovePlayer(cardNumber, pid));
}

Routine Self::animateMovePlayer(int cardNumber, int pid) {
    const Card* card = presenter_.card(pid, cardNumber);
    GameObject* slot = presenter_.slot(pid, cardNumber);
    // The cards may have been destroyed by a reset since the play was sent. Then nothing is
    // recorded and nothing flies.
    if (!card || !slot || slot->pendingDestroy()) {
        Log::warning("MultiPlayerGameController: card " + std::to_string(cardNumber) + " of player " +
                     std::to_string(pid) + " is not on this table");
        co_return;
    }
    // Copied before the flight is awaited, since the card object may change or go away while this
    // routine is suspended.
    const CardValue value = card->cardValue;
    GameRecord::play(view(pid), cardNumber, value);
    co_await presenter_.flyToTrick(pid, cardNumber, value);
    stopBlink = false;
    // Tested after the flight, so the evaluation starts with this card already in its trick slot.
    // It runs on the host, and the joining machine learns the winner through RpcUpdateScore.
    if (isServer() && playerOnePlayed && playerTwoPlayed) startRoutine(EvaluateTrick());
}

Routine Self::EvaluateTrick() {
    if (!isServer()) {
        Log::warning("EvaluateTrick called on client");
        return {};
    }
    return host_.evaluateTrick();
}

void Self::RpchideTableCard() { presenter_.hideTrick(); }

bool Self::isTerminal() const {
    const rules::TableState* t = table();
    return t && t->phase() == rules::TablePhase::Over;
}

void Self::RpcUpdateScore(std::int32_t winner) {
    if (refusedFromHost(!joining() ? HostMessageChecks::player(winner) : copy_.trickWon(winner), "RpcUpdateScore"))
        return;
    PlaySound(winner == myPosition ? 0 : 1);
    // Nobody is to play until the host names the next leader; the trick goes
    // to its winner meanwhile.
    showWhoseTurn(false);
    if (const rules::TableState* t = table()) startRoutine(presenter_.showTrickWon(*t, presenter_.timings.trickShown));
    // Each machine counts the tricks itself. RpcShowScore carries no numbers and shows these
    // counters.
    if (winner == 2)
        ++playerTwoScore;
    else
        ++playerOneScore;
    // The ledger needs each trick as it is won, because it tests the host's payout against its own
    // count.
    ledger_.trickWon(winner);
    // The counters go by player number, the record by viewpoint. At 8 to 7 for player one, the
    // joining machine records 7 as its own and 8 as the other's.
    const int mine = myPosition == 1 ? playerOneScore : playerTwoScore;
    const int theirs = myPosition == 1 ? playerTwoScore : playerOneScore;
    GameRecord::trick(view(winner), mine, theirs);
    // Sent after the counters have moved, otherwise the label would show the score before this
    // trick.
    if (isServer()) CallRpcShowScore();
}

void Self::RpcShowScore() {
    MatchSeat* me = localSeat();
    MatchSeat* other = opponentSeat();
    // The names need no position check of their own: a seat that is not known is null and its
    // label is left alone.
    if (me) setText(PlayerOneName, me->shownName());
    if (other) setText(PlayerTwoName, other->shownName());
    if (myPosition != 1 && myPosition != 2) return;
    presenter_.showTrickCounts(playerOneScore, playerTwoScore, TrumpCaller);
}

// ---- the result (host) -------------------------------------------------------------

int Self::ChooseWinner() {
    if (!isServer()) {
        Log::warning("ChooseWinner called on client");
        return 0;
    }
    return host_.chooseWinner();
}

Routine Self::endGame() {
    if (!isServer()) {
        Log::warning("endGame called on client");
        return {};
    }
    return host_.endGame();
}

void Self::RpcGameOver(std::int32_t i) {
    if (refusedFromHost(!joining() ? HostMessageChecks::winner(i) : copy_.gameOver(i), "RpcGameOver")) return;
    DisplayCoins(0);
    labels_.stopBlinking();
    // Nobody is to play any more, on the joining machine either.
    showWhoseTurn(false);
    presenter_.hideTrick();
    setVisible(gameOverText, true);
    Settlement::settle(Settlement::outcomeFor(i, myPosition), gameOverText);
    // The heading repeats the text that settle has just been given to write, so this line has to
    // come after it.
    if (gameOverText) setText(scoreBoardHeading, gameOverText->text);
    // As on the computer's table: a win swells, a draw says how it came about.
    ResultShow::celebrate(*this, i, myPosition, scoreBoardHeading);
    setText(scoreBoardWords,
            ResultShow::drawWords(i, myPosition, TrumpCaller, PlayerTwoName ? PlayerTwoName->text : ""));
    // The game is settled: from here a lost connection returns nothing.
    ledger_.settled();
    // This also ends the turn's blinking condition and makes OnPlayerClickCard ignore further
    // taps.
    whoseTurn = -1;
    gameWinner_ = i;
    // gameWinner_ is cleared again once the end is recorded. lastWinner_ stays, so the final score
    // can still be shown after that.
    lastWinner_ = i;
    ++gamesOver_;
    // Must come before recordEnd, which reads the results stored by ShowFinalScore.
    ShowFinalScore();
    recordEnd();
}

void Self::ShowFinalScore() {
    MPScoreCardManager* card = ScorecardManager ? ScorecardManager->getComponent<MPScoreCardManager>() : nullptr;
    if (card) {
        // Player one's result comes first on both machines. recordEnd swaps the two for the
        // joining player.
        lastResults_ = {card->playerOneScore, card->playerTwoScore};
        presenter_.showFinalScores({card->playerOneScore, card->playerTwoScore, lastWinner_});
    }
    if (scoreBoard) scoreBoard->setActive(true);
}

void Self::onTargetUpdateProfile(int coins, bool win) {
    // A refused payout leaves paidOut_ false, so the end of the game is not recorded on the
    // strength of it.
    if (refusedFromHost(ledger_.receivePayout(coins, win), "TargetUpdateProfile")) return;
    paidOut_ = true;
    recordEnd();
}

void Self::recordEnd() {
    // The end is written once both the result and the payout are here: a
    // win or a loss is paid before the result arrives, a draw after it.
    if (!paidOut_ || gameWinner_ < 0) return;
    const int mine = myPosition == 1 ? lastResults_[0] : lastResults_[1];
    const int theirs = myPosition == 1 ? lastResults_[1] : lastResults_[0];
    GameRecord::end(view(gameWinner_), mine, theirs, UserProfileManager::Coins());
    // With both values back in their waiting state, another call records nothing until a new
    // result and a new payout have come.
    paidOut_ = false;
    gameWinner_ = -1;
}

// True means go on. The host takes its own word, and the copy is asked on the joining machine
// alone, so it is not touched on the host. The two methods below work in the same way.
bool Self::trumpChoiceFromHost(int suite) {
    return !joining() || !refusedFromHost(copy_.chooseTrump(suite), "RpcsetTrump");
}

bool Self::trumpAnnouncedFromHost(int suite) {
    return !joining() || !refusedFromHost(copy_.announceTrump(suite), "RpcshowTrumpSuite");
}

bool Self::scoreRowFromHost(int playerOne, int playerTwo) {
    return !joining() || !refusedFromHost(copy_.scoreRow(playerOne, playerTwo), "RpcAddScore");
}

void Self::recordTrump(int suite) { GameRecord::trump(suite, !autoRevealed_.empty(), autoRevealed_); }

// While the other player chooses trump, this machine says whom it waits
// for (the chooser's own machine asks him to choose).
void Self::showTrumpWait() {
    const rules::TableState* t = table();
    MatchSeat* caller = seat(TrumpCaller);
    const bool waiting = t && t->phase() == rules::TablePhase::TrumpChoice && caller && TrumpCaller != myPosition &&
                         (myPosition == 1 || myPosition == 2);
    // This runs on each frame but acts only when the wait begins or ends. Otherwise it would keep
    // overwriting whatever else gameOverText has to say.
    if (waiting == waitingForTrump_) return;
    waitingForTrump_ = waiting;
    // Built at the end of the wait too, for comparison: the label is hidden only if it still shows
    // this sentence, and a message written there meanwhile stays.
    const std::string text = caller ? "Waiting for " + caller->shownName() + " to choose trump" : std::string();
    if (waiting) {
        setText(gameOverText, text);
        setVisible(gameOverText, true);
    } else if (gameOverText && gameOverText->text == text) {
        setVisible(gameOverText, false);
    }
}

void Self::CallRpcShortOfCoins(std::int32_t pid) { MatchCalls::ShortOfCoins::call(*this, pid); }

void Self::RpcShortOfCoins(std::int32_t pid) {
    if (refusedFromHost(HostMessageChecks::player(pid), "RpcShortOfCoins")) return;
    exit_.shortOfCoins(pid);
}

void Self::OnClickPlayAgain() {
    // The next game waits for the other machine's return.
    if (frozen()) return;
    if (scoreBoard) scoreBoard->setActive(false);
    if (exit_.endForShortfall()) return;
    NotificationManager* n = gameObject().getComponent<NotificationManager>();
    if (n && !n->HasCoin(betCoins)) return;
    // Without a notification component the balance is compared here. With a bet of 500, a player
    // with 499 coins goes back to the menu and one with exactly 500 plays on.
    if (!n && UserProfileManager::Coins() < betCoins) {
        Engine::current().loadScene("Menu");
        return;
    }
    if (!isServer()) {
        // The host starts the next game; until then the table says so.
        if (MatchSeat* host = seat(1)) {
            setText(gameOverText, "Waiting for " + host->shownName() + " to start the next game");
            setVisible(gameOverText, true);
        }
        return;
    }
    // The next game begins with the choice of the trump caller, which the host alone starts.
    if (MPSelectTrumpCaller* caller = Selector ? Selector->getComponent<MPSelectTrumpCaller>() : nullptr)
        caller->CallRpcSelectTrump();
}

// ---- vibration ---------------------------------------------------------------------

void Self::SendVibration() {
    // On the player's own turn there is nobody to hurry, so the nudge is dropped before its time
    // limit is looked at.
    if (myPosition == whoseTurn || frozen()) return;
    if (!labels_.nudgeMaySend(clock ? clock() : 0.0)) return;
    if (isServer()) {
        // The host reaches the other player directly. The joining machine has to ask through a
        // command, which the host's referee may refuse.
        if (MatchSeat* other = opponentSeat()) other->CallTargetSendVibrate(other->netCon());
    } else if (MatchSeat* two = seat(2)) {
        two->CallCmdSendVibrate();
    }
}

void Self::onTargetSendVibrate() {
    if (!labels_.nudgeShown(clock ? clock() : 0.0)) return;
    Vibrate(PlayerLabels::kNudgeVibrationMs);
    PlaySound(PlayerLabels::kNudgeSound);
}

void Self::onTargettrumpSelection() {
    presenter_.showDeck(false);
    if (MPTrumpSelectionManager* tsm = trumpManager()) tsm->changeSuiteSymbols(true);
    setText(gameOverText, "Choose the trump suit");
    setVisible(gameOverText, true);
}

void Self::onTargetSetPosition(int pid) {
    if (refusedFromHost(HostMessageChecks::player(pid), "TargetSetPosition")) return;
    // The joining machine's player is always player two.
    if (joining() && pid != 2) {
        refusedFromHost("position " + std::to_string(pid) + " for the joining machine's player", "TargetSetPosition");
        return;
    }
    myPosition = pid;
    // The side of the table and the trick slots depend on myPosition, so the presenter is told
    // again.
    showOnPresenter();
}

// ---- the host's referee of the joining player's commands ----------------------------

Self::Verdict Self::hostCmdSetTurn(MatchSeat& from, int i) { return host_.cmdSetTurn(from, i); }
Self::Verdict Self::hostCmdViewCard(MatchSeat& from, int i) { return host_.cmdViewCard(from, i); }
Self::Verdict Self::hostCmdThrowCard(MatchSeat& from, CardValue c) { return host_.cmdThrowCard(from, c); }
Self::Verdict Self::hostCmdAnimateMovePlayer(MatchSeat& from, int i, int pid) {
    return host_.cmdAnimateMovePlayer(from, i, pid);
}
Self::Verdict Self::hostCmdsetTrump(MatchSeat& from, int suite) { return host_.cmdSetTrump(from, suite); }
// The time is taken from the host's clock. The joining machine's own time has no part in the limit
// of one nudge a second.
Self::Verdict Self::hostCmdSendVibrate(MatchSeat& from) { return host_.cmdSendVibrate(from, clock ? clock() : 0.0); }

// The host's own choice goes through the same command as the joining player's, with player one as
// the sender, so both are held to the same rules.
Self::Verdict Self::hostOwnTrump(int suite) {
    MatchSeat* one = seat(1);
    if (!one) return std::string("no player one");
    if (frozen()) return std::string("the other machine is away, or this one leaves");
    return host_.cmdSetTrump(*one, suite);
}

// ---- leaving on purpose -------------------------------------------------------------

void Self::RpcForfeit(std::int32_t pid) {
    // The host settles its own leave as it sends it.
    if (!joining()) return;
    if (refusedFromHost(copy_.forfeit(pid), "RpcForfeit")) return;
    exit_.otherLeft(pid);
}

// ---- the other machine gone silent ------------------------------------------------------

void Self::peerSilent(double graceSeconds) {
    // A second report during the wait does not push the deadline back.
    if (waitingForPeer_) return;
    waitingForPeer_ = true;
    // Silence at 100 seconds with a grace of 30 sets the deadline to 130, which update compares
    // with the same clock.
    peerDeadline_ = (clock ? clock() : 0.0) + graceSeconds;
    Log::info("MultiPlayerGameController: the other machine is silent; waiting " +
              std::to_string(static_cast<int>(graceSeconds)) + " s for it");
    showPeerWait();
}

std::string Self::peerWaitText() const {
    if (!waitingForPeer_) return {};
    const MatchSeat* other = opponentSeat();
    const double left = std::max(0.0, peerDeadline_ - (clock ? clock() : 0.0));
    // Rounded up, so 12.2 seconds left reads as 13, and 0 appears only when the time has run out.
    return "Waiting for " + (other ? other->shownName() : std::string("the other player")) + " to come back\u2026 (" +
           std::to_string(static_cast<int>(std::ceil(left))) + ")";
}

void Self::showPeerWait() {
    setText(peerWaitLabel, peerWaitText());
    if (peerWaitPanel) peerWaitPanel->setActive(true);
}

void Self::peerBack() {
    // Called even when no wait was on show here, because exit_ keeps its own account of the link.
    exit_.linkBack();
    if (!waitingForPeer_) return;
    waitingForPeer_ = false;
    Log::info("MultiPlayerGameController: the other machine is back; the game goes on");
    if (peerWaitPanel) peerWaitPanel->setActive(false);
    // The trump wait's text is shown again if it still applies.
    waitingForTrump_ = false;
    // showTrumpWait acts on a change only. With the flag lowered just before, a wait that still
    // applies counts as a new one and its text is written again.
    showTrumpWait();
}

void Self::sendTableState() {
    // Before the first deal there is no table to write, and the referee's table() would throw.
    if (!isServer() || !host_.inGame()) return;
    // The number of finished games goes along so that the other side can compare it with its own.
    // The bet is 0 once the game has been settled.
    CallRpcResumeState(TableSnapshot::write(host_.table(), 2, gamesOver_, ledger_.bet()));
}

void Self::RpcResumeState(const std::string& state) {
    if (!joining()) return;
    // The state is compared with this machine's copy and its own count of finished games. The
    // handler redraws nothing; a mismatch is logged as a refusal.
    if (refusedFromHost(copy_.resumeState(state, gamesOver_), "RpcResumeState")) return;
    Log::info("MultiPlayerGameController: the host's table agrees with this one");
}

// ---- a lost connection ----------------------------------------------------------------

void Self::connectionLost() {
    waitingForPeer_ = false;
    exit_.endLeave();
    // Stopped first, so that no routine goes on working with the players let go below.
    stopAllRoutines();
    // The players are gone with the connection; nothing more is owed to them.
    one_ = {};
    two_ = {};
    // The ledger decides whether anything is due: the bet comes back if the game was still
    // running, and after RpcGameOver or a forfeit this returns 0 and changes nothing.
    ledger_.refundUnfinished();
}

}  // namespace vantor
