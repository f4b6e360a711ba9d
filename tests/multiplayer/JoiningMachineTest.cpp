// The joining machine's side of the match over a real loopback connection:
// the host here is a bare session whose controller sends what a hostile host
// might; the joining machine is the real scene, and must refuse and store
// nothing.

#include "cards/Card.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

// A player object as the joining machine holds it; nothing is sent.
class QuietSeat final : public MatchSeat {
public:
    // Id 1 stands for the player at the other end and gets the name "Host"; the fixture builds
    // only ids 1 and 2, so "Me" goes to the joining machine's own player.
    explicit QuietSeat(int id) : id_(id), name(id == 1 ? "Host" : "Me") {}
    std::int32_t PlayerID() const override { return id_; }
    std::string playerName() const override { return name; }
    std::int32_t playerImage() const override { return 0; }
    NetConnectionRef netCon() const override { return nullptr; }
    // The outgoing calls from here on have empty bodies, so whatever the controller asks of a seat
    // ends here. What a test sees on the joining machine then comes from the host session's calls
    // or from its own direct calls.
    void CallRpcThrowCard(CardValue) override {}
    void CallRpcViewCard(std::int32_t) override {}
    void CallCmdThrowCard(CardValue) override {}
    void CallCmdAnimateMovePlayer(std::int32_t, std::int32_t) override {}
    void CallCmdViewCard(std::int32_t) override {}
    void CallCmdSetTurn(std::int32_t) override {}
    void CallCmdsetTrump(std::int32_t) override {}
    void CallCmdSendVibrate() override {}
    void CallTargettrumpSelection(const NetConnectionRef&) override {}
    void CallTargetSetPosition(const NetConnectionRef&) override {}
    void CallTargetSetName(const NetConnectionRef&) override {}
    void CallTargetUpdateProfile(const NetConnectionRef&, std::int32_t, bool) override {}
    void CallTargetSendVibrate(const NetConnectionRef&) override {}

private:
    int id_;

public:
    // Public so that a test can rename a seat between cases without building a new one.
    std::string name;
};

// Both ends run in one process. hostGc_ sends through host_, client_ receives and hands the calls
// to gc_, the controller of the loaded scene. Nothing moves between the two until a test pumps the
// sessions, so a call made on hostGc_ needs deliver() before its effect on gc_ can be checked.
class JoiningMachineTest : public ::testing::Test {
protected:
    // The order matters: the log sink and the coin balance are in place before the scene loads,
    // the host listens before the client connects, and the seats are set only once the connection
    // is ready.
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
        // The instance pointer is static and shared by both controllers in this process. It is set
        // to the scene's one after the host's has been created, so a lookup through it finds the
        // joining machine.
        MultiPlayerGameController::instance = gc_;

        std::string error;
        // Port 0 lets the system pick a free port, so parallel runs don't collide. The client has
        // to ask host_.port() for the real number afterwards.
        ASSERT_TRUE(host_.startHost(0, error)) << error;
        host_.receive();
        host_.adoptSceneObjects({hostObject_->getComponent<NetworkIdentity>()});
        ASSERT_TRUE(client_.startClient("127.0.0.1", host_.port(), error)) << error;
        std::vector<NetworkIdentity*> ids;
        for (const char* name : {"GameController", "ScorecardManager", "Selector", "SetupScene"})
            ids.push_back(driver_->findComponent<NetworkIdentity>(name));
        // The scene's objects are handed over before the first pump of the client, so they are
        // known to its session by the time a test's calls are delivered.
        client_.adoptSceneObjects(ids);
        ASSERT_TRUE(test::pumpUntil({&host_, &client_}, [&] { return client_.isClientReady(); }));

        // Position 2 makes this machine the second seat, which is why player two's cards are
        // expected in the playerOne rows. The cards are spawned last, with the seats and the
        // position already known.
        gc_->setPlayers(&one_, &two_);
        gc_->onTargetSetPosition(2);
        gc_->SpawnNewCards();
    }
    // Both sessions stop while the scene and the host's object still exist, because the fixture's
    // members are destroyed only after this returns.
    void TearDown() override {
        Log::removeSink(log_);
        client_.stopClient();
        host_.stopHost();
    }
    // Lets the host's calls arrive.
    void deliver() {
        // A fixed number of rounds rather than a condition, since a refused call leaves no change
        // in the game to wait for. What the host flushes in one round can be read by the client in
        // a later one.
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
        // An entry counts once however often it contains the text.
        for (const auto& e : log_->entries()) n += e.message.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // A null object and an object without a Card both read as CardValue{}, so comparing with that
    // value means "no card was assigned here".
    static CardValue valueOf(const Ptr<GameObject>& g) {
        const Card* c = g ? g->getComponent<Card>() : nullptr;
        return c ? c->cardValue : CardValue{};
    }

    // Declared first and therefore destroyed last, after the sessions and the host's object.
    std::unique_ptr<HeadlessDriver> driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Session host_;
    Session client_;
    std::unique_ptr<GameObject> hostObject_;
    // Both pointers are borrowed: hostObject_ holds the host's controller, and the driver's scene
    // holds the other.
    MultiPlayerGameController* hostGc_ = nullptr;
    MultiPlayerGameController* gc_ = nullptr;
    QuietSeat one_{1}, two_{2};
};

// Valid calls come first and set a baseline: a bet of 2000 and cards in slots 0 and 4, with slot 1
// left empty. Each bad call is then measured against that state.
TEST_F(JoiningMachineTest, OwnCardsLieInTheLocalRowsAndBadValuesAreIgnored) {
    // A sound bet and sound cards are taken; the joining machine's own cards
    // (player two) go into its local rows, the host's into the opponent's.
    hostGc_->CallRpcSetBet(2000);
    hostGc_->CallRpcAssignCard({1, 8}, 2, 0, 1);
    hostGc_->CallRpcAssignCard({1, 9}, 1, 0, 1);
    hostGc_->CallRpcAssignHandOpenCard({4, 14}, 2, 4);
    deliver();
    EXPECT_EQ(MultiPlayerGameController::BetCoins(), 2000);
    EXPECT_EQ(valueOf(gc_->playerOneHand[0]), (CardValue{1, 8}));
    EXPECT_EQ(valueOf(gc_->playerTwoHand[0]), (CardValue{1, 9}));
    EXPECT_EQ(valueOf(gc_->playerOneHandOpen[4]), (CardValue{4, 14}));

    struct Case {
        const char* what;
        std::function<void()> send;
        const char* logPart;
        // The host's own copy of a remote call runs the same checks; the
        // joining machine's refusal is the one more.
        int times = 2;
    };
    // The bad card calls with a valid slot aim at slot 1, the one checked as empty after each
    // case. Slots run from 0 to 4, so 5 is the first one past the end. The synchronised value at
    // the end expects a single log entry, the joining machine's own.
    const std::vector<Case> cases = {
        {"a negative bet", [&] { hostGc_->CallRpcSetBet(-500); }, "RpcSetBet from the host ignored"},
        {"a bet over the table's range", [&] { hostGc_->CallRpcSetBet(1000000); }, "RpcSetBet from the host ignored"},
        {"a card not in the deck", [&] { hostGc_->CallRpcAssignCard({9, 9}, 2, 1, 1); },
         "RpcAssignCard from the host ignored"},
        {"a rank 7 of suit 1", [&] { hostGc_->CallRpcAssignCard({1, 7}, 2, 1, 1); },
         "RpcAssignCard from the host ignored"},
        {"a slot out of range", [&] { hostGc_->CallRpcAssignHandOpenCard({2, 9}, 2, 5); },
         "RpcAssignHandOpenCard from the host ignored"},
        {"a player 3", [&] { hostGc_->CallRpcAssignCard({2, 10}, 3, 1, 1); }, "RpcAssignCard from the host ignored"},
        {"a turn of 7", [&] { hostGc_->CallRpcsetTurn(7); }, "RpcsetTurn from the host ignored"},
        {"a winner of 5", [&] { hostGc_->CallRpcGameOver(5); }, "RpcGameOver from the host ignored"},
        {"a trick won by 0", [&] { hostGc_->CallRpcUpdateScore(0); }, "RpcUpdateScore from the host ignored"},
        {"a card number of 16", [&] { hostGc_->CallRpcAnimateMovePlayer(16, 2); },
         "RpcAnimateMovePlayer from the host ignored"},
        {"a synchronised turn of 9", [&] { hostGc_->NetworkwhoseTurn(9); }, "whoseTurn from the host ignored", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share a log text, so the entries of earlier cases have to go before this
        // one is counted.
        log_->clear();
        // Read anew for each case, so the test doesn't depend on which turn the scene starts with.
        const int turn = gc_->whoseTurn;
        c.send();
        deliver();
        EXPECT_EQ(timesLogged(c.logPart), c.times);
        EXPECT_EQ(MultiPlayerGameController::BetCoins(), 2000);
        EXPECT_EQ(valueOf(gc_->playerOneHand[1]), CardValue{});
        EXPECT_EQ(valueOf(gc_->playerTwoHand[1]), CardValue{});
        EXPECT_EQ(gc_->whoseTurn, turn);
        EXPECT_EQ(gc_->playerOneScore + gc_->playerTwoScore, 0);
    }
    // The session is still up.
    EXPECT_TRUE(client_.isClientReady());
}

// The joining machine names unnamed players by their seats as the host does:
// its own player (seat 2) first on its table and its score card.
TEST_F(JoiningMachineTest, UnnamedPlayersAreShownByTheirSeatsWithTheOwnFirst) {
    // An empty name, a blank one and the input field's prompt text all count as unnamed. With host
    // "" and joiner "Bo", the table shows "Bo" first and "Player 1" second.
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
    auto* card = driver_->findComponent<MPScoreCardManager>("ScorecardManager");
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.joiner);
        one_.name = c.host;
        two_.name = c.joiner;
        // Called directly on the joining machine's controller, so no pumping is needed before the
        // captions are read.
        gc_->RpcShowScore();
        EXPECT_EQ(gc_->PlayerOneName->text, c.ownShown);
        EXPECT_EQ(gc_->PlayerTwoName->text, c.otherShown);
        // The second argument is the joining player's score. The row must show -1 beside its own
        // name, which proves that the scores change places together with the names.
        card->RpcAddScore(1, -1);
        gc_->RpcGameOver(1);
        const auto& rows = card->content->children();
        ASSERT_FALSE(rows.empty());
        std::vector<std::string> texts;
        // Each pass adds a score, so the newest row is the last one.
        for (const auto& t : rows.back()->children())
            if (auto* text = t->getComponent<Text>()) texts.push_back(text->text);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[1], c.ownShown);
        EXPECT_EQ(texts[2], "-1");
        EXPECT_EQ(texts[3], c.otherShown);
        gc_->scoreBoard->setActive(false);
    }
}

// The balance after the bet also settles the first payout: had its 1000 coins been stored,
// afterBet would not equal the starting coins less the bet.
TEST_F(JoiningMachineTest, APayoutTheGameDidNotEarnIsNotStored) {
    const int coins = UserProfileManager::Coins();
    const int matches = UserProfileManager::TotalMatches();
    // No game has been played: nothing is due.
    gc_->onTargetUpdateProfile(1000, true);
    // A game started and fifteen tricks not played: a million is not a payout.
    MultiPlayerGameController::TrumpCaller = 1;
    gc_->RpcStartTheGame();
    const int afterBet = UserProfileManager::Coins();
    gc_->onTargetUpdateProfile(1000000, true);
    EXPECT_EQ(UserProfileManager::Coins(), afterBet);
    EXPECT_EQ(afterBet, coins - MultiPlayerGameController::BetCoins());
    EXPECT_EQ(UserProfileManager::TotalMatches(), matches);
    EXPECT_TRUE(logged("TargetUpdateProfile from the host ignored"));
}

}  // namespace
}  // namespace vantor
