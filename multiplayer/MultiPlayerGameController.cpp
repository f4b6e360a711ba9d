#include "multiplayer/MultiPlayerGameController.h"

#include "cards/Card.h"
#include "cards/CardListScript.h"
#include "cards/CardModel.h"
#include "cards/Dealer.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "match/AutomaticTrump.h"
#include "match/CardFlight.h"
#include "match/GameRecord.h"
#include "match/GameController.h"
#include "match/Settlement.h"
#include "match/TableTexts.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPSelectTrumpCaller.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"
#include "profile/AchievementInterface.h"
#include "profile/NotificationManager.h"
#include "profile/UserDP.h"
#include "profile/UserProfileManager.h"
#include "rules/Deck.h"
#include "services/AdManager.h"
#include "services/VibrationManager.h"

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
constexpr const char* kClass = "MultiPlayerGameController";
constexpr float kPlayFlight = 0.25f;
constexpr float kDealFlight = 0.25f;

const bool g_resetRegistered = StaticRegistry::add([] {
    MultiPlayerGameController::instance = nullptr;
    MultiPlayerGameController::TrumpCaller = -1;
    MultiPlayerGameController::isFistGamePlay = true;
    MultiPlayerGameController::setBetCoins(500);
});

void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void setVisible(const Ptr<Text>& text, bool visible) {
    if (text) text->setVisible(visible);
}
void setPicture(const Ptr<GameObject>& object, bool visible) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(visible);
}
Card* cardOf(GameObject* g) { return g ? g->getComponent<Card>() : nullptr; }
bool present(const Ptr<GameObject>& g) { return g && !g->pendingDestroy(); }

}  // namespace

// ---- the call table ------------------------------------------------------------

namespace {
using SetBet = NetClientRpc<&Self::RpcSetBet, Self::kRpcRpcSetBet, "RpcSetBet", "bet">;
using ReSetGame = NetClientRpc<&Self::RpcReSetGame, Self::kRpcRpcReSetGame, "RpcReSetGame">;
using SetTrumpCaller = NetClientRpc<&Self::RpcSetTrumpCaller, Self::kRpcRpcSetTrumpCaller, "RpcSetTrumpCaller", "i">;
using StartTheGame = NetClientRpc<&Self::RpcStartTheGame, Self::kRpcRpcStartTheGame, "RpcStartTheGame">;
using AssignCard =
    NetClientRpc<&Self::RpcAssignCard, Self::kRpcRpcAssignCard, "RpcAssignCard", "cardValue", "pid", "i", "hand">;
using AssignHandOpenCard = NetClientRpc<&Self::RpcAssignHandOpenCard, Self::kRpcRpcAssignHandOpenCard,
                                        "RpcAssignHandOpenCard", "cardValue", "pid", "i">;
using ShowOpenCards = NetClientRpc<&Self::RpcshowOpenCards, Self::kRpcRpcshowOpenCards, "RpcshowOpenCards", "wait">;
using ShowCardForTrumSelection = NetClientRpc<&Self::RpcShowCardForTrumSelection, Self::kRpcRpcShowCardForTrumSelection,
                                              "RpcShowCardForTrumSelection", "i", "faceUp">;
using AnimateMovePlayer =
    NetClientRpc<&Self::RpcAnimateMovePlayer, Self::kRpcRpcAnimateMovePlayer, "RpcAnimateMovePlayer", "i", "pid">;
using SetTurn = NetClientRpc<&Self::RpcsetTurn, Self::kRpcRpcsetTurn, "RpcsetTurn", "t">;
using HideTableCard = NetClientRpc<&Self::RpchideTableCard, Self::kRpcRpchideTableCard, "RpchideTableCard">;
using UpdateScore = NetClientRpc<&Self::RpcUpdateScore, Self::kRpcRpcUpdateScore, "RpcUpdateScore", "winner">;
using ShowScore = NetClientRpc<&Self::RpcShowScore, Self::kRpcRpcShowScore, "RpcShowScore">;
using GameOver = NetClientRpc<&Self::RpcGameOver, Self::kRpcRpcGameOver, "RpcGameOver", "i">;
}  // namespace

void MultiPlayerGameController::registerNetworkClass() {
    (void)g_resetRegistered;
    SetBet::registerIn(kClass);
    ReSetGame::registerIn(kClass);
    SetTrumpCaller::registerIn(kClass);
    StartTheGame::registerIn(kClass);
    AssignCard::registerIn(kClass);
    AssignHandOpenCard::registerIn(kClass);
    ShowOpenCards::registerIn(kClass);
    ShowCardForTrumSelection::registerIn(kClass);
    AnimateMovePlayer::registerIn(kClass);
    SetTurn::registerIn(kClass);
    HideTableCard::registerIn(kClass);
    UpdateScore::registerIn(kClass);
    ShowScore::registerIn(kClass);
    GameOver::registerIn(kClass);
    NetRegistry::registerSyncVars(kClass, {NetArgType::Int, NetArgType::Bool, NetArgType::Bool, NetArgType::Bool});
    NetRegistry::registerClass(kClass, 0);
}

void Self::CallRpcSetBet(std::int32_t bet) { SetBet::call(*this, bet); }
void Self::CallRpcReSetGame() { ReSetGame::call(*this); }
void Self::CallRpcSetTrumpCaller(std::int32_t i) { SetTrumpCaller::call(*this, i); }
void Self::CallRpcStartTheGame() { StartTheGame::call(*this); }
void Self::CallRpcAssignCard(CardValue cardValue, std::int32_t pid, std::int32_t i, std::int32_t hand) {
    AssignCard::call(*this, cardValue, pid, i, hand);
}
void Self::CallRpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i) {
    AssignHandOpenCard::call(*this, cardValue, pid, i);
}
void Self::CallRpcshowOpenCards(bool wait) { ShowOpenCards::call(*this, wait); }
void Self::CallRpcShowCardForTrumSelection(std::int32_t i, bool faceUp) {
    ShowCardForTrumSelection::call(*this, i, faceUp);
}
void Self::CallRpcAnimateMovePlayer(std::int32_t i, std::int32_t pid) { AnimateMovePlayer::call(*this, i, pid); }
void Self::CallRpcsetTurn(std::int32_t t) { SetTurn::call(*this, t); }
void Self::CallRpchideTableCard() { HideTableCard::call(*this); }
void Self::CallRpcUpdateScore(std::int32_t winner) { UpdateScore::call(*this, winner); }
void Self::CallRpcShowScore() { ShowScore::call(*this); }
void Self::CallRpcGameOver(std::int32_t i) { GameOver::call(*this, i); }

// ---- synchronised variables ------------------------------------------------------

bool Self::OnSerialize(NetWriter& w, bool initialState) const {
    if (initialState) {
        w.writeInt(whoseTurn);
        w.writeBool(playerOnePlayed);
        w.writeBool(playerTwoPlayed);
        w.writeBool(isFirstPlayer);
        return true;
    }
    const std::uint32_t mask = syncVarDirtyBits();
    w.writeUInt(mask);
    if (mask & 1u) w.writeInt(whoseTurn);
    if (mask & 2u) w.writeBool(playerOnePlayed);
    if (mask & 4u) w.writeBool(playerTwoPlayed);
    if (mask & 8u) w.writeBool(isFirstPlayer);
    return mask != 0;
}

void Self::OnDeserialize(NetReader& r, bool initialState) {
    const std::uint32_t mask = initialState ? 0xFu : r.readUInt();
    if (mask & 1u) {
        const std::int32_t t = r.readInt();
        // A turn outside 1, 2 and -1 is not one this table knows. Otherwise
        // the joining machine takes its turn from its own copy of the table
        // and the host's remote calls, never from this variable, which may
        // arrive before or after them.
        refusedFromHost(HostMessageChecks::turn(t), "whoseTurn");
    }
    if (mask & 2u) playerOnePlayed = r.readBool();
    if (mask & 4u) playerTwoPlayed = r.readBool();
    if (mask & 8u) isFirstPlayer = r.readBool();
}

// ---- helpers -----------------------------------------------------------------------

bool Self::refusedFromHost(const HostMessageChecks::Verdict& verdict, const char* call) {
    if (!verdict) return false;
    Log::warning(std::string("MultiPlayerGameController: ") + call + " from the host ignored: " + *verdict);
    return true;
}

MPTrumpSelectionManager* Self::trumpManager() const {
    return gameObject().getComponent<MPTrumpSelectionManager>();
}

Self::Row& Self::rowFor(int pid, int row) {
    const bool local = pid == myPosition;
    switch (row) {
        case 1: return local ? playerOneHand : playerTwoHand;
        case 2: return local ? playerOneHandClosed : playerTwoHandClosed;
        default: return local ? playerOneHandOpen : playerTwoHandOpen;
    }
}

void Self::setPlayers(MatchSeat* one, MatchSeat* two) {
    one_ = MatchSeat::Ref(one);
    two_ = MatchSeat::Ref(two);
}

const rules::TableState* Self::table() const {
    if (joining()) return copy_.table();
    return host_.inGame() ? &host_.table() : nullptr;
}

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
    setPicture(handOne, false);
    setPicture(handTwo, false);
    setPicture(Sample, false);
    if (PlayerOneImage && UserDP::instance)
        PlayerOneImage->sprite = UserDP::instance->getSprite(
            Engine::current().settings().readInt("DP", 0, std::numeric_limits<std::int32_t>::max(), 0));
    if (!clock) clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

void Self::update() {
    // A player object destroyed during the match (a host may destroy any of
    // its objects) ends it as a lost connection would.
    if (!one_.lost() && !two_.lost()) return;
    Log::warning("MultiPlayerGameController: a player object of the match is gone; the match ends");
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
    if (instance.get() == this) instance = nullptr;
    if (AdManager::instance) AdManager::instance->ShowInterstialAd();
}

// ---- set-up ------------------------------------------------------------------------

void Self::RpcSetBet(std::int32_t bet) {
    if (refusedFromHost(!joining() ? HostMessageChecks::bet(bet) : copy_.setBet(bet), "RpcSetBet")) return;
    setBetCoins(bet);
}

void Self::RpcSetTrumpCaller(std::int32_t i) {
    if (refusedFromHost(!joining() ? HostMessageChecks::player(i) : copy_.setTrumpCaller(i), "RpcSetTrumpCaller"))
        return;
    TrumpCaller = i;
}

void Self::GetPlayers() {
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
    if (myPosition != 1 && myPosition != 2) co_return;
    MatchSeat* other = opponentSeat();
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
    GameObject* parent = CardLisSpawnPoint ? CardLisSpawnPoint.get() : &gameObject();
    list->transform().localPosition = Vector3(0, 0, 0);
    list->transform().localScale = Vector3(1, 1, 1);
    cardList_ = list.get();
    parent->addChild(std::move(list));
}

void Self::DestroyAllCards() {
    if (GameObject* list = Engine::current().find("Card List(Clone)")) Engine::current().destroy(list);
    cardList_ = nullptr;
}

void Self::hideAllCards() {
    for (Row* row : {&playerTwoHandClosed, &playerTwoHandOpen, &playerTwoHand, &playerOneHandClosed,
                     &playerOneHandOpen, &playerOneHand})
        for (const auto& slot : *row) setPicture(slot, false);
}

void Self::RpcStartTheGame() {
    if (joining() && refusedFromHost(copy_.startGame(), "RpcStartTheGame")) return;
    // The bet of this game is the one set before it started.
    const int bet = joining() ? copy_.betTaken() : betCoins;
    if (onGameStarting) onGameStarting();
    if (scoreBoard) scoreBoard->setActive(false);
    setPicture(Sample, false);
    DisplayCoins(0);
    const int coinsBefore = UserProfileManager::Coins();
    if (!CollectCoins(bet)) return;
    ledger_.betTaken(bet, TrumpCaller, myPosition);
    autoRevealed_.clear();
    incoming_ = {};
    gameWinner_ = -1;
    paidOut_ = false;
    GameRecord::start(view(TrumpCaller), bet, coinsBefore, 0);
    SpawnNewCards();
    hideAllCards();
    initGame();
}

void Self::RpcReSetGame() {
    if (joining() && refusedFromHost(copy_.resetGame(), "RpcReSetGame")) return;
    stopAllRoutines();
    DestroyAllCards();
    TrumpSuite = 0;
    NetworkwhoseTurn(-1);
    playerOneScore = playerTwoScore = 0;
    if (isServer()) CallRpcShowScore();
    NetworkisFirstPlayer(true);
    NetworkplayerTwoPlayed(false);
    NetworkplayerOnePlayed(false);
    isAutoTrumpSelect = false;
    if (Dealer* d = dealer ? dealer->getComponent<Dealer>() : nullptr) d->Reset();
    if (MPTrumpSelectionManager* tsm = trumpManager()) tsm->Reset();
    if (isServer()) CallRpcStartTheGame();
}

void Self::showWhoseTurn(bool shown) {
    setVisible(whoseTurnText, shown);
    setVisible(whoseTurnCaption, shown);
}

void Self::initGame() {
    AchievementInterface::Increment(1);
    setVisible(gameOverText, false);
    setVisible(turnStatusText, false);
    showWhoseTurn(false);
    setPicture(handOne, false);
    setPicture(handTwo, false);
    setPicture(Sample, true);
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
    if (joining() && refusedFromHost(copy_.deal(pid, hand, i, cardValue), "RpcAssignCard")) return;
    if (hand == 1)
        startRoutine(AssignHandCard(cardValue, pid, i));
    else if (hand == 2)
        startRoutine(AssignHandClosedCard(cardValue, pid, i));
}

Routine Self::AssignHandCard(CardValue cardValue, int pid, int i) {
    const auto k = static_cast<std::size_t>(i);
    Ptr<GameObject> slot = rowFor(pid, 1)[k];
    Card* card = cardOf(slot.get());
    MatchSeat* s = seat(pid);
    if (!card || !s) co_return;
    card->cardValue = cardValue;
    s->Hand[k] = slot;
    GameRecord::deal(view(pid), "hand", i, cardValue);
    card->viewCard();
    co_await dealAnimation(slot.get());
}

Routine Self::AssignHandClosedCard(CardValue cardValue, int pid, int i) {
    const auto k = static_cast<std::size_t>(i);
    Ptr<GameObject> slot = rowFor(pid, 2)[k];
    Card* card = cardOf(slot.get());
    MatchSeat* s = seat(pid);
    if (!card || !s) co_return;
    card->cardValue = cardValue;
    s->HandClosed[k] = slot;
    GameRecord::deal(view(pid), "closed", i, cardValue);
    card->viewCard();
    co_await dealAnimation(slot.get());
}

void Self::RpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i) {
    if (refusedFromHost(HostMessageChecks::card(cardValue), "RpcAssignHandOpenCard") ||
        refusedFromHost(HostMessageChecks::player(pid), "RpcAssignHandOpenCard") ||
        refusedFromHost(HostMessageChecks::slot(i), "RpcAssignHandOpenCard"))
        return;
    if (joining() && refusedFromHost(copy_.deal(pid, 3, i, cardValue), "RpcAssignHandOpenCard")) return;
    const auto k = static_cast<std::size_t>(i);
    Ptr<GameObject> slot = rowFor(pid, 3)[k];
    Card* card = cardOf(slot.get());
    MatchSeat* s = seat(pid);
    if (!card || !s) return;
    card->cardValue = cardValue;
    s->HandOpen[k] = slot;
    GameRecord::deal(view(pid), "open", i, cardValue);
}

Routine Self::dealAnimation(GameObject* g) { return CardFlight::fromDeck(g, Sample.get(), kDealFlight); }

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
    if (refusedFromHost(HostMessageChecks::slot(i), "RpcShowCardForTrumSelection") ||
        refusedFromHost(HostMessageChecks::player(TrumpCaller), "RpcShowCardForTrumSelection"))
        return;
    if (joining() && refusedFromHost(copy_.showForAutomaticTrump(i, faceUp), "RpcShowCardForTrumSelection"))
        return;
    GameObject* g = rowFor(TrumpCaller, 3)[static_cast<std::size_t>(i)].get();
    Card* card = cardOf(g);
    if (!card) return;
    card->isFaceUp = faceUp;
    card->viewCard();
    if (faceUp) autoRevealed_.push_back(card->cardValue);
    startRoutine(dealAnimation(g));
}

void Self::RpcshowOpenCards(bool wait) {
    if (joining() && refusedFromHost(copy_.beginPlay(), "RpcshowOpenCards")) return;
    setPicture(Sample, true);
    startRoutine(dealOpenCards(wait));
}

Routine Self::dealOpenCards(bool wait) {
    if (TrumpCaller != 1 && TrumpCaller != 2) co_return;
    for (int pid : {TrumpCaller, 3 - TrumpCaller}) {
        const bool fly = wait || pid != TrumpCaller;
        for (const auto& slot : rowFor(pid, 3)) {
            co_await Wait(waitTime);
            Card* card = cardOf(slot.get());
            if (!card) continue;
            card->isFaceUp = true;
            card->viewCard();
            if (fly) startRoutine(dealAnimation(slot.get()));
        }
    }
    setPicture(Sample, false);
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
    if (isServer())
        NetworkwhoseTurn(t);
    else
        whoseTurn = t;
    markPlayableCards();
    if (t != 1 && t != 2) return;
    if (t == myPosition) Vibrate(100);
    if (MatchSeat* s = seat(t)) setText(whoseTurnText, s->shownName());
    stopNameBlinks();
    nameBlink_[static_cast<std::size_t>(t)] = startRoutine(BlinkPlayerName(t));
}

void Self::stopNameBlinks() {
    for (auto& h : nameBlink_)
        if (h) {
            stopRoutine(h);
            h = {};
        }
}

Routine Self::BlinkPlayerName(int turn) {
    Ptr<Text> name = turn == myPosition ? PlayerOneName : PlayerTwoName;
    const Color colours[2] = {Color{1.0f, 0.92f, 0.016f}, Color::black()};
    int index = 1;
    while (whoseTurn == turn && name) {
        name->color = colours[index];
        co_await Wait(0.5f);
        index = 1 - index;
    }
}

Routine Self::BlinkTurnStatus() {
    return TableTexts::blinkIllegalMove(turnStatusText, [this] { return stopBlink; });
}

void Self::EnableCardClick(int i, bool state) {
    // The cards stay clickable and in full colour whoever's turn it is (a
    // click out of turn is simply not taken); only the dimming says which
    // may be played.
    (void)i;
    (void)state;
    markPlayableCards();
}

bool Self::isValidPlayerMove(int n) const {
    const rules::TableState* t = table();
    return t && (myPosition == 1 || myPosition == 2) && t->mayPlay(myPosition, n);
}

std::string Self::illegalMoveReason(int n) const {
    const rules::TableState* t = table();
    if (!t || (myPosition != 1 && myPosition != 2)) return {};
    const rules::Refusal refusal = t->checkPlay(myPosition, n);
    const int led = t->ledCard().suite;
    int faceUpOfLed = 0;
    for (int k = 1; k <= 15; ++k) {
        const rules::TableSlot& held = t->slot(myPosition, k);
        if (held.present && held.faceUp && held.card.suite == led) ++faceUpOfLed;
    }
    return TableTexts::refusalReason(refusal, led, faceUpOfLed);
}

void Self::markPlayableCards() {
    const bool myTurn = whoseTurn == myPosition && (myPosition == 1 || myPosition == 2);
    for (int n = 1; n <= 15; ++n) {
        const MatchSeat* me = localSeat();
        GameObject* slot = me ? me->getPlayerSelectedCardObject(n) : nullptr;
        if (!slot || slot->pendingDestroy()) continue;
        Image* image = slot->getComponent<Image>();
        const Card* card = cardOf(slot);
        if (!image || !card) continue;
        // A face-down card is plainly not playable; only face-up ones are dimmed.
        const bool dim = myTurn && card->isFaceUp && !isValidPlayerMove(n);
        image->color = dim ? TableTexts::kDimmedCard : Color::white();
    }
}

void Self::OnPlayerClickCard(int cardNumber) {
    if (whoseTurn != myPosition || (myPosition != 1 && myPosition != 2)) return;
    // Both cards of the last trick are still on the table.
    if (host_.trickOnTable()) return;
    if (cardNumber < 1 || cardNumber > 15) return;
    MatchSeat* me = localSeat();
    const rules::TableState* t = table();
    if (!me || !t) return;
    if (!isValidPlayerMove(cardNumber)) {
        showRefusal(cardNumber);
        return;
    }
    setVisible(turnStatusText, false);
    setVisible(illegalReasonText, false);
    stopBlink = false;
    if (isServer()) {
        host_.playOwn(cardNumber);
    } else {
        const bool leads = t->leading();
        const CardValue value = t->slot(myPosition, cardNumber).card;
        int turnedSlot = -1;
        if (cardNumber >= 11) {
            const rules::TableSlot& under = t->slot(myPosition, cardNumber - 5);
            if (under.present && !under.faceUp) turnedSlot = cardNumber - 11;
        }
        // Nobody's turn here until the host has taken the move: a second tap
        // is not sent.
        whoseTurn = -1;
        markPlayableCards();
        if (leads) me->CallCmdSetTurn(1);
        if (turnedSlot >= 0) me->CallCmdViewCard(turnedSlot);
        me->CallCmdThrowCard(value);
        me->CallCmdAnimateMovePlayer(cardNumber, 2);
    }
}

void Self::showRefusal(int cardNumber) {
    setText(turnStatusText, "Illegal Move");
    setVisible(turnStatusText, true);
    setText(illegalReasonText, illegalMoveReason(cardNumber));
    setVisible(illegalReasonText, true);
    stopBlink = true;
    if (statusBlink_) stopRoutine(statusBlink_);
    statusBlink_ = startRoutine(BlinkTurnStatus());
}

bool Self::incomingFor(int pid, const char* call) {
    if (refusedFromHost(HostMessageChecks::player(pid), call)) return false;
    if (incoming_.player != 0 && incoming_.player != pid) {
        refusedFromHost("a part of player " + std::to_string(pid) + "'s card while player " +
                            std::to_string(incoming_.player) + "'s is coming",
                        call);
        incoming_ = {};
        return false;
    }
    incoming_.player = pid;
    return true;
}

void Self::onRpcThrowCard(int pid, CardValue cardValue) {
    if (refusedFromHost(HostMessageChecks::card(cardValue), "RpcThrowCard")) return;
    if (joining()) {
        // Shown once the whole card has come and the copy takes it.
        if (!incomingFor(pid, "RpcThrowCard")) return;
        if (incoming_.card) {
            refusedFromHost(std::string("a second card before the first one's flight"), "RpcThrowCard");
            incoming_ = {};
            return;
        }
        incoming_.card = cardValue;
        return;
    }
    GameObject* slot = pid == 2 ? handTwo.get() : pid == 1 ? handOne.get() : nullptr;
    if (!slot) return;
    if (Card* card = cardOf(slot)) {
        card->cardValue = cardValue;
        card->isFaceUp = true;
        card->viewCard();
    }
    setPicture(Ptr<GameObject>(slot), true);
    if (pid == 2)
        NetworkplayerTwoPlayed(true);
    else
        NetworkplayerOnePlayed(true);
    if (isFirstPlayer) NetworkisFirstPlayer(false);
}

void Self::onRpcViewCard(int pid, int i) {
    if (refusedFromHost(HostMessageChecks::slot(i), "RpcViewCard")) return;
    if (joining()) {
        if (!incomingFor(pid, "RpcViewCard")) return;
        if (incoming_.card || incoming_.turnedSlot >= 0) {
            refusedFromHost(std::string("a closed card turned out of order"), "RpcViewCard");
            incoming_ = {};
            return;
        }
        incoming_.turnedSlot = i;
        return;
    }
    MatchSeat* s = seat(pid);
    if (!s) return;
    if (Card* card = cardOf(s->HandClosed[static_cast<std::size_t>(i)].get())) {
        card->isFaceUp = true;
        card->viewCard();
        GameRecord::reveal(view(pid), i + 6, card->cardValue);
    }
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
    const IncomingPlay play = incoming_;
    incoming_ = {};
    if (play.player != pid || !play.card) {
        refusedFromHost("card " + std::to_string(cardNumber) + " of player " + std::to_string(pid) +
                            " flies without its card",
                        "RpcAnimateMovePlayer");
        return;
    }
    if (refusedFromHost(copy_.play(pid, cardNumber, play.turnedSlot, *play.card), "RpcAnimateMovePlayer")) return;
    // The copy has it: now the table shows it, as the host's does.
    MatchSeat* s = seat(pid);
    if (play.turnedSlot >= 0 && s) {
        if (Card* card = cardOf(s->HandClosed[static_cast<std::size_t>(play.turnedSlot)].get())) {
            card->isFaceUp = true;
            card->viewCard();
            GameRecord::reveal(view(pid), play.turnedSlot + 6, card->cardValue);
        }
    }
    if (GameObject* trick = pid == 2 ? handTwo.get() : handOne.get()) {
        if (Card* card = cardOf(trick)) {
            card->cardValue = *play.card;
            card->isFaceUp = true;
            card->viewCard();
        }
        setPicture(Ptr<GameObject>(trick), true);
    }
    whoseTurn = copy_.whoseTurn();
    markPlayableCards();
    startRoutine(animateMovePlayer(cardNumber, pid));
}

Routine Self::animateMovePlayer(int cardNumber, int pid) {
    MatchSeat* s = seat(pid);
    GameObject* slot = s ? s->getPlayerSelectedCardObject(cardNumber) : nullptr;
    GameObject* trick = pid == 1 ? handOne.get() : handTwo.get();
    if (!slot || slot->pendingDestroy() || !trick) {
        Log::warning("MultiPlayerGameController: card " + std::to_string(cardNumber) + " of player " +
                     std::to_string(pid) + " is not on this table");
        co_return;
    }
    if (Card* card = cardOf(slot)) GameRecord::play(view(pid), cardNumber, card->cardValue);
    co_await CardFlight::toTrick(slot, trick, kPlayFlight);
    stopBlink = false;
    if (isServer() && playerOnePlayed && playerTwoPlayed) startRoutine(EvaluateTrick());
}

Routine Self::EvaluateTrick() {
    if (!isServer()) {
        Log::warning("EvaluateTrick called on client");
        return {};
    }
    return host_.evaluateTrick();
}

void Self::RpchideTableCard() {
    setPicture(handOne, false);
    setPicture(handTwo, false);
}

bool Self::isTerminal() const {
    if (host_.inGame()) return host_.table().phase() == rules::TablePhase::Over;
    for (const MatchSeat* s : {seat(1), seat(2)}) {
        if (!s) continue;
        for (const Row* row : {&s->HandClosed, &s->HandOpen, &s->Hand})
            for (const auto& g : *row)
                if (present(g)) return false;
    }
    return true;
}

void Self::RpcUpdateScore(std::int32_t winner) {
    if (refusedFromHost(!joining() ? HostMessageChecks::player(winner) : copy_.trickWon(winner), "RpcUpdateScore"))
        return;
    PlaySound(winner == myPosition ? 0 : 1);
    if (winner == 2)
        ++playerTwoScore;
    else
        ++playerOneScore;
    ledger_.trickWon(winner);
    const int mine = myPosition == 1 ? playerOneScore : playerTwoScore;
    const int theirs = myPosition == 1 ? playerTwoScore : playerOneScore;
    GameRecord::trick(view(winner), mine, theirs);
    if (isServer()) CallRpcShowScore();
}

void Self::RpcShowScore() {
    MatchSeat* me = localSeat();
    MatchSeat* other = opponentSeat();
    if (me) setText(PlayerOneName, me->shownName());
    if (other) setText(PlayerTwoName, other->shownName());
    if (myPosition != 1 && myPosition != 2) return;
    const int myTarget = TrumpCaller == myPosition ? 8 : 7;
    const int mine = myPosition == 1 ? playerOneScore : playerTwoScore;
    const int theirs = myPosition == 1 ? playerTwoScore : playerOneScore;
    TableTexts::showTricks(playerOneScoreText, mine, myTarget);
    TableTexts::showTricks(playerTwoScoreText, theirs, 15 - myTarget);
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
    stopNameBlinks();
    // Nobody is to play any more, on the joining machine either.
    showWhoseTurn(false);
    setPicture(handOne, false);
    setPicture(handTwo, false);
    setVisible(gameOverText, true);
    Settlement::settle(Settlement::outcomeFor(i, myPosition), gameOverText);
    if (gameOverText) setText(scoreBoardHeading, gameOverText->text);
    // The game is settled: from here a lost connection returns nothing.
    ledger_.settled();
    whoseTurn = -1;
    gameWinner_ = i;
    lastWinner_ = i;
    ++gamesOver_;
    ShowFinalScore();
    recordEnd();
}

void Self::ShowFinalScore() {
    MPScoreCardManager* card = ScorecardManager ? ScorecardManager->getComponent<MPScoreCardManager>() : nullptr;
    if (card) {
        lastResults_ = {card->playerOneScore, card->playerTwoScore};
        const int mine = myPosition == 1 ? card->playerOneScore : card->playerTwoScore;
        const int theirs = myPosition == 1 ? card->playerTwoScore : card->playerOneScore;
        TableTexts::showFinalScore(playerOneScoreText, mine);
        TableTexts::showFinalScore(playerTwoScoreText, theirs);
    }
    if (scoreBoard) scoreBoard->setActive(true);
}

void Self::onTargetUpdateProfile(int coins, bool win) {
    if (refusedFromHost(ledger_.checkPayout(coins, win), "TargetUpdateProfile")) return;
    // The coins and the counters in one commit, each stopping at its limit.
    Engine::current().settings().transaction([&] {
        UserProfileManager::addCoins(coins);
        UserProfileManager::addTotalMatches(1);
        UserProfileManager::addWinCoin(coins);
        if (win) UserProfileManager::addMatchWin(1);
    });
    ledger_.paid(coins);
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
    paidOut_ = false;
    gameWinner_ = -1;
}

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

void Self::OnClickPlayAgain() {
    if (scoreBoard) scoreBoard->setActive(false);
    NotificationManager* n = gameObject().getComponent<NotificationManager>();
    if (n && !n->HasCoin(betCoins)) return;
    if (!n && UserProfileManager::Coins() < betCoins) {
        Engine::current().loadScene("Menu");
        return;
    }
    if (!isServer()) return;
    if (MPSelectTrumpCaller* caller = Selector ? Selector->getComponent<MPSelectTrumpCaller>() : nullptr)
        caller->CallRpcSelectTrump();
}

// ---- vibration ---------------------------------------------------------------------

void Self::SendVibration() {
    if (myPosition == whoseTurn) return;
    if (isServer()) {
        if (MatchSeat* other = opponentSeat()) other->CallTargetSendVibrate(other->netCon());
    } else if (MatchSeat* two = seat(2)) {
        two->CallCmdSendVibrate();
    }
}

void Self::onTargetSendVibrate() { Vibrate(100); }

void Self::onTargettrumpSelection() {
    setPicture(Sample, false);
    if (MPTrumpSelectionManager* tsm = trumpManager()) tsm->changeSuiteSymbols(true);
    setText(gameOverText, "Select Trump Suite");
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
}

// ---- the host's referee of the joining player's commands ----------------------------

Self::Verdict Self::hostCmdSetTurn(MatchSeat& from, int i) { return host_.cmdSetTurn(from, i); }
Self::Verdict Self::hostCmdViewCard(MatchSeat& from, int i) { return host_.cmdViewCard(from, i); }
Self::Verdict Self::hostCmdThrowCard(MatchSeat& from, CardValue c) { return host_.cmdThrowCard(from, c); }
Self::Verdict Self::hostCmdAnimateMovePlayer(MatchSeat& from, int i, int pid) {
    return host_.cmdAnimateMovePlayer(from, i, pid);
}
Self::Verdict Self::hostCmdsetTrump(MatchSeat& from, int suite) { return host_.cmdSetTrump(from, suite); }
Self::Verdict Self::hostCmdSendVibrate(MatchSeat& from) { return host_.cmdSendVibrate(from, clock ? clock() : 0.0); }

Self::Verdict Self::hostOwnTrump(int suite) {
    MatchSeat* one = seat(1);
    if (!one) return std::string("no player one");
    return host_.cmdSetTrump(*one, suite);
}

// ---- a lost connection ----------------------------------------------------------------

void Self::connectionLost() {
    stopAllRoutines();
    // The players are gone with the connection; nothing more is owed to them.
    one_ = {};
    two_ = {};
    ledger_.refundUnfinished();
}

}  // namespace vantor
