#pragma once

#include "cards/CardValue.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MatchExit.h"
#include "multiplayer/MatchHost.h"
#include "multiplayer/MatchLedger.h"
#include "multiplayer/MatchReferee.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/PlayerLabels.h"
#include "multiplayer/TableCopy.h"
#include "match/TablePresenter.h"
#include "rules/CardNumbers.h"
#include "net/NetworkBehaviour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Image;
class MPTrumpSelectionManager;
class Text;

// The two-device match on the object "GameController" of the scene
// "MultiplayerGame". The host deals, referees every move of the joining
// player (MatchReferee) and decides each trick and the game from the shared
// rules; both machines show what the host's remote calls say, each with its
// own player in the player-one places (the bottom rows). The joining machine
// keeps its own copy of the table (TableCopy), fed only by the host's calls,
// and ignores, with a log line, every call its copy does not allow.
class MultiPlayerGameController : public NetworkBehaviour {
public:
    using Row = MatchSeat::Row;

    // ---- remote-call identifiers ----
    static constexpr std::uint32_t kRpcRpcSetBet = 0xA29BB4AD;
    static constexpr std::uint32_t kRpcRpcReSetGame = 0xBC2E6123;
    static constexpr std::uint32_t kRpcRpcSetTrumpCaller = 0x7372D1E1;
    static constexpr std::uint32_t kRpcRpcStartTheGame = 0x38F5E29F;
    static constexpr std::uint32_t kRpcRpcAssignCard = 0x6822A17D;
    static constexpr std::uint32_t kRpcRpcAssignHandOpenCard = 0xD06C8F76;
    static constexpr std::uint32_t kRpcRpcshowOpenCards = 0xA2F1FB3E;
    static constexpr std::uint32_t kRpcRpcShowCardForTrumSelection = 0x02642878;
    static constexpr std::uint32_t kRpcRpcAnimateMovePlayer = 0xC7103535;
    static constexpr std::uint32_t kRpcRpcsetTurn = 0x4DAAB401;
    static constexpr std::uint32_t kRpcRpchideTableCard = 0x06DE1B5E;
    static constexpr std::uint32_t kRpcRpcUpdateScore = 0x135F062B;
    static constexpr std::uint32_t kRpcRpcShowScore = 0x6E37F4F7;
    static constexpr std::uint32_t kRpcRpcGameOver = 0xAE4B9444;
    static constexpr std::uint32_t kRpcRpcShortOfCoins = 0x5C0FA11E;
    static constexpr std::uint32_t kRpcRpcForfeit = 0x1EAF0A11;
    static constexpr std::uint32_t kRpcRpcResumeState = 0x5E5A7AB1;

    static void registerNetworkClass();
    std::string_view netClassName() const override { return "MultiPlayerGameController"; }

    // ---- fields, wired by the scene builder ----
    static Ptr<MultiPlayerGameController> instance;
    static std::int32_t TrumpCaller;
    std::int32_t TrumpSuite = 0;
    std::vector<Ptr<GameObject>> suiteCards;  // [0]: picture of the automatic choice
    Vector3 automaticChoicePosition;          // where that picture lies, in the table's coordinates
    bool isAutoTrumpSelect = false;
    std::int32_t whoseTurn = -1;  // sync bit 1
    Ptr<Text> whoseTurnText;
    // "to play" under whoseTurnText: the name there is the turn, not a
    // third player label.
    Ptr<Text> whoseTurnCaption;
    // "your balance", "in the pot": shown with the first coins, so the lobby
    // before the match has no captions without numbers.
    std::vector<Ptr<Text>> coinCaptions;
    std::int32_t myPosition = 0;
    Ptr<Text> playerOneScoreText;
    Ptr<Text> playerTwoScoreText;
    Ptr<Text> gameOverText;
    Ptr<Text> turnStatusText;
    // Under "Illegal Move": why the card was refused.
    Ptr<Text> illegalReasonText;
    Ptr<Image> illegalMoveBox;  // the backing of "Illegal Move" and its reason
    // "Waiting for Name to come back…": its own panel above the cards, so the
    // trick on the table cannot cover it.
    Ptr<GameObject> peerWaitPanel;
    Ptr<Text> peerWaitLabel;
    Ptr<Image> PlayerOneImage;
    Ptr<Image> PlayerTwoImage;
    Ptr<Text> PlayerOneName;
    Ptr<Text> PlayerTwoName;
    bool playerOnePlayed = false;  // sync bit 2
    bool playerTwoPlayed = false;  // sync bit 4
    bool isFirstPlayer = true;     // sync bit 8
    static bool isFistGamePlay;
    Row playerOneHand, playerTwoHand, playerOneHandOpen, playerTwoHandOpen, playerOneHandClosed,
        playerTwoHandClosed;
    std::int32_t playerOneScore = 0;
    std::int32_t playerTwoScore = 0;
    Ptr<GameObject> dealer;
    Ptr<GameObject> Sample;
    Ptr<GameObject> handOne;
    Ptr<GameObject> handTwo;
    float waitTime = 0.09f;
    bool stopBlink = false;
    Ptr<GameObject> scoreBoard;
    // The end-of-game panel's heading: the result, which the panel would
    // otherwise hide under it.
    Ptr<Text> scoreBoardHeading;
    // Under it, what a draw came from.
    Ptr<Text> scoreBoardWords;
    Ptr<GameObject> Selector;
    Ptr<GameObject> HUD;
    // Builds a fresh card list (the object "Card List(Clone)" with its
    // CardListScript).
    std::function<std::unique_ptr<GameObject>()> CardListTemplate;
    // Called as each game starts on this machine: the lobby clears its
    // status line, which would lie over the cards.
    std::function<void()> onGameStarting;
    // Called when a player object of the match is destroyed while it runs:
    // the lobby ends the match as a lost connection.
    std::function<void()> onPlayerGone;
    // Called when this machine leaves a match that cannot go on (a player
    // short of the bet), with what to tell the player: the lobby ends the
    // session and goes to the menu.
    std::function<void(const std::string&)> onMatchOver;
    Ptr<GameObject> CardLisSpawnPoint;
    Ptr<Text> betCoin;
    Ptr<Text> myCoin;
    Ptr<GameObject> ScorecardManager;

    static std::int32_t BetCoins() { return betCoins; }
    static void setBetCoins(std::int32_t value) { betCoins = value; }

    // ---- synchronised setters ----
    void NetworkwhoseTurn(std::int32_t v) { setSyncVar(whoseTurn, v, 1u); }
    void NetworkplayerOnePlayed(bool v) { setSyncVar(playerOnePlayed, v, 2u); }
    void NetworkplayerTwoPlayed(bool v) { setSyncVar(playerTwoPlayed, v, 4u); }
    void NetworkisFirstPlayer(bool v) { setSyncVar(isFirstPlayer, v, 8u); }
    bool OnSerialize(NetWriter& writer, bool initialState) const override;
    void OnDeserialize(NetReader& reader, bool initialState) override;

    // ---- the players ----
    // The two player objects by number (the lobby or a test gives them).
    void setPlayers(MatchSeat* one, MatchSeat* two);
    // Null for a number other than 1 or 2, and once the object is gone.
    MatchSeat* seat(int pid) const { return pid == 1 ? one_.get() : pid == 2 ? two_.get() : nullptr; }
    MatchSeat* localSeat() const { return seat(myPosition); }
    MatchSeat* opponentSeat() const { return seat(3 - myPosition); }

    // ---- set-up and the deal ----
    void GetPlayers();
    Routine SetupPlayerProfiles();
    void DisplayCoins(int varbetCoins);
    bool CollectCoins(int bet);
    void SpawnNewCards();
    void DestroyAllCards();
    void hideAllCards();
    void initGame();
    Routine dealCardsInit();
    Routine AssignHandCard(CardValue cardValue, int pid, int i);
    Routine AssignHandClosedCard(CardValue cardValue, int pid, int i);
    void checkSelectedTrump();
    Routine automaticTrumpSelector();
    Routine dealOpenCards(bool wait);
    void BeginPlay();

    // ---- trick play ----
    void OnPlayerClickCard(int cardNumber);
    bool isValidPlayerMove(int n) const;
    // Why card n of this machine's player may not be played now, in words;
    // empty when it may.
    std::string illegalMoveReason(int n) const;
    // Full colour for the cards this machine's player may play now, dimmed
    // for its other face-up cards; all full colour while it is not his turn.
    void markPlayableCards();
    Routine animateMovePlayer(int cardNumber, int pid);
    Routine EvaluateTrick();
    bool isTerminal() const;
    int ChooseWinner();
    Routine endGame();
    void ShowFinalScore();
    void OnClickPlayAgain();
    void SendVibration();
    static void Vibrate(long sec);
    void PlaySound(int index);

    // ---- client remote calls: senders ----
    void CallRpcSetBet(std::int32_t bet);
    void CallRpcReSetGame();
    void CallRpcSetTrumpCaller(std::int32_t i);
    void CallRpcStartTheGame();
    void CallRpcAssignCard(CardValue cardValue, std::int32_t pid, std::int32_t i, std::int32_t hand);
    void CallRpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i);
    void CallRpcshowOpenCards(bool wait);
    void CallRpcShowCardForTrumSelection(std::int32_t i, bool faceUp);
    void CallRpcAnimateMovePlayer(std::int32_t i, std::int32_t pid);
    void CallRpcsetTurn(std::int32_t t);
    void CallRpchideTableCard();
    void CallRpcUpdateScore(std::int32_t winner);
    void CallRpcShowScore();
    void CallRpcGameOver(std::int32_t i);
    void CallRpcShortOfCoins(std::int32_t pid);
    void CallRpcForfeit(std::int32_t pid);
    void CallRpcResumeState(const std::string& state);

    // ---- client remote calls: bodies ----
    void RpcSetBet(std::int32_t bet);
    void RpcReSetGame();
    void RpcSetTrumpCaller(std::int32_t i);
    void RpcStartTheGame();
    void RpcAssignCard(CardValue cardValue, std::int32_t pid, std::int32_t i, std::int32_t hand);
    void RpcAssignHandOpenCard(CardValue cardValue, std::int32_t pid, std::int32_t i);
    void RpcshowOpenCards(bool wait);
    void RpcShowCardForTrumSelection(std::int32_t i, bool faceUp);
    void RpcAnimateMovePlayer(std::int32_t i, std::int32_t pid);
    void RpcsetTurn(std::int32_t t);
    void RpchideTableCard();
    void RpcUpdateScore(std::int32_t winner);
    void RpcShowScore();
    void RpcGameOver(std::int32_t i);
    // Player pid (1 or 2) cannot pay the next game's bet: both tables say
    // so, and the match ends there.
    void RpcShortOfCoins(std::int32_t pid);
    // The host's player (pid 1) has left the running game on purpose: the
    // joining machine takes the pot.
    void RpcForfeit(std::int32_t pid);
    // The joining machine is back: the table as the host holds it, for its
    // eyes (TableSnapshot), after everything it missed; its copy must agree.
    void RpcResumeState(const std::string& state);

    // ---- what the player objects' calls do to the match ----
    // Both devices: RpcThrowCard and RpcViewCard on player pid.
    void onRpcThrowCard(int pid, CardValue cardValue);
    void onRpcViewCard(int pid, int i);
    // The device of the connection.
    void onTargettrumpSelection();
    void onTargetSetPosition(int pid);
    void onTargetUpdateProfile(int coins, bool win);
    // A nudge from the other machine: the opponent's name shakes, a sound
    // and a vibration (the window flashes on a desktop); one a second at most.
    void onTargetSendVibrate();
    int nudgesShown() const { return labels_.nudgesShown(); }
    // The host: a command of player `from`. A refusal (its reason) changes
    // nothing; the caller counts it against the peer.
    using Verdict = MatchReferee::Verdict;
    Verdict hostCmdSetTurn(MatchSeat& from, int i);
    Verdict hostCmdViewCard(MatchSeat& from, int i);
    Verdict hostCmdThrowCard(MatchSeat& from, CardValue cardValue);
    Verdict hostCmdAnimateMovePlayer(MatchSeat& from, int i, int pid);
    Verdict hostCmdsetTrump(MatchSeat& from, int suite);
    Verdict hostCmdSendVibrate(MatchSeat& from);
    // The trump choice of the host's own player (MPTrumpSelectionManager).
    Verdict hostOwnTrump(int suite);

    // "Name does not have the 500 coins for this bet", once the host has said
    // so; empty before.
    const std::string& shortfall() const { return exit_.shortfall(); }
    // Why the match ended here, for the menu: the shortfall, or who left
    // on purpose and what it paid; empty while neither happened.
    const std::string& endNotice() const { return exit_.endNotice(); }
    // The last leave on purpose in this process, kept after the scene has
    // gone (the connection's end may take it in the same frame).
    static const std::string& lastLeaveNotice() { return MatchExit::lastNotice(); }

    // ---- leaving on purpose ----
    // The bet this machine's player loses by leaving now (0 between games),
    // and the question that asks him first.
    int betAtStake() const { return ledger_.bet(); }
    std::string leaveQuestion() const { return exit_.question(); }
    // This machine's player leaves: a running game is forfeit, the other
    // machine told, and the pot goes to the other player once it has said it
    // heard (the table stands still meanwhile, and goes to the menu through
    // onMatchOver: true); a leave it never hears of within the wait refunds,
    // as the other machine does. Between games it costs nothing.
    bool leaveOnPurpose() { return exit_.leave(); }
    // The connection ends while this machine's leave waits for its answer:
    // settled now as the other machine has (or has not) heard it.
    void endLeave() { exit_.endLeave(); }
    // How long a silent peer, or a leave's answer, is waited for (seconds).
    std::function<double()> graceSeconds;
    // The host: the joining player has said he leaves the running game.
    Verdict hostJoinerLeaves(MatchSeat& from) { return exit_.joinerLeaves(from); }

    // ---- the other machine gone silent ----
    // The link went: the table stands still (no card, trump, nudge or next
    // game) and says "Waiting for Name to come back… (seconds left)" for
    // graceSeconds; then onPeerGaveUp (or connectionLost) ends the match.
    void peerSilent(double graceSeconds);
    // The other machine is back and nothing was missed: the table goes on.
    void peerBack();
    // The host, once the joining machine is back: its table for that
    // machine to check its own against.
    void sendTableState();
    bool waitingForPeer() const { return waitingForPeer_; }
    // Nothing may be played: the other machine is away or this one leaves.
    bool frozen() const { return waitingForPeer_ || exit_.leaving(); }
    // What the table says while it waits; empty when it does not.
    std::string peerWaitText() const;
    // The lobby ends the match as a lost connection when the wait runs out.
    std::function<void()> onPeerGaveUp;

    // The connection ended during the match: an unfinished game's bet comes
    // back (the other machine left, not this player) and nothing else is
    // counted. The lobby says so and leaves for the menu.
    void connectionLost();
    // The trump as both machines are told it, for this machine's record.
    void recordTrump(int suite);
    // The trump panel's and the score card's calls from the host, asked of
    // the joining machine's copy first: false (and a log line) when refused.
    bool trumpChoiceFromHost(int suite);
    bool trumpAnnouncedFromHost(int suite);
    // The trump is announced: the automatic choice's picture gives way to it.
    void trumpShown() { presenter_.hideAutomaticPicture(); }
    bool scoreRowFromHost(int playerOne, int playerTwo);
    // The table as this machine knows it: the referee's on the host, the
    // copy on the joining machine; null before a deal is complete.
    const rules::TableState* table() const;
    // The winner of the last game over (0 even), -1 before the first.
    int lastWinner() const { return lastWinner_; }
    // Games over on this machine in this visit to the scene.
    int gamesOver() const { return gamesOver_; }
    // What this machine paid in bets (less refunds) and was paid out in this
    // visit to the scene: its coins are its coins at the start minus the one
    // plus the other.
    long long betsPaid() const { return ledger_.betsPaid(); }
    long long payoutsReceived() const { return ledger_.payoutsReceived(); }
    // A game has started here and has not been settled.
    bool gameInProgress() const { return ledger_.gameInProgress(); }
    const MatchReferee& referee() const { return host_.referee(); }
    // The host's clock for the vibration limit (seconds); tests set it.
    std::function<double()> clock;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    static std::int32_t betCoins;
    MPTrumpSelectionManager* trumpManager() const;
    // A player number as this machine's record writes it: 1 its own player,
    // 2 the opponent, 0 nobody.
    int view(int pid) const;
    void recordEnd();
    // Logs a value from the host this device will not act on; true when bad.
    bool refusedFromHost(const HostMessageChecks::Verdict& verdict, const char* call);
    void showTrumpWait();
    void showWhoseTurn(bool shown);

    // This machine has joined a host's session: what the host says is asked
    // of the copy first.
    bool joining() const { return isClient() && !isServer(); }
    void applyIncomingPlay(int cardNumber, int pid);
    void showRefusal(int cardNumber);
    // Fills the presenter's objects from this machine's rows and texts.
    void showOnPresenter();
    Routine dealToSlot(CardValue cardValue, int pid, rules::TableRow row, int place);
    Routine showAutomaticChoice();
    // Closed card n of player pid turns face up, and the record says so.
    void turnClosed(int pid, int cardNumber);

    MatchSeat::Ref one_;
    MatchSeat::Ref two_;
    friend class MatchHost;
    friend struct MatchCalls;
    MatchHost host_{*this};
    TableCopy copy_;
    MatchLedger ledger_;
    TablePresenter presenter_;
    std::vector<int> autoShown_;     // the places the automatic choice shows
    bool showingAutomatic_ = false;  // its row is still being shown
    GameObject* cardList_ = nullptr;
    RoutineHandle statusBlink_;
    std::vector<CardValue> autoRevealed_;  // the automatic choice's two cards
    int gameWinner_ = -1;
    int lastWinner_ = -1;
    int gamesOver_ = 0;
    bool paidOut_ = false;
    std::array<int, 2> lastResults_{0, 0};  // the last game's tricks, player one's and two's
    bool waitingForTrump_ = false;
    bool waitingForPeer_ = false;
    double peerDeadline_ = 0;
    void showPeerWait();
    friend class MatchExit;
    MatchExit exit_{*this};
    PlayerLabels labels_{*this};
};

}  // namespace vantor
