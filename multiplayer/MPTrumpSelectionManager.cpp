/*
 * Lets the trump caller choose a suit and shows the outcome. onClick hands the host's choice
 * straight to the match controller and sends the joining player's through seat 2. RpcsetTrump
 * stores the suit in the controller, and RpcshowTrumpSuite displays its symbol and closes the
 * panel. Both handlers check the number and ask the controller before they change anything.
 */
#include "multiplayer/MPTrumpSelectionManager.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"
#include "net/Session.h"
#include "profile/AchievementInterface.h"

#include <string>

namespace vantor {

namespace {
using Self = MPTrumpSelectionManager;
constexpr const char* kClass = "MPTrumpSelectionManager";

using SetTrump = NetCommand<&Self::CmdsetTrump, Self::kCmdCmdsetTrump, "CmdsetTrump", "suite">;
using ShowSelectorName =
    NetClientRpc<&Self::RpcshowTrumpSelectorName, Self::kRpcRpcshowTrumpSelectorName, "RpcshowTrumpSelectorName">;
using ShowTrumpSuite =
    NetClientRpc<&Self::RpcshowTrumpSuite, Self::kRpcRpcshowTrumpSuite, "RpcshowTrumpSuite", "TrumpSuite">;
using SetTrumpEverywhere = NetClientRpc<&Self::RpcsetTrump, Self::kRpcRpcsetTrump, "RpcsetTrump", "suite">;

// Hides only the picture; the object stays active, and its sprite can still be read.
void setImage(const Ptr<GameObject>& g, bool on) {
    if (!g) return;
    if (auto* image = g->getComponent<Image>()) image->setVisible(on);
}
}  // namespace

void Self::registerNetworkClass() {
    SetTrump::registerIn(kClass);
    ShowSelectorName::registerIn(kClass);
    ShowTrumpSuite::registerIn(kClass);
    SetTrumpEverywhere::registerIn(kClass);
    NetRegistry::registerSyncVars(kClass, {});
    NetRegistry::registerClass(kClass, 0);
}

// The controller is expected on this same object. It may be null, so each caller tests it.
MultiPlayerGameController* Self::controller() const {
    return gameObject().getComponent<MultiPlayerGameController>();
}

void Self::awake() { Reset(); }

// Puts the display back to its state before a choice. The caller's name is sent by the host only,
// since the message reaches the other machine from there.
void Self::Reset() {
    if (trumpsuit) trumpsuit->setVisible(false);
    changeSuiteSymbols(false);
    if (isServer()) CallRpcshowTrumpSelectorName();
    if (TrumpSelectionPanel) TrumpSelectionPanel->setActive(false);
}

// Suit pictures and panel change together, so an open panel never shows without its symbols.
void Self::changeSuiteSymbols(bool state) {
    for (const auto& g : suiteCards) setImage(g, state);
    if (TrumpSelectionPanel) TrumpSelectionPanel->setActive(state);
}

// Borrows the controller's game-over text for the prompt; RpcsetTrump and RpcshowTrumpSuite hide
// it again.
void Self::trumpSelection() {
    changeSuiteSymbols(true);
    if (MultiPlayerGameController* gc = controller(); gc && gc->gameOverText) {
        gc->gameOverText->text = "Choose the trump suit";
        gc->gameOverText->setVisible(true);
    }
}

void Self::onClick(int suite) {
    MultiPlayerGameController* gc = controller();
    if (!gc) return;
    // The other machine is away: the panel stays open for its return.
    if (gc->frozen()) return;
    if (isServer()) {
        // The host's own choice is refereed like the joining player's.
        if (auto refused = gc->hostOwnTrump(suite)) {
            Log::warning("MPTrumpSelectionManager: trump " + std::to_string(suite) + " refused: " + *refused);
            // Leaving here skips the closing step at the end, so the panel stays open for another
            // choice.
            return;
        }
    } else {
        Log::info("Server else  False");
        MatchSeat* two = gc->seat(2);
        if (!two) return;
        // The command goes through the joining player's own seat, not through this class's
        // CmdsetTrump.
        two->CallCmdsetTrump(suite);
    }
    // Indexed by suit, so entry 0 is only a filler: suit 3 raises achievement 104. The range test
    // below keeps other numbers out of the table.
    static constexpr int kAchievement[5] = {0, 105, 106, 104, 103};
    if (suite >= 1 && suite <= 4) AchievementInterface::Increment(kAchievement[suite]);
    // One choice per game on this machine.
    changeSuiteSymbols(false);
}

void Self::CmdsetTrump(std::int32_t suite) {
    // Nobody sends this one; the host accepts it from the trump caller only.
    MultiPlayerGameController* gc = controller();
    MatchSeat* two = gc ? gc->seat(2) : nullptr;
    if (!two) return;
    // The host judges the suit together with the seat it comes from; a refusal is logged and, with
    // a session, reported against the sender's connection.
    if (auto refused = gc->hostCmdsetTrump(*two, suite)) {
        Log::warning("MPTrumpSelectionManager: CmdsetTrump refused: " + *refused);
        if (session()) session()->reportRefusal(connectionToClient(), *refused);
    }
}

void Self::CallRpcshowTrumpSelectorName() { ShowSelectorName::call(*this); }
void Self::CallRpcshowTrumpSuite(std::int32_t TrumpSuite) { ShowTrumpSuite::call(*this, TrumpSuite); }
void Self::CallRpcsetTrump(std::int32_t suite) { SetTrumpEverywhere::call(*this, suite); }

void Self::RpcshowTrumpSelectorName() {
    MultiPlayerGameController* gc = controller();
    if (!gc || !trumpSelectorNameText) return;
    // The number must already be set when this message arrives; without a matching seat the old
    // text stays.
    MatchSeat* caller = gc->seat(MultiPlayerGameController::TrumpCaller);
    if (caller) trumpSelectorNameText->text = "Trump caller: " + caller->shownName();
}

void Self::RpcshowTrumpSuite(std::int32_t TrumpSuite) {
    // 0 is refused here because a real suit has to be shown, and the number is used as an index
    // into suiteCards below.
    if (auto v = HostMessageChecks::suit(TrumpSuite, false)) {
        Log::warning("MPTrumpSelectionManager: RpcshowTrumpSuite from the host ignored: " + *v);
        return;
    }
    MultiPlayerGameController* gc = controller();
    // A controller can veto the announcement; without one the symbol is still shown.
    if (gc && !gc->trumpAnnouncedFromHost(TrumpSuite)) return;
    changeSuiteSymbols(false);
    if (gc) {
        gc->trumpShown();
        if (gc->gameOverText) gc->gameOverText->setVisible(false);
        gc->recordTrump(TrumpSuite);
    }
    if (trumpsuit) {
        // The symbol is copied from the suit's own card, which changeSuiteSymbols has hidden but
        // not emptied. Without that picture the former sprite stays.
        if (const auto& g = suiteCards[static_cast<std::size_t>(TrumpSuite)])
            if (auto* image = g->getComponent<Image>()) trumpsuit->sprite = image->sprite;
        trumpsuit->setVisible(true);
    }
    if (selectTrumpMessageText) {
        selectTrumpMessageText->text = "Trump Suit";
        selectTrumpMessageText->setVisible(true);
    }
}

void Self::RpcsetTrump(std::int32_t suite) {
    // Unlike the announcement, the choice may be 0, the automatic one.
    if (auto v = HostMessageChecks::suit(suite, true)) {
        Log::warning("MPTrumpSelectionManager: RpcsetTrump from the host ignored: " + *v);
        return;
    }
    MultiPlayerGameController* gc = controller();
    // Without a controller there is nowhere to store the suit, so nothing happens.
    if (!gc || !gc->trumpChoiceFromHost(suite)) return;
    // The request to choose is answered on both machines: it must not stay
    // over the automatic choice.
    if (gc->gameOverText) gc->gameOverText->setVisible(false);
    // Stored first, so that checkSelectedTrump runs with the new suit in place.
    gc->TrumpSuite = suite;
    gc->checkSelectedTrump();
}

}  // namespace vantor
