// The joining machine's side of the match over a real loopback connection:
// the host here is a bare session whose controller sends what a hostile host
// might; the joining machine is the real scene, and must refuse and store
// nothing.

#include "cards/Card.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "match/GameRecord.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPSelectTrumpCaller.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "profile/AchievementInterface.h"
#include "profile/AchievementRecord.h"
#include "match/TableTexts.h"
#include "multiplayer/Player.h"
#include "multiplayer/TableSnapshot.h"
#include "net/NetReader.h"
#include "net/NetWriter.h"
#include "profile/UserProfileManager.h"
#include "rules/Deck.h"
#include "rules/TableState.h"
#include "scenes/SceneCatalog.h"
#include "shell/WindowManager.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace vantor {
namespace {

// A player object as the joining machine holds it; nothing is sent.
class QuietSeat final : public MatchSeat {
public:
    explicit QuietSeat(int id) : id_(id), name(id == 1 ? "Host" : "Me") {}
    std::int32_t PlayerID() const override { return id_; }
    std::string playerName() const override { return name; }
    std::int32_t playerImage() const override { return 0; }
    NetConnectionRef netCon() const override { return nullptr; }
    void CallRpcThrowCard(CardValue) override {}
    void CallRpcViewCard(std::int32_t) override {}
    void CallCmdThrowCard(CardValue c) override { thrown.push_back(c); }
    void CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t) override { flown.push_back(i); }
    void CallCmdViewCard(std::int32_t) override {}
    void CallCmdSetTurn(std::int32_t) override {}
    void CallCmdsetTrump(std::int32_t) override {}
    void CallCmdSendVibrate() override {}
    void CallCmdLeave() override { ++leaves; }
    void CallTargettrumpSelection(const NetConnectionRef&) override {}
    void CallTargetSetPosition(const NetConnectionRef&) override {}
    void CallTargetSetName(const NetConnectionRef&) override {}
    void CallTargetUpdateProfile(const NetConnectionRef&, std::int32_t, bool) override {}
    void CallTargetSendVibrate(const NetConnectionRef&) override {}

private:
    int id_;

public:
    std::string name;
    std::vector<CardValue> thrown;  // the joining player's commands, as sent
    std::vector<int> flown;
    int leaves = 0;  // CmdLeave sent
};

class JoiningMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<HeadlessDriver>();
        SceneCatalog::registerAll(driver_->engine());
        Log::addSink(log_);
        UserProfileManager::loadProfile();
        UserProfileManager::setCoins(10000);
        ASSERT_TRUE(driver_->loadScene("MultiplayerGame"));
        gc_ = driver_->findComponent<MultiPlayerGameController>("GameController");
        ASSERT_NE(gc_, nullptr);

        // The host's controller lives outside the scene, under the same scene number.
        hostObject_ = GameObject::create("GameController");
        hostObject_->addComponent<NetworkIdentity>()->setSceneId(1);
        hostGc_ = hostObject_->addComponent<MultiPlayerGameController>();
        hostObject_->addComponent<MPTrumpSelectionManager>();
        MultiPlayerGameController::instance = gc_;

        std::string error;
        ASSERT_TRUE(host_.startHost(0, error)) << error;
        host_.receive();
        host_.adoptSceneObjects({hostObject_->getComponent<NetworkIdentity>()});
        ASSERT_TRUE(client_.startClient("127.0.0.1", host_.port(), error)) << error;
        std::vector<NetworkIdentity*> ids;
        for (const char* name : {"GameController", "ScorecardManager", "Selector", "SetupScene"})
            ids.push_back(driver_->findComponent<NetworkIdentity>(name));
        client_.adoptSceneObjects(ids);
        ASSERT_TRUE(test::pumpUntil({&host_, &client_}, [&] { return client_.isClientReady(); }));

        gc_->setPlayers(one_.get(), two_.get());
        tsm_ = driver_->findComponent<MPTrumpSelectionManager>("GameController");
        card_ = driver_->findComponent<MPScoreCardManager>("ScorecardManager");
        ASSERT_NE(tsm_, nullptr);
        ASSERT_NE(card_, nullptr);
        gc_->onTargetSetPosition(2);
        gc_->SpawnNewCards();
    }
    void TearDown() override {
        Log::removeSink(log_);
        client_.stopClient();
        host_.stopHost();
    }
    // Lets the host's calls arrive.
    void deliver() {
        for (int i = 0; i < 200; ++i) {
            host_.receive();
            client_.receive();
            host_.flush();
            client_.flush();
        }
    }
    bool logged(const std::string& part) const { return log_->contains(part); }
    int timesLogged(const std::string& part) const {
        int n = 0;
        for (const auto& e : log_->entries()) n += e.message.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    static CardValue valueOf(const Ptr<GameObject>& g) {
        const Card* c = g ? g->getComponent<Card>() : nullptr;
        return c ? c->cardValue : CardValue{};
    }

    std::unique_ptr<HeadlessDriver> driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Session host_;
    Session client_;
    std::unique_ptr<GameObject> hostObject_;
    MultiPlayerGameController* hostGc_ = nullptr;
    MultiPlayerGameController* gc_ = nullptr;
    std::unique_ptr<QuietSeat> one_ = std::make_unique<QuietSeat>(1);
    std::unique_ptr<QuietSeat> two_ = std::make_unique<QuietSeat>(2);
    MPTrumpSelectionManager* tsm_ = nullptr;
    MPScoreCardManager* card_ = nullptr;

    // ---- an honest host, as its calls arrive here ----
    // The host's own table, to know what it would send next.
    std::optional<rules::TableState> hostTable_;
    std::array<CardValue, rules::kDeckSize> deck_{};
    int bet_ = 500;

    void startGame(int bet, int caller, unsigned seed = 3) {
        bet_ = bet;
        gc_->RpcSetBet(bet);
        gc_->RpcSetTrumpCaller(caller);
        gc_->RpcStartTheGame();
        deck_ = rules::freshDeckOrder();
        std::shuffle(deck_.begin(), deck_.end(), std::mt19937(seed));
        hostTable_ = rules::TableState::dealt(deck_, caller);
    }
    // The k-th card of the deal, as the host sends it.
    void dealOne(std::size_t k) {
        const int caller = hostTable_->trumpCaller();
        const int runs[6][2] = {{caller, 1}, {3 - caller, 1}, {caller, 2}, {3 - caller, 2}, {caller, 3}, {3 - caller, 3}};
        const int pid = runs[k / 5][0];
        const int row = runs[k / 5][1];
        const int slot = static_cast<int>(k % 5);
        if (row == 3)
            gc_->RpcAssignHandOpenCard(deck_[k], pid, slot);
        else
            gc_->RpcAssignCard(deck_[k], pid, slot, row);
    }
    void deal() {
        for (std::size_t k = 0; k < rules::kDeckSize; ++k) dealOne(k);
        hostTable_->openTrumpChoice();
    }
    void chooseTrump(int suite, bool waitForTheOpenCards = true) {
        tsm_->RpcsetTrump(suite);
        tsm_->RpcshowTrumpSuite(suite);
        gc_->RpcshowOpenCards(false);
        hostTable_->chooseTrump(hostTable_->trumpCaller(), suite);
        hostTable_->beginPlay();
        if (waitForTheOpenCards) driver_->runSeconds(2);
    }
    // Card n of player pid as the host sends it once it has taken it; the
    // next leader too unless nextTurn is false (the host's pause after a trick).
    void play(int pid, int n, bool nextTurn = true) {
        const bool leads = hostTable_->leading();
        const rules::TableSlot& under = hostTable_->slot(pid, n >= 11 ? n - 5 : n);
        if (n >= 11 && under.present && !under.faceUp) gc_->onRpcViewCard(pid, n - 11);
        gc_->onRpcThrowCard(pid, hostTable_->slot(pid, n).card);
        gc_->RpcAnimateMovePlayer(n, pid);
        const rules::PlayOutcome out = hostTable_->play(pid, n);
        if (leads) gc_->RpcsetTurn(3 - pid);
        if (out.trickComplete) {
            gc_->RpcUpdateScore(out.trickWinner);
            if (!out.gameOver && nextTurn) gc_->RpcsetTurn(out.trickWinner);
        }
    }
    int firstLegal(int pid) const {
        for (int n = 1; n <= 15; ++n)
            if (hostTable_->mayPlay(pid, n)) return n;
        return 0;
    }
    void playTricks(int tricks) {
        const int until = hostTable_->tricksPlayed() + tricks;
        while (hostTable_->phase() == rules::TablePhase::Play && hostTable_->tricksPlayed() < until) {
            const int p = hostTable_->whoseTurn();
            play(p, firstLegal(p));
        }
    }
    // The end as the host sends it: the score-card row, this machine's
    // payout, the result.
    void endGame() {
        const rules::RoundResult r = hostTable_->result();
        card_->RpcAddScore(r.playerOneScore, r.playerTwoScore);
        gc_->onTargetUpdateProfile(rules::payout(r.winner, 2, bet_), r.winner == 0 || r.winner == 2);
        gc_->RpcGameOver(r.winner);
    }
    void playWholeGame(int bet, int caller, int suite) {
        startGame(bet, caller);
        deal();
        chooseTrump(suite);
        playTricks(15);
        endGame();
    }
    int ignoredLines() const { return timesLogged("from the host ignored"); }

    void betChangedThenConnectionLost(int taken, int sentLater) {
        UserProfileManager::setCoins(60000);
        startGame(taken, 1);
        deal();
        chooseTrump(1);
        playTricks(5);
        EXPECT_EQ(UserProfileManager::Coins(), 60000 - taken);
        gc_->RpcSetBet(sentLater);
        EXPECT_TRUE(logged("a new bet while a game is running"));
        gc_->connectionLost();
        EXPECT_EQ(UserProfileManager::Coins(), 60000) << "the bet taken comes back";
        gc_->connectionLost();
        EXPECT_EQ(UserProfileManager::Coins(), 60000) << "once";
        EXPECT_EQ(gc_->betsPaid(), 0);
    }

    void playerDestroyedMidGame(int gone) {
        int ended = 0;
        gc_->onPlayerGone = [&] {
            ++ended;
            gc_->connectionLost();
        };
        startGame(500, 1);
        deal();
        chooseTrump(2);
        playTricks(3);
        (gone == 1 ? one_ : two_).reset();
        driver_->step(3);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(gc_->seat(gone), nullptr);
        EXPECT_EQ(UserProfileManager::Coins(), 10000) << "the bet came back";
        // What the host may still send uses no gone object.
        gc_->RpcShowScore();
        tsm_->RpcshowTrumpSelectorName();
        gc_->onRpcViewCard(gone, 0);
        gc_->OnPlayerClickCard(1);
        driver_->step(2);
        EXPECT_EQ(ended, 1);
    }
};

TEST_F(JoiningMachineTest, ALostConnectionGivesBackTheRaisedBetsStake) { betChangedThenConnectionLost(500, 50000); }
TEST_F(JoiningMachineTest, ALostConnectionGivesBackTheLoweredBetsStake) { betChangedThenConnectionLost(50000, 500); }

TEST_F(JoiningMachineTest, OwnCardsLieInTheLocalRowsAndBadValuesAreIgnored) {
    // A sound bet and a sound deal are taken; the joining machine's own cards
    // (player two) go into its local rows, the host's into the opponent's.
    hostGc_->CallRpcSetBet(2000);
    deliver();
    EXPECT_EQ(MultiPlayerGameController::BetCoins(), 2000);
    startGame(2000, 2);
    for (std::size_t k = 0; k < 6; ++k) dealOne(k);
    EXPECT_EQ(valueOf(gc_->playerOneHand[0]), deck_[0]);
    EXPECT_EQ(valueOf(gc_->playerOneHand[4]), deck_[4]);
    EXPECT_EQ(valueOf(gc_->playerTwoHand[0]), deck_[5]);
    const int coins = UserProfileManager::Coins();

    struct Case {
        const char* what;
        std::function<void()> send;
        const char* logPart;
        // Sent over the wire, the host's own copy of a remote call runs the
        // same range checks and the joining machine's refusal is the one
        // more. What only the joining machine's copy of the game refuses is
        // called here directly: in this one process the host's side would
        // otherwise run it too, on the same profile.
        int times = 2;
    };
    const std::vector<Case> cases = {
        {"a negative bet", [&] { hostGc_->CallRpcSetBet(-500); }, "RpcSetBet from the host ignored"},
        {"a bet over the table's range", [&] { hostGc_->CallRpcSetBet(1000000); }, "RpcSetBet from the host ignored"},
        {"a sound bet in the middle of a game", [&] { gc_->RpcSetBet(500); },
         "RpcSetBet from the host ignored: a new bet while a game is running", 1},
        {"a card not in the deck", [&] { hostGc_->CallRpcAssignCard({9, 9}, 1, 1, 1); },
         "RpcAssignCard from the host ignored"},
        {"a rank 7 of suit 1", [&] { hostGc_->CallRpcAssignCard({1, 7}, 1, 1, 1); },
         "RpcAssignCard from the host ignored"},
        {"a slot out of range", [&] { hostGc_->CallRpcAssignHandOpenCard({2, 9}, 2, 5); },
         "RpcAssignHandOpenCard from the host ignored"},
        {"a player 3", [&] { hostGc_->CallRpcAssignCard(deck_[6], 3, 1, 1); }, "RpcAssignCard from the host ignored"},
        {"a card dealt twice", [&] { gc_->RpcAssignCard(deck_[0], 1, 1, 1); },
         "RpcAssignCard from the host ignored: card", 1},
        {"a card dealt out of turn", [&] { gc_->RpcAssignCard(deck_[6], 1, 3, 1); },
         "dealt out of turn", 1},
        {"an open card before the hands", [&] { gc_->RpcAssignHandOpenCard(deck_[6], 1, 1); },
         "RpcAssignHandOpenCard from the host ignored", 1},
        {"a second start", [&] { gc_->RpcStartTheGame(); }, "a second start while a game is running", 1},
        {"the cards gathered up", [&] { gc_->RpcReSetGame(); }, "RpcReSetGame from the host ignored", 1},
        {"a turn of 7", [&] { hostGc_->CallRpcsetTurn(7); }, "RpcsetTurn from the host ignored"},
        {"a turn during the deal", [&] { gc_->RpcsetTurn(2); }, "RpcsetTurn from the host ignored", 1},
        {"a winner of 5", [&] { hostGc_->CallRpcGameOver(5); }, "RpcGameOver from the host ignored"},
        {"a game over during the deal", [&] { gc_->RpcGameOver(2); }, "RpcGameOver from the host ignored", 1},
        {"a trick won by 0", [&] { hostGc_->CallRpcUpdateScore(0); }, "RpcUpdateScore from the host ignored"},
        {"a trick won during the deal", [&] { gc_->RpcUpdateScore(2); },
         "RpcUpdateScore from the host ignored", 1},
        {"a card number of 16", [&] { hostGc_->CallRpcAnimateMovePlayer(16, 2); },
         "RpcAnimateMovePlayer from the host ignored"},
        {"a synchronised turn of 9", [&] { hostGc_->NetworkwhoseTurn(9); }, "whoseTurn from the host ignored", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->clear();
        const int turn = gc_->whoseTurn;
        c.send();
        deliver();
        EXPECT_EQ(timesLogged(c.logPart), c.times);
        EXPECT_EQ(MultiPlayerGameController::BetCoins(), 2000);
        EXPECT_EQ(UserProfileManager::Coins(), coins) << "one bet, taken once";
        EXPECT_EQ(gc_->whoseTurn, turn);
        EXPECT_EQ(gc_->playerOneScore + gc_->playerTwoScore, 0);
        EXPECT_EQ(gc_->gamesOver(), 0);
    }
    // None of them moved the deal on: the honest rest is taken, and the game
    // plays out and pays.
    log_->clear();
    for (std::size_t k = 6; k < rules::kDeckSize; ++k) dealOne(k);
    hostTable_->openTrumpChoice();
    chooseTrump(3);
    playTricks(15);
    endGame();
    EXPECT_EQ(ignoredLines(), 0);
    EXPECT_EQ(gc_->gamesOver(), 1);
    EXPECT_EQ(UserProfileManager::Coins(), coins + rules::payout(hostTable_->result().winner, 2, 2000));
    EXPECT_TRUE(client_.isClientReady());
}

// The joining machine names unnamed players by their seats as the host does:
// its own player (seat 2) first on its table and its score card.
TEST_F(JoiningMachineTest, UnnamedPlayersAreShownByTheirSeatsWithTheOwnFirst) {
    struct Case {
        const char* host;
        const char* joiner;
        const char* ownShown;
        const char* otherShown;
    };
    const Case cases[] = {
        {"Enter Your Name", "Enter Your Name", "Player 2", "Player 1"},
        {"", "Bo", "Bo", "Player 1"},
        {"Ann", " ", "Player 2", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.joiner);
        one_->name = c.host;
        two_->name = c.joiner;
        gc_->RpcShowScore();
        EXPECT_EQ(gc_->PlayerOneName->text, c.ownShown);
        EXPECT_EQ(gc_->PlayerTwoName->text, c.otherShown);
        if (gc_->gamesOver() > 0) gc_->RpcReSetGame();
        playWholeGame(500, 1, 2);
        const auto& rows = card_->content->children();
        ASSERT_FALSE(rows.empty());
        std::vector<std::string> texts;
        for (const auto& t : rows.back()->children())
            if (auto* text = t->getComponent<Text>()) texts.push_back(text->text);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[1], c.ownShown);
        EXPECT_EQ(texts[2], std::to_string(hostTable_->result().playerTwoScore));
        EXPECT_EQ(texts[3], c.otherShown);
        gc_->scoreBoard->setActive(false);
    }
    EXPECT_EQ(ignoredLines(), 0);
}

TEST_F(JoiningMachineTest, APayoutTheGameDidNotEarnIsNotStored) {
    const int coins = UserProfileManager::Coins();
    const int matches = UserProfileManager::TotalMatches();
    // No game has been played: nothing is due.
    gc_->onTargetUpdateProfile(1000, true);
    // A game started and fifteen tricks not played: a million is not a payout.
    startGame(500, 1);
    deal();
    const int afterBet = UserProfileManager::Coins();
    gc_->onTargetUpdateProfile(1000000, true);
    EXPECT_EQ(UserProfileManager::Coins(), afterBet);
    EXPECT_EQ(afterBet, coins - 500);
    EXPECT_EQ(UserProfileManager::TotalMatches(), matches);
    EXPECT_TRUE(logged("TargetUpdateProfile from the host ignored"));
}

// A host that changes the bet in the middle of a game and then drops the
// connection gets back exactly the bet this machine paid, either way.
// What the host says about the course of a game is taken only where this
// machine's own copy of it allows it; each refusal is logged with its reason
// and the game goes on to its honest end.
TEST_F(JoiningMachineTest, HostMessagesTheGameDoesNotAllowAreRefusedAndTheGameGoesOn) {
    struct Case {
        const char* what;
        int tricksFirst;  // honest tricks before the bad message
        std::function<void()> send;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a game over at trick 5", 5, [&] { gc_->RpcGameOver(hostTable_->tricksWon(1) > 2 ? 1 : 2); },
         "a game over after 5 of 15 tricks"},
        {"a score-card row before the end", 5, [&] { card_->RpcAddScore(3, -3); },
         "a score-card row before the game is over"},
        {"a trick won with none complete", 2, [&] { gc_->RpcUpdateScore(1); }, "a trick won with no trick complete"},
        {"a card of the wrong player's turn", 3,
         [&] {
             const int other = 3 - hostTable_->whoseTurn();
             for (int n = 1; n <= 5; ++n)
                 if (hostTable_->slot(other, n).present) {
                     gc_->onRpcThrowCard(other, hostTable_->slot(other, n).card);
                     gc_->RpcAnimateMovePlayer(n, other);
                     return;
                 }
         },
         "not that player's turn"},
        {"a card number that holds another card", 1,
         [&] {
             const int p = hostTable_->whoseTurn();
             const int n = firstLegal(p);
             int m = 1;
             while (m == n || !hostTable_->slot(p, m).present) ++m;
             gc_->onRpcThrowCard(p, hostTable_->slot(p, m).card);
             gc_->RpcAnimateMovePlayer(n, p);
         },
         ", not "},
        {"a flight with no card", 4, [&] { gc_->RpcAnimateMovePlayer(firstLegal(hostTable_->whoseTurn()), hostTable_->whoseTurn()); },
         "flies without its card"},
        {"a turn the table does not give", 6, [&] { gc_->RpcsetTurn(3 - hostTable_->whoseTurn()); },
         "where the table says"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (gc_->gamesOver() > 0) gc_->RpcReSetGame();
        UserProfileManager::setCoins(10000);
        startGame(500, 1);
        deal();
        chooseTrump(4);
        playTricks(c.tricksFirst);
        log_->clear();
        const int turn = gc_->whoseTurn;
        const int gamesOver = gc_->gamesOver();
        c.send();
        EXPECT_EQ(ignoredLines(), 1);
        EXPECT_TRUE(logged(c.reason)) << c.reason;
        EXPECT_EQ(gc_->whoseTurn, turn);
        EXPECT_EQ(gc_->gamesOver(), gamesOver);
        ASSERT_NE(gc_->table(), nullptr);
        EXPECT_EQ(gc_->table()->tricksPlayed(), c.tricksFirst);
        log_->clear();
        playTricks(15);
        endGame();
        EXPECT_EQ(ignoredLines(), 0);
        EXPECT_EQ(gc_->gamesOver(), gamesOver + 1);
        EXPECT_EQ(UserProfileManager::Coins(), 9500 + rules::payout(hostTable_->result().winner, 2, 500));
    }
}

// The automatic trump choice shows two of the caller's first four open cards;
// the trump announced must be the one they make.
TEST_F(JoiningMachineTest, AnAutomaticTrumpOtherThanTheShownCardsMakeIsRefused) {
    startGame(500, 1);
    deal();
    tsm_->RpcsetTrump(0);
    hostTable_->chooseTrump(1, 0);
    for (int i = 0; i < 5; ++i) gc_->RpcShowCardForTrumSelection(i, i == 0 || i == 2);
    const CardValue a = hostTable_->slot(1, 11).card;
    const CardValue b = hostTable_->slot(1, 13).card;
    if (a.rank == b.rank) GTEST_SKIP() << "this deal's two cards have one rank";
    const int made = a.rank > b.rank ? a.suite : b.suite;
    const int other = made % 4 + 1;
    log_->clear();
    tsm_->RpcshowTrumpSuite(other);
    EXPECT_TRUE(logged("RpcshowTrumpSuite from the host ignored: trump " + std::to_string(other) + " is not what"));
    gc_->RpcshowOpenCards(false);
    EXPECT_TRUE(logged("RpcshowOpenCards from the host ignored"));
    log_->clear();
    tsm_->RpcshowTrumpSuite(made);
    gc_->RpcshowOpenCards(false);
    EXPECT_EQ(ignoredLines(), 0);
    EXPECT_EQ(gc_->table()->trumpSuite(), made);
}

// Player numbers the host sends in a player object's variables: 1 or 2,
// each on one object, never changed.
TEST_F(JoiningMachineTest, PlayerNumbersOutOfRangeOrSwappedAreRefused) {
    auto makePlayer = [&](const char* name) {
        auto o = GameObject::create(name);
        o->setTag(Player::kTag);
        Player* p = o->addComponent<Player>();
        driver_->engine().addRoot(std::move(o));
        return p;
    };
    Player* a = makePlayer("PlayerA");
    Player* b = makePlayer("PlayerB");
    auto initial = [](Player& p, std::int32_t id) {
        NetWriter w;
        w.writeInt(id);
        w.writeInt(0);
        w.writeText("x");
        for (int i = 0; i < 4; ++i) w.writeInt(0);
        NetReader r(w.bytes());
        p.OnDeserialize(r, true);
    };
    auto numberOnly = [](Player& p, std::int32_t id) {
        NetWriter w;
        w.writeUInt(1u);
        w.writeInt(id);
        NetReader r(w.bytes());
        p.OnDeserialize(r, false);
    };
    initial(*a, 1);
    initial(*b, 2);
    EXPECT_EQ(a->PlayerID(), 1);
    EXPECT_EQ(b->PlayerID(), 2);
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const std::vector<Case> cases = {
        {"number 77", [&] { numberOnly(*a, 77); }},
        {"number 0", [&] { numberOnly(*b, 0); }},
        {"a swap", [&] { numberOnly(*a, 2); numberOnly(*b, 1); }},
        {"the other's number", [&] { numberOnly(*b, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->clear();
        c.send();
        EXPECT_TRUE(logged("from the host ignored"));
        EXPECT_EQ(a->PlayerID(), 1);
        EXPECT_EQ(b->PlayerID(), 2);
    }
    // This machine's own seat is player two's, whatever the host says.
    log_->clear();
    gc_->onTargetSetPosition(1);
    EXPECT_TRUE(logged("TargetSetPosition from the host ignored"));
    EXPECT_EQ(gc_->myPosition, 2);
}

// The host may destroy a player object at any time: the match ends as a lost
// connection would (the bet comes back), and nothing holds the gone object.
TEST_F(JoiningMachineTest, TheHostsPlayerObjectDestroyedDuringTheMatchEndsIt) { playerDestroyedMidGame(1); }
TEST_F(JoiningMachineTest, TheOwnPlayerObjectDestroyedDuringTheMatchEndsIt) { playerDestroyedMidGame(2); }

// The host plays its first card on the first frame of play, before this
// slower machine has finished turning its open cards: the turn is still this
// machine's once they have turned, and its card goes to the host.
TEST_F(JoiningMachineTest, AHostLeadingAtOnceLeavesTheTurnHereOnceTheOpenCardsHaveTurned) {
    startGame(500, 1);
    deal();
    driver_->runSeconds(3);
    chooseTrump(3, false);  // the open cards start turning here
    play(1, firstLegal(1));  // and the host's card arrives at once
    EXPECT_EQ(gc_->whoseTurn, 2);
    driver_->runSeconds(2);  // the turning ends
    EXPECT_EQ(gc_->whoseTurn, 2) << "the turn stays with this machine";
    const int n = firstLegal(2);
    gc_->OnPlayerClickCard(n);
    ASSERT_EQ(two_->flown.size(), 1u) << "the card was sent to the host";
    EXPECT_EQ(two_->flown[0], n);
    EXPECT_EQ(two_->thrown[0], hostTable_->slot(2, n).card);
    EXPECT_EQ(gc_->whoseTurn, -1) << "no second card before the host has taken this one";
    EXPECT_EQ(ignoredLines(), 0);
}

// The game begun that a lost connection cancels is counted back by one, and
// a claimed counter stays claimed.
// What the joining machine's table says while it waits for the host: the
// bet before the game, the host's trump choice, the next game.
TEST_F(JoiningMachineTest, TheTableSaysTheBetAndWhomItWaitsFor) {
    auto* selector = driver_->findComponent<MPSelectTrumpCaller>("Selector");
    ASSERT_NE(selector, nullptr);
    gc_->RpcSetBet(700);
    selector->RpcSelectTrump();
    EXPECT_EQ(driver_->text("TrumpCallerBet"), "Bet: 700 coins each");

    startGame(700, 1);
    deal();
    driver_->step(1);
    EXPECT_EQ(gc_->gameOverText->text, "Waiting for Host to choose trump");
    EXPECT_TRUE(gc_->gameOverText->enabled());
    chooseTrump(2);
    EXPECT_FALSE(gc_->gameOverText->enabled()) << "still shows \"" << gc_->gameOverText->text << "\"";

    gc_->OnClickPlayAgain();
    EXPECT_EQ(gc_->gameOverText->text, "Waiting for Host to start the next game");
    EXPECT_TRUE(gc_->gameOverText->enabled());
}

// The host says who cannot pay the next bet: this table says it, by name for
// the other player, and Play Again leaves the match with that message.
TEST_F(JoiningMachineTest, AShortfallIsSaidAndPlayAgainLeavesWithIt) {
    struct Case {
        int pid;
        const char* said;
    };
    const Case cases[] = {{1, "Host does not have the 700 coins for this bet"},
                          {2, "You do not have the 700 coins for this bet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        gc_->RpcSetBet(700);
        std::string leftWith;
        gc_->onMatchOver = [&](const std::string& m) { leftWith = m; };
        gc_->RpcShortOfCoins(c.pid);
        EXPECT_EQ(gc_->shortfall(), c.said);
        EXPECT_EQ(gc_->gameOverText->text, c.said);
        gc_->OnClickPlayAgain();
        EXPECT_EQ(leftWith, c.said);
        EXPECT_EQ(gc_->gameOverText->text, c.said) << "not \"waiting for the next game\"";
    }
    gc_->RpcShortOfCoins(3);
    EXPECT_TRUE(logged("RpcShortOfCoins"));
}

// Leaving on purpose during a game: whoever stays takes the pot (his stake
// back and the leaver's), the leaver gets nothing back, both count the game
// and its record ends with the stayer's win; the connection's end that
// follows returns nothing more. Between games leaving costs nothing.
TEST_F(JoiningMachineTest, ALeaveOnPurposeGivesThePotToTheOneWhoStays) {
    struct Case {
        const char* name;
        bool hostLeaves;  // else this machine's player leaves
        bool inGame;
        int coinsAfter;   // from 10000, the bet 500
        int wins;
        int leavesSent;
        const char* notice;
    };
    const Case cases[] = {
        {"the host leaves", true, true, 10500, 1, 0, "Host left the game; you win the pot of 1000"},
        {"this player leaves", false, true, 9500, 0, 1, "You left the game and lost your bet of 500"},
        {"this player leaves between games", false, false, 10000, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        two_->leaves = 0;
        std::vector<nlohmann::json> events;
        GameRecord::setListener([&](const nlohmann::json& e) { events.push_back(e); });
        std::string leftWith = "(stayed)";
        gc_->onMatchOver = [&](const std::string& m) { leftWith = m; };
        const int matchesBefore = UserProfileManager::TotalMatches();
        if (c.inGame) {
            startGame(500, 1);
            deal();
            chooseTrump(2);
            playTricks(4);
        }
        if (c.hostLeaves)
            gc_->RpcForfeit(1);
        else
            gc_->leaveOnPurpose();
        // A leave of this machine's counts once the host has it (here at
        // once: the test's seat sends nothing), at the table's next frame.
        deliver();
        driver_->step(1);
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(two_->leaves, c.leavesSent);
        EXPECT_EQ(gc_->endNotice(), c.notice);
        EXPECT_FALSE(gc_->gameInProgress());
        EXPECT_EQ(UserProfileManager::TotalMatches(), matchesBefore + (c.inGame ? 1 : 0));
        EXPECT_EQ(UserProfileManager::MatchWin(), c.wins);
        EXPECT_EQ(gc_->payoutsReceived() - gc_->betsPaid(), c.coinsAfter - 10000);
        if (c.inGame) {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back()["event"], "end");
            EXPECT_EQ(events.back()["result"], c.hostLeaves ? 1 : 2) << "1: this machine's player won";
            EXPECT_EQ(events.back()["coinsAfter"], c.coinsAfter);
        }
        // The one who stays ends once its answer has reached the leaver.
        deliver();
        driver_->step(1);
        EXPECT_EQ(leftWith, c.inGame ? c.notice : "(stayed)") << "both end the match once it is settled";
        // The other machine goes: nothing more moves.
        gc_->connectionLost();
        gc_->RpcForfeit(1);
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        GameRecord::setListener({});
    }
}

// After a return the host's table is checked against the copy: one that
// agrees is said in the log, a damaged, oversized or different one refused
// with its reason, and nothing on the table changes either way.
TEST_F(JoiningMachineTest, TheHostsTableAfterAReturnIsCheckedAgainstTheCopy) {
    startGame(500, 1);
    deal();
    chooseTrump(2);
    playTricks(2);
    ASSERT_NE(gc_->table(), nullptr);
    const rules::TableState before = *gc_->table();
    const std::string agreeing = TableSnapshot::write(before, 2, gc_->gamesOver(), 500);
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"the same table", agreeing, "the host's table agrees with this one"},
        {"damaged", "V1 g0 b500", "RpcResumeState from the host ignored: a damaged table"},
        {"oversized", agreeing + std::string(250, '-'), "RpcResumeState from the host ignored: a table of"},
        {"another bet", TableSnapshot::write(before, 2, gc_->gamesOver(), 1000),
         "RpcResumeState from the host ignored: it differs: a bet of 1000 there, 500 here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc_->RpcResumeState(c.text);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_EQ(gc_->table()->tricksPlayed(), before.tricksPlayed());
        EXPECT_EQ(gc_->table()->whoseTurn(), before.whoseTurn());
    }
}

// The host can only say that its own player left, and only during a game.
TEST_F(JoiningMachineTest, AForfeitTheHostMayNotAnnounceIsRefusedAndTheGameGoesOn) {
    gc_->RpcForfeit(1);
    EXPECT_TRUE(logged("a leave with no game running"));
    startGame(500, 1);
    deal();
    for (int pid : {2, 3, 0}) gc_->RpcForfeit(pid);
    EXPECT_EQ(timesLogged("RpcForfeit"), 4);
    EXPECT_TRUE(gc_->gameInProgress());
    EXPECT_EQ(UserProfileManager::Coins(), 9500);
    EXPECT_EQ(gc_->endNotice(), "");
}

// The back key and the Menu button ask first during a game, naming the bet
// and the opponent, and the table's clock runs on meanwhile (the host's
// machine keeps playing); between games the question has no bet in it.
// The link goes just after this player's leave, before the host has it, and
// comes back with almost nothing left of the wait: the host hears the leave
// then and settles it as a forfeit at once, so this machine must wait for the
// answer on its way rather than give the leave up as untold (and take back a
// bet the host has already paid out).
TEST_F(JoiningMachineTest, ALeaveWhoseLinkIsBackAtTheLastMomentWaitsForTheAnswer) {
    double clock = 1000;
    gc_->clock = [&] { return clock; };
    gc_->graceSeconds = [] { return 10.0; };
    client_.hooks().clientHold = [&](const NetConnectionRef&) {
        gc_->peerSilent(10);
        return true;
    };
    client_.hooks().clientResume = [&](const NetConnectionRef&) { gc_->peerBack(); };
    std::string leftWith;
    gc_->onMatchOver = [&](const std::string& m) { leftWith = m; };
    startGame(500, 1);
    deal();
    chooseTrump(2);
    playTricks(2);
    // A numbered message in the leave's place (the test's seat sends none),
    // lost on the wire.
    client_.loseNextMessageTo(client_.connectionToServer());
    client_.sendCommand(*gc_, 0x1EAF1EAF, NetWriter{});
    ASSERT_TRUE(gc_->leaveOnPurpose());
    client_.loseLink(client_.connectionToServer());
    ASSERT_TRUE(client_.isResuming());
    clock += 9.9;
    ASSERT_TRUE(test::pumpUntil({&host_, &client_}, [&] { return !client_.isResuming(); }));
    // The old wait is over before the answer is here.
    clock += 0.2;
    driver_->step(1);
    EXPECT_EQ(leftWith, "") << "given up with the answer on its way";
    ASSERT_TRUE(test::pumpUntil({&host_, &client_}, [&] {
        driver_->step(1);
        return !leftWith.empty();
    }));
    EXPECT_EQ(leftWith, "You left the game and lost your bet of 500");
    EXPECT_EQ(UserProfileManager::Coins(), 9500);
    EXPECT_EQ(gc_->payoutsReceived() - gc_->betsPaid(), -500);
}

TEST_F(JoiningMachineTest, LeavingAsksWithTheBetAndTheOpponentAndTheClockRunsOn) {
    auto* quit = driver_->findComponent<WindowManager>("WindowManager");
    ASSERT_NE(quit, nullptr);
    auto* menuButton = driver_->findComponent<Button>("BackButton");
    ASSERT_NE(menuButton, nullptr);
    quit->DoQuit();
    EXPECT_EQ(quit->question->text, "Leave the game?");
    quit->DoConfirmQuitNo();

    startGame(700, 1);
    deal();
    ASSERT_TRUE(menuButton->press());
    EXPECT_TRUE(quit->QuitCanvas->activeSelf()) << "the Menu button asks during a game";
    EXPECT_EQ(quit->question->text, "Leave the game? You lose your bet of 700 to Host");
    EXPECT_EQ(driver_->engine().time().timeScale(), 1.0f);
    quit->DoConfirmQuitNo();
    one_->name = "Alice";
    quit->DoQuit();
    EXPECT_EQ(quit->question->text, "Leave the game? You lose your bet of 700 to Alice");
    EXPECT_EQ(driver_->engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(gc_->gameInProgress()) << "asking costs nothing";
}

TEST_F(JoiningMachineTest, ALostConnectionCountsTheGameBegunBackByOneAndLeavesItClaimed) {
    SettingsStore& settings = driver_->engine().settings();
    settings.setString(AchievementInterface::keyOf(1), AchievementRecord{17, true}.toText());
    startGame(500, 1);
    EXPECT_EQ(AchievementRecord::parse(settings.getString("1")), (AchievementRecord{18, true}));
    deal();
    gc_->connectionLost();
    EXPECT_EQ(AchievementRecord::parse(settings.getString("1")), (AchievementRecord{17, true}));
}

// The joining machine's table, like the one against the computer, dims the
// face-up cards that may not be played and says why one is refused.
// The trick the host has decided is shown here from this machine's own copy:
// the winner's card raised, the other dimmed, both on their way to the
// winner's count before the host clears the table; no one's turn meanwhile.
TEST_F(JoiningMachineTest, AWonTrickIsMarkedAndGoesToItsWinnerBeforeTheHostClearsIt) {
    startGame(500, 1);
    deal();
    chooseTrump(1);
    Text* turn = gc_->whoseTurnText.get();
    GameObject* slotOf[3] = {nullptr, gc_->handOne.get(), gc_->handTwo.get()};
    const Vector3 rest[3] = {{}, slotOf[1]->transform().position(), slotOf[2]->transform().position()};
    for (int trick = 1; trick <= 4; ++trick) {
        SCOPED_TRACE("trick " + std::to_string(trick));
        const int leader = hostTable_->whoseTurn();
        play(leader, firstLegal(leader));
        EXPECT_TRUE(turn->visible()) << "the follower's turn";
        play(3 - leader, firstLegal(3 - leader), false);
        const int winner = hostTable_->completedTricks().back().winner;
        ASSERT_NE(gc_->table(), nullptr);
        ASSERT_EQ(gc_->table()->completedTricks().size(), static_cast<std::size_t>(trick));
        GameObject* won = slotOf[winner];
        GameObject* lost = slotOf[3 - winner];
        EXPECT_GT(won->transform().localScale.x, 1.0f);
        EXPECT_EQ(lost->transform().localScale.x, 1.0f);
        EXPECT_EQ(lost->getComponent<Image>()->color, TableTexts::kDimmedCard);
        EXPECT_FALSE(turn->visible());
        EXPECT_FALSE(gc_->whoseTurnCaption->visible());

        driver_->runSeconds(0.4);  // the second card has landed
        EXPECT_EQ(won->transform().position(), rest[winner]);
        driver_->runSeconds(0.4);
        // The own count is player one's line on this machine.
        const Text* count = (winner == 2 ? gc_->playerOneScoreText : gc_->playerTwoScoreText).get();
        const Vector3 into = count->gameObject().transform().position();
        for (int p : {1, 2}) {
            EXPECT_LT(Vector3::distance(slotOf[p]->transform().position(), into), Vector3::distance(rest[p], into))
                << "card of player " << p;
            EXPECT_LT(slotOf[p]->transform().localScale.x, 1.0f);
        }

        gc_->RpchideTableCard();
        for (int p : {1, 2}) {
            EXPECT_FALSE(slotOf[p]->getComponent<Image>()->visible());
            EXPECT_EQ(slotOf[p]->transform().position(), rest[p]);
            EXPECT_EQ(slotOf[p]->transform().localScale.x, 1.0f);
            EXPECT_EQ(slotOf[p]->getComponent<Image>()->color, Color::white());
        }
        gc_->RpcsetTurn(winner);
        EXPECT_TRUE(turn->visible());
    }
}

TEST_F(JoiningMachineTest, CardsThatMayNotBePlayedAreDimmedAndARefusalSaysWhy) {
    startGame(500, 1);
    deal();
    chooseTrump(1);
    // The host leads a card of a suit this machine holds face up, and one it
    // does not: then some face-up cards may not follow.
    int lead = 0;
    for (int n = 1; n <= 15 && !lead; ++n) {
        if (!hostTable_->mayPlay(1, n)) continue;
        const int suite = hostTable_->slot(1, n).card.suite;
        int follow = 0, other = 0;
        for (int m = 1; m <= 15; ++m) {
            const rules::TableSlot& s = hostTable_->slot(2, m);
            if (!s.present || !s.faceUp) continue;
            (s.card.suite == suite ? follow : other) += 1;
        }
        if (follow > 0 && other > 0) lead = n;
    }
    ASSERT_NE(lead, 0) << "this deal has no lead that restricts the follower";
    auto imageColor = [&](int n) { return two_->getPlayerSelectedCardObject(n)->getComponent<Image>()->color; };
    for (int n = 1; n <= 15; ++n) {
        if (two_->getPlayerSelectedCardObject(n)) {
            EXPECT_EQ(imageColor(n), Color::white()) << "not this machine's turn";
        }
    }
    play(1, lead);
    ASSERT_EQ(gc_->whoseTurn, 2);
    int refused = 0;
    for (int n = 1; n <= 15; ++n) {
        const rules::TableSlot& s = hostTable_->slot(2, n);
        if (!s.present || !s.faceUp) continue;
        const bool may = hostTable_->mayPlay(2, n);
        EXPECT_EQ(imageColor(n), may ? Color::white() : TableTexts::kDimmedCard) << "card " << n;
        if (!may) refused = n;
    }
    ASSERT_NE(refused, 0);
    gc_->OnPlayerClickCard(refused);
    EXPECT_TRUE(two_->flown.empty());
    EXPECT_EQ(gc_->turnStatusText->text, "Illegal Move");
    EXPECT_TRUE(gc_->illegalReasonText->visible());
    EXPECT_EQ(gc_->illegalReasonText->text.rfind("Follow " + TableTexts::suitSymbol(hostTable_->ledCard().suite), 0), 0u)
        << gc_->illegalReasonText->text;
}

// An honest host's games with any of its calls thrown in between, values
// mostly in range: the joining machine never crashes, and its coins move only
// by the bets it took and the payouts it accepted.
TEST_F(JoiningMachineTest, HostCallsThrownIntoHonestGamesNeverMoveCoinsOutsideTheLedger) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto card = [&] { return CardValue{any(0, 5), any(6, 15)}; };
        UserProfileManager::setCoins(1000000);  // never too few for a bet: the table stays
        const int start = UserProfileManager::Coins();
        const long long paidBefore = gc_->betsPaid();
        const long long receivedBefore = gc_->payoutsReceived();
        const std::vector<std::function<void()>> calls = {
            [&] { gc_->RpcSetBet(any(0, 3) * 500); },
            [&] { gc_->RpcSetTrumpCaller(any(0, 3)); },
            [&] { gc_->RpcStartTheGame(); },
            [&] { gc_->RpcReSetGame(); },
            [&] { gc_->RpcAssignCard(any(0, 1) ? card() : deck_[static_cast<std::size_t>(any(0, 29))], any(0, 3), any(-1, 5), any(0, 3)); },
            [&] { gc_->RpcAssignHandOpenCard(card(), any(0, 3), any(-1, 5)); },
            [&] { gc_->RpcshowOpenCards(any(0, 1) == 1); },
            [&] { gc_->RpcShowCardForTrumSelection(any(-1, 5), any(0, 1) == 1); },
            [&] { gc_->onRpcViewCard(any(0, 3), any(-1, 5)); },
            [&] { gc_->onRpcThrowCard(any(0, 3), any(0, 1) ? card() : deck_[static_cast<std::size_t>(any(0, 29))]); },
            [&] { gc_->RpcAnimateMovePlayer(any(0, 16), any(0, 3)); },
            [&] { gc_->RpcsetTurn(any(-2, 3)); },
            [&] { gc_->RpchideTableCard(); },
            [&] { gc_->RpcUpdateScore(any(0, 3)); },
            [&] { gc_->RpcGameOver(any(-1, 3)); },
            [&] { gc_->onTargetUpdateProfile(any(0, 4) * 500, any(0, 1) == 1); },
            [&] { tsm_->RpcsetTrump(any(-1, 5)); },
            [&] { tsm_->RpcshowTrumpSuite(any(-1, 5)); },
            [&] { card_->RpcAddScore(any(-8, 8), any(-8, 8)); },
            [&] { gc_->OnPlayerClickCard(any(0, 16)); },
            [&] { driver_->step(any(1, 30)); },
        };
        auto balanced = [&] {
            return UserProfileManager::Coins() ==
                   start - (gc_->betsPaid() - paidBefore) + (gc_->payoutsReceived() - receivedBefore);
        };
        auto maybeThrowIn = [&] {
            if (any(0, 9) < 3) calls[static_cast<std::size_t>(any(0, static_cast<int>(calls.size()) - 1))]();
            ASSERT_TRUE(balanced());
        };
        for (int game = 0; game < 3; ++game) {
            if (gc_->gamesOver() > 0 || gc_->gameInProgress()) gc_->RpcReSetGame();
            startGame(500 * any(1, 3), any(1, 2), seed * 10 + static_cast<unsigned>(game));
            maybeThrowIn();
            for (std::size_t k = 0; k < rules::kDeckSize; ++k) {
                dealOne(k);
                maybeThrowIn();
            }
            hostTable_->openTrumpChoice();
            chooseTrump(any(1, 4));
            maybeThrowIn();
            while (hostTable_->phase() == rules::TablePhase::Play) {
                const int p = hostTable_->whoseTurn();
                play(p, firstLegal(p));
                maybeThrowIn();
            }
            endGame();
            ASSERT_TRUE(balanced());
        }
        EXPECT_GT(ignoredLines(), 0);
    }
    // Some games get through what is thrown in (one a refused part puts out
    // of step with the host stays unfinished, and so does the match).
    EXPECT_GE(gc_->gamesOver(), 1);
}

}  // namespace
}  // namespace vantor
