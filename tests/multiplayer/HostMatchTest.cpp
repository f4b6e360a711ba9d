// The two-device match played out on the host: the host's own player clicks
// its cards, the joining player's commands arrive as the lobby's player
// object hands them over, and every refused command is checked to change
// nothing. The joining machine's side of the wire is in the two-process
// tests.

#include "cards/Card.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/Transform.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "match/GameRecord.h"

#include <nlohmann/json.hpp>
#include "multiplayer/MPScoreCardManager.h"
#include "modes/MatchAutoPlayer.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/SetupScene.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// A player object as the host holds it. Player one is the host's own: its
// targeted calls run here. Player two's targeted calls would go to the
// joining machine and are only recorded; its commands go to the host's
// referee, as the networked player hands them over.
class SeatOnHost final : public MatchSeat {
public:
    SeatOnHost(int id, std::string name, NetConnectionRef con) : id_(id), name_(std::move(name)), con_(std::move(con)) {}

    // Must be set before any call arrives, since the methods below use it unchecked. SetUp does so
    // for both seats.
    MultiPlayerGameController* gc = nullptr;
    std::vector<std::string> refusals;   // the host's reasons for refused commands
    std::vector<std::pair<int, bool>> payouts;  // player two's TargetUpdateProfile
    // Rises only on player two's seat; on player one's the choice opens in the host's own scene
    // instead.
    int trumpChoicesOpened = 0;
    // Counted on whichever seat receives the call; nothing vibrates in the tests.
    int vibrationsSent = 0;

    std::int32_t PlayerID() const override { return id_; }
    std::string playerName() const override { return name_; }
    void rename(std::string name) { name_ = std::move(name); }
    std::int32_t playerImage() const override { return id_; }
    std::int32_t coins() const override { return coinsSaid; }
    NetConnectionRef netCon() const override { return con_; }
    std::int32_t coinsSaid = -1;  // what the joining machine said it has

    void CallRpcThrowCard(CardValue v) override { gc->onRpcThrowCard(id_, v); }
    void CallRpcViewCard(std::int32_t i) override { gc->onRpcViewCard(id_, i); }
    void CallCmdThrowCard(CardValue v) override { note(gc->hostCmdThrowCard(*this, v)); }
    void CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) override {
        note(gc->hostCmdAnimateMovePlayer(*this, i, pid));
    }
    void CallCmdViewCard(std::int32_t i) override { note(gc->hostCmdViewCard(*this, i)); }
    void CallCmdSetTurn(std::int32_t i) override { note(gc->hostCmdSetTurn(*this, i)); }
    void CallCmdsetTrump(std::int32_t suite) override { note(gc->hostCmdsetTrump(*this, suite)); }
    void CallCmdSendVibrate() override { note(gc->hostCmdSendVibrate(*this)); }
    void CallCmdLeave() override { note(gc->hostJoinerLeaves(*this)); }
    void CallTargettrumpSelection(const NetConnectionRef&) override {
        if (id_ == 1)
            gc->onTargettrumpSelection();
        else
            ++trumpChoicesOpened;
    }
    void CallTargetSetPosition(const NetConnectionRef&) override {
        if (id_ == 1) gc->onTargetSetPosition(1);
    }
    void CallTargetSetName(const NetConnectionRef&) override {}
    void CallTargetUpdateProfile(const NetConnectionRef&, std::int32_t coins, bool win) override {
        if (id_ == 1)
            gc->onTargetUpdateProfile(coins, win);
        else
            payouts.emplace_back(coins, win);
    }
    void CallTargetSendVibrate(const NetConnectionRef&) override { ++vibrationsSent; }

private:
    // A verdict holds a reason when the command was refused and is empty when it was accepted, so
    // refusals grows by one per refused command and stays empty in an honest game.
    void note(const MultiPlayerGameController::Verdict& v) {
        if (v) refusals.push_back(*v);
    }
    int id_;
    std::string name_;
    NetConnectionRef con_;
};

class HostMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        // A fixed seed makes the engine's random choices repeat from run to run. Together with the
        // seeds in the tests it settles how a game goes.
        options.seed = 7;
        driver_ = std::make_unique<HeadlessDriver>(std::move(options));
        SceneCatalog::registerAll(driver_->engine());
        Log::addSink(log_);
        UserProfileManager::loadProfile();
        UserProfileManager::setCoins(10000);
        // The order matters from here on: the scene has to be loaded before its components can be
        // found, and the session has to be hosting before it adopts them and supplies the local
        // connection for player one.
        ASSERT_TRUE(driver_->loadScene("MultiplayerGame"));
        std::string error;
        ASSERT_TRUE(session_.startHost(0, error)) << error;
        session_.receive();
        std::vector<NetworkIdentity*> ids;
        for (const char* name : {"GameController", "ScorecardManager", "Selector", "SetupScene"})
            ids.push_back(driver_->findComponent<NetworkIdentity>(name));
        session_.adoptSceneObjects(ids);
        gc_ = driver_->findComponent<MultiPlayerGameController>("GameController");
        ASSERT_NE(gc_, nullptr);
        one_ = std::make_unique<SeatOnHost>(1, "Hosting", session_.localConnection());
        // Player two has no connection, as no second machine takes part; its seat records what
        // would have been sent.
        two_ = std::make_unique<SeatOnHost>(2, "Joining", nullptr);
        one_->gc = two_->gc = gc_;
        gc_->setPlayers(one_.get(), two_.get());
        // The controller reads the test's clock, so its time limits move only when a test changes
        // clock_, however many frames are run.
        gc_->clock = [this] { return clock_; };
    }
    // The sink is taken out of the log before the fixture that shares it goes away, so later tests
    // do not write into it.
    void TearDown() override {
        Log::removeSink(log_);
        session_.stopHost();
    }

    HeadlessDriver& d() { return *driver_; }
    const rules::TableState& table() { return gc_->referee().table(); }

    void startMatch() {
        driver_->findComponent<SetupScene>("SetupScene")->CallRpcSetup();
    }
    // inGame is asked first, so the phase is not taken from a table on which no game is running.
    // The result is false when the limit passes, which callers check with ASSERT_TRUE.
    bool runUntilPhase(rules::TablePhase phase) {
        return d().runUntil([&] { return gc_->referee().inGame() && table().phase() == phase; }, 60);
    }
    // Waits until the controller and the referee's table agree. The table alone may already name
    // the next player while the controller still shows the last trick, and a move made then would
    // come too early.
    bool runUntilTurnOf(int p) {
        return d().runUntil(
            [&] {
                const bool played = p == 1 ? gc_->playerOnePlayed : gc_->playerTwoPlayed;
                return gc_->whoseTurn == p && !played && table().phase() == rules::TablePhase::Play &&
                       table().whoseTurn() == p;
            },
            30);
    }
    // The numbers of the cards player p may play now, in ascending order. The referee itself is
    // asked, so the tests hold no second copy of the rules.
    std::vector<int> legal(int p) {
        std::vector<int> out;
        for (int n = 1; n <= 15; ++n)
            if (table().mayPlay(p, n)) out.push_back(n);
        return out;
    }
    // The joining player's card play, as an honest joining machine sends it.
    void joinerPlays(int n) {
        // Read before any command is sent, because the commands below change the table.
        const bool leads = table().leading();
        // After leading, the joining player passes the turn to player one. When it plays second it
        // sends no turn.
        if (leads) two_->CallCmdSetTurn(1);
        // Cards 11 to 15 lie over 6 to 10. Playing 13, for example, checks slot 8 and, if a card
        // is there, asks to view index 2. This has to be asked while the upper card is still on
        // the table.
        if (n >= 11 && table().slot(2, n - 5).present) two_->CallCmdViewCard(n - 11);
        // The card is named twice, by value here and by its number in the next command, and the
        // host checks both against its table.
        two_->CallCmdThrowCard(table().slot(2, n).card);
        two_->CallCmdAnimateMovePlayer(n, 2);
    }
    // Plays random legal cards for both players until the game is over.
    void playOut(std::mt19937& rng, const std::function<void()>& beforeJoinerMove = {}) {
        // The fatal checks in this loop leave only this function, not the test that called it.
        // Callers therefore go on to assert runUntilGameOver, which fails if play stopped halfway.
        while (table().phase() != rules::TablePhase::Over) {
            const int p = table().whoseTurn();
            ASSERT_TRUE(runUntilTurnOf(p)) << "turn of " << p << " never came";
            auto moves = legal(p);
            ASSERT_FALSE(moves.empty());
            // One draw from rng per move, over the ascending list from legal. Changing the order
            // of that list or adding a draw changes the whole game that follows from a seed.
            const int n = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
            if (p == 1) {
                // The host's player goes through the same click handler as a real click, while the
                // joining player's move arrives as commands.
                gc_->OnPlayerClickCard(n);
            } else {
                // Runs once the joining player's turn has come but before its move, so whatever
                // the hook tries is judged with the turn in its favour.
                if (beforeJoinerMove) beforeJoinerMove();
                joinerPlays(n);
            }
        }
    }
    // Picks the path by who calls in this game: the host's choice goes through its selection
    // manager, the joining player's through a command. A suite of 0 leaves the trump to be settled
    // automatically.
    void chooseTrump(int suite) {
        ASSERT_TRUE(runUntilPhase(rules::TablePhase::TrumpChoice));
        if (table().trumpCaller() == 1)
            gc_->gameObject().getComponent<MPTrumpSelectionManager>()->onClick(suite);
        else
            two_->CallCmdsetTrump(suite);
    }
    // Waits for the panel and not for the table's Over phase, which is reached with the last card
    // and can come before the result is shown.
    bool runUntilGameOver() {
        return d().runUntil([&] { return gc_->scoreBoard->activeSelf(); }, 60);
    }
    // The texts of one score card row in child order: round, name, score, name, score. Children
    // without a Text are skipped, and a row that does not exist gives an empty list, so callers
    // assert a size of 5 before they index.
    std::vector<std::string> rowTexts(std::size_t row) {
        auto* card = driver_->findComponent<MPScoreCardManager>("ScorecardManager");
        std::vector<std::string> out;
        const auto& rows = card->content->children();
        if (row >= rows.size()) return out;
        for (const auto& t : rows[row]->children())
            if (auto* text = t->getComponent<Text>()) out.push_back(text->text);
        return out;
    }

    std::unique_ptr<HeadlessDriver> driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Session session_{Session::Options{[this] { return clock_; }, 4}};
    // Shared by the session and the controller. It stands still unless a test moves it.
    double clock_ = 100.0;
    MultiPlayerGameController* gc_ = nullptr;
    std::unique_ptr<SeatOnHost> one_, two_;
};

// A host whose balance is at the top of its range: whatever the game pays
// stops there, and the counters move with it.
TEST_F(HostMatchTest, APayoutAtTheTopOfTheRangeStopsThere) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    std::mt19937 rng(1);
    UserProfileManager::setCoins(kMax);
    // Ten below the top, so that a win of more than 10 coins would run past the range if it were
    // simply added.
    UserProfileManager::setWinCoin(kMax - 10);
    startMatch();
    chooseTrump(1);
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
    // The bet of 500 has been taken by now, which leaves 2147483147.
    EXPECT_EQ(UserProfileManager::Coins(), kMax - 500);
    playOut(rng);
    ASSERT_TRUE(runUntilGameOver());
    const rules::RoundResult r = table().result();
    // Who wins follows from the engine's seed, the seed of rng and the order of the draws. A
    // change to any of them may need another seed here, since a loss would not reach the top of
    // the range.
    ASSERT_EQ(r.winner, 1) << "this seed's game is a win for the host";
    // Added up in 64 bits, because any payout above 500 takes the sum past what an int can hold;
    // the minimum then brings it back to the top.
    const std::int64_t expected = std::min<std::int64_t>(kMax, std::int64_t{kMax} - 500 + rules::payout(r.winner, 1, 500));
    EXPECT_EQ(UserProfileManager::Coins(), expected);
    EXPECT_EQ(d().engine().settings().getInt("coins"), expected);
    // A counter that wrapped round would be negative and fail this check.
    EXPECT_GE(UserProfileManager::WinCoin(), kMax - 10);
    EXPECT_EQ(UserProfileManager::TotalMatches(), 1);
}

TEST_F(HostMatchTest, ThreeGamesAlternateTheCallerSettleCoinsAndFillTheScoreCard) {
    std::mt19937 rng(11);
    std::vector<nlohmann::json> events;
    GameRecord::setListener([&](const nlohmann::json& e) { events.push_back(e); });
    startMatch();
    int hostPaid = 0, hostWon = 0, streak = 0;
    for (int game = 1; game <= 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const int coinsBefore = UserProfileManager::Coins();
        chooseTrump(game == 2 ? 0 : game);  // the second game leaves it to the open cards
        const int expectedCaller = game % 2 == 1 ? 1 : 2;
        EXPECT_EQ(table().trumpCaller(), expectedCaller);
        EXPECT_EQ(MultiPlayerGameController::TrumpCaller, expectedCaller);
        if (expectedCaller == 2) {
            EXPECT_EQ(two_->trumpChoicesOpened, 1);
        }
        ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
        EXPECT_GE(table().trumpSuite(), 1);
        EXPECT_LE(table().trumpSuite(), 4);
        EXPECT_EQ(gc_->TrumpSuite, table().trumpSuite());
        EXPECT_EQ(UserProfileManager::Coins(), coinsBefore - 500);
        playOut(rng);
        ASSERT_TRUE(runUntilGameOver());
        EXPECT_TRUE(two_->refusals.empty()) << two_->refusals.front();

        const rules::RoundResult r = table().result();
        const int hostGain = rules::payout(r.winner, 1, 500);
        // The win streak: a win lengthens it, a loss below 3 starts it over.
        if (r.winner == 1)
            ++streak;
        else if (r.winner == 2 && streak < 3)
            streak = 0;
        EXPECT_EQ(d().engine().settings().getInt("3roundOff"), streak);
        hostPaid += 500;
        hostWon += hostGain;
        EXPECT_EQ(UserProfileManager::Coins(), coinsBefore - 500 + hostGain);
        // Player two is paid once per game, and the same amount its rules say.
        ASSERT_EQ(two_->payouts.size(), static_cast<std::size_t>(game));
        EXPECT_EQ(two_->payouts.back().first, rules::payout(r.winner, 2, 500));
        const auto row = rowTexts(static_cast<std::size_t>(game - 1));
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[0], "  " + std::to_string(MPScoreCardManager::Round) + ".");
        EXPECT_EQ(row[1], "Hosting");
        // Each game's own result, signed as on the computer's score card.
        const auto signedOf = [](int v) { return (v > 0 ? "+" : "") + std::to_string(v); };
        EXPECT_EQ(row[2], signedOf(r.playerOneScore));
        EXPECT_EQ(row[3], "Joining");
        EXPECT_EQ(row[4], signedOf(r.playerTwoScore));
        EXPECT_EQ(r.playerOneScore + r.playerTwoScore, 0);
        // The host's record of the game, its own player first.
        std::map<std::string, int> kinds;
        for (const auto& e : events) ++kinds[e["event"].get<std::string>()];
        EXPECT_EQ(kinds["start"], 1);
        EXPECT_EQ(kinds["deal"], 30);
        EXPECT_EQ(kinds["trump"], 1);
        EXPECT_EQ(kinds["play"], 30);
        EXPECT_EQ(kinds["trick"], 15);
        ASSERT_EQ(kinds["end"], 1);
        EXPECT_EQ(events.front()["trumpCaller"], expectedCaller);
        EXPECT_EQ(events.back()["coinsAfter"], UserProfileManager::Coins());
        EXPECT_EQ(events.back()["playerOneScore"], r.playerOneScore);
        for (const auto& e : events)
            if (e["event"] == "trump") {
                EXPECT_EQ(e["automatic"], game == 2);
            }
        // Each game's row lies below the one before, not on the same spot.
        d().step(1);
        const auto& rows = driver_->findComponent<MPScoreCardManager>("ScorecardManager")->content->children();
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_GT(rows[i]->transform().localPosition.y, rows[i - 1]->transform().localPosition.y) << "row " << i;
        events.clear();
        gc_->OnClickPlayAgain();
    }
    GameRecord::setListener(nullptr);
    EXPECT_EQ(MPScoreCardManager::Round, 3);
    EXPECT_EQ(UserProfileManager::Coins(), 10000 - hostPaid + hostWon);
    EXPECT_EQ(gc_->betsPaid(), hostPaid);
    EXPECT_EQ(gc_->payoutsReceived(), hostWon);
    EXPECT_EQ(UserProfileManager::TotalMatches(), 3);
}

TEST_F(HostMatchTest, TheAutomaticPlayerPlaysTheHostsSideAndPlaysAgainUntilItsGamesAreDone) {
    // The first argument is the number of games after which the automatic player has finished,
    // here two.
    auto* autoPlayer = gc_->gameObject().addComponent<MatchAutoPlayer>(2, 9u);
    std::mt19937 rng(4);
    startMatch();
    int moves = 0;
    // The condition also plays the joining side: each time it is asked it makes at most one move
    // for player two and returns false, until the automatic player reports that it is done.
    const bool done = d().runUntil(
        [&] {
            if (autoPlayer->finished()) return true;
            if (!gc_->referee().inGame()) return false;
            // All of these have to hold before choosing. The command is refused while the choice
            // is closed, and a suit other than 0 means that the trump is already settled.
            if (table().phase() == rules::TablePhase::TrumpChoice && table().trumpCaller() == 2 &&
                two_->trumpChoicesOpened > 0 && table().trumpSuite() == 0) {
                two_->CallCmdsetTrump(std::uniform_int_distribution<int>(0, 4)(rng));
            } else if (table().phase() == rules::TablePhase::Play && table().whoseTurn() == 2 &&
                       gc_->whoseTurn == 2 && !gc_->playerTwoPlayed) {
                // Reached only while playerTwoPlayed is false, so a second card is not sent while
                // the first is still being shown.
                const auto m = legal(2);
                joinerPlays(m[std::uniform_int_distribution<std::size_t>(0, m.size() - 1)(rng)]);
                ++moves;
            }
            return false;
        },
        300);
    ASSERT_TRUE(done);
    EXPECT_EQ(autoPlayer->gamesOver(), 2);
    EXPECT_EQ(autoPlayer->hostWins() + autoPlayer->joinerWins() + autoPlayer->draws(), 2);
    // Fifteen cards in each of two games.
    EXPECT_EQ(moves, 30);
    EXPECT_TRUE(two_->refusals.empty()) << two_->refusals.front();
    EXPECT_EQ(MPScoreCardManager::Round, 2);
    EXPECT_EQ(UserProfileManager::TotalMatches(), 2);
}

TEST_F(HostMatchTest, PerfectPlayGivesBothBetsBack) {
    std::mt19937 rng(21);
    startMatch();
    // Random games until one ends even; bounded, and deterministic by the seeds.
    for (int game = 1; game <= 40; ++game) {
        const int coinsBefore = UserProfileManager::Coins();
        chooseTrump(1 + game % 4);
        ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
        playOut(rng);
        ASSERT_TRUE(runUntilGameOver());
        if (table().result().winner == 0) {
            EXPECT_EQ(UserProfileManager::Coins(), coinsBefore);
            ASSERT_FALSE(two_->payouts.empty());
            EXPECT_EQ(two_->payouts.back(), std::make_pair(500, true));
            EXPECT_EQ(gc_->gameOverText->text, "Game Over!\nIt's a Draw");
            const auto row = rowTexts(static_cast<std::size_t>(game - 1));
            ASSERT_EQ(row.size(), 5u);
            EXPECT_EQ(row[2], "0");
            EXPECT_EQ(row[4], "0");
            return;
        }
        gc_->OnClickPlayAgain();
    }
    FAIL() << "no even game in 40";
}

TEST_F(HostMatchTest, HostileJoinerMovesAreRefusedAndChangeNothing) {
    std::mt19937 rng(5);
    startMatch();
    // Before the deal has ended nobody may choose.
    ASSERT_TRUE(d().runUntil([&] { return gc_->referee().inGame(); }, 30));
    two_->CallCmdsetTrump(2);
    EXPECT_EQ(two_->refusals.size(), 1u) << "trump while the choice is closed";
    // Game 1: the host's player calls; the joining player may not.
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::TrumpChoice));
    two_->CallCmdsetTrump(3);
    EXPECT_EQ(two_->refusals.size(), 2u) << "trump from the player who does not call";
    // This goes in on the host's side, so it adds nothing to player two's refusals. The suit
    // staying 0 shows that it had no effect.
    gc_->gameObject().getComponent<MPTrumpSelectionManager>()->onClick(7);
    EXPECT_EQ(table().trumpSuite(), 0) << "a suit of 7 is no trump";
    gc_->gameObject().getComponent<MPTrumpSelectionManager>()->onClick(1);
    two_->CallCmdsetTrump(2);
    EXPECT_EQ(two_->refusals.size(), 3u) << "a second trump choice";
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
    EXPECT_EQ(table().trumpSuite(), 1);

    int tricksSeen = 0;
    bool floodDone = false;
    // Run by playOut before each move of the joining player. It sends wrong moves while it really
    // is that player's turn, so they have to be refused for the card and not for the turn. The
    // honest move that follows must still be accepted, or the game would not reach its end.
    auto attack = [&] {
        const std::size_t before = two_->refusals.size();
        // Taken before the attempts and compared after them: a refused move must not use up a card
        // or finish a trick.
        const int left1 = table().cardsLeft(1), left2 = table().cardsLeft(2), played = table().tricksPlayed();
        std::vector<std::string> tried;
        // A card it does not hold, the other player's card, a face-down closed card.
        two_->CallCmdThrowCard({1, 3});
        two_->CallCmdAnimateMovePlayer(99, 2);
        tried.push_back("card not in the deck / number 99");
        for (int n = 1; n <= 15; ++n)
            if (table().slot(1, n).present) {
                two_->CallCmdThrowCard(table().slot(1, n).card);
                // Claims player one as the mover, although the command comes from player two's
                // seat.
                two_->CallCmdAnimateMovePlayer(n, 1);
                tried.push_back("the other player's card");
                break;
            }
        // Only the closed cards 6 to 10 can lie face down; once the card above has gone and the
        // card is turned up, it no longer counts here.
        for (int n = 6; n <= 10; ++n)
            if (table().slot(2, n).present && !table().slot(2, n).faceUp) {
                two_->CallCmdThrowCard(table().slot(2, n).card);
                two_->CallCmdAnimateMovePlayer(n, 2);
                tried.push_back("a face-down card");
                break;
            }
        // A leader has no suit to follow, so this is tried only as second player, and only with a
        // card the referee refuses for exactly that reason.
        if (!table().leading())
            for (int n = 1; n <= 15; ++n)
                if (table().slot(2, n).present && table().checkPlay(2, n) == rules::Refusal::MustFollowSuit) {
                    two_->CallCmdThrowCard(table().slot(2, n).card);
                    two_->CallCmdAnimateMovePlayer(n, 2);
                    tried.push_back("a card against the follow rule");
                    break;
                }
        // Asks for more refusals, not for a fixed number, because how many attempts are made
        // depends on the cards still on the table.
        EXPECT_GT(two_->refusals.size(), before) << "nothing refused";
        EXPECT_EQ(table().cardsLeft(1), left1);
        EXPECT_EQ(table().cardsLeft(2), left2);
        EXPECT_EQ(table().tricksPlayed(), played);
        ++tricksSeen;
    };
    // Out of turn: while the host's player is to lead.
    {
        ASSERT_TRUE(runUntilTurnOf(1));
        const std::size_t before = two_->refusals.size();
        const auto moves = legal(2);
        // The card is player two's own and face up, so the turn is the main thing wrong with it.
        for (int n = 1; n <= 15; ++n)
            if (table().slot(2, n).present && table().slot(2, n).faceUp) {
                two_->CallCmdThrowCard(table().slot(2, n).card);
                two_->CallCmdAnimateMovePlayer(n, 2);
                break;
            }
        EXPECT_GT(two_->refusals.size(), before) << "a card out of turn";
        // Vibrations while the host's player is to play: one a second.
        for (int i = 0; i < 20; ++i) two_->CallCmdSendVibrate();
        EXPECT_EQ(two_->vibrationsSent, 1);
        // Moves the clock from 100 to 101.5, past the one second limit, so the next one passes
        // again.
        clock_ += 1.5;
        two_->CallCmdSendVibrate();
        EXPECT_EQ(two_->vibrationsSent, 2);
        floodDone = true;
    }
    playOut(rng, attack);
    ASSERT_TRUE(runUntilGameOver());
    EXPECT_TRUE(floodDone);
    EXPECT_GT(tricksSeen, 0);
    // Every refusal was logged with its reason; the game reached its end.
    EXPECT_EQ(table().tricksPlayed(), 15);
    // The refused moves must not lead to a second payout.
    EXPECT_EQ(two_->payouts.size(), 1u);
}

// Two players who never named themselves are told apart by their seats, on
// the table and on the score card; a real name is shown as it is, and
// nothing is stored as a name.
TEST_F(HostMatchTest, PlayersWithoutANameAreShownByTheirSeat) {
    std::mt19937 rng(8);
    // The text of the unfilled name field counts as no name, both in the settings and on the seat.
    // A name of blanks, given to player two below, counts the same.
    d().engine().settings().setString("UeserName", "Enter Your Name");
    one_->rename("Enter Your Name");
    two_->rename("  ");
    startMatch();
    auto* caller = d().findComponent<Text>("TrumpCallerName");
    ASSERT_NE(caller, nullptr);
    // Either seat is accepted, as this checks the form of the name and not who calls.
    ASSERT_TRUE(d().runUntil([&] { return caller->text == "Player 1" || caller->text == "Player 2"; }, 10))
        << "caller panel shows \"" << caller->text << "\"";
    chooseTrump(3);
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
    EXPECT_EQ(gc_->PlayerOneName->text, "Player 1");
    EXPECT_EQ(gc_->PlayerTwoName->text, "Player 2");
    ASSERT_TRUE(runUntilTurnOf(1));
    EXPECT_EQ(gc_->whoseTurnText->text, "Player 1");
    // Told apart from the players' name labels by its caption.
    EXPECT_TRUE(gc_->whoseTurnCaption->visible());
    EXPECT_EQ(gc_->whoseTurnCaption->text, "to play");
    playOut(rng);
    ASSERT_TRUE(runUntilGameOver());
    auto row = rowTexts(0);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[1], "Player 1");
    EXPECT_EQ(row[3], "Player 2");
    EXPECT_FALSE(gc_->whoseTurnCaption->visible()) << "goes with the turn text at the end";
    // The seat name is for display; the stored setting must be left as it was.
    EXPECT_EQ(d().engine().settings().getString("UeserName"), "Enter Your Name");

    // The next game: the joining player has named himself meanwhile.
    two_->rename("Ann");
    gc_->OnClickPlayAgain();
    chooseTrump(1);
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
    playOut(rng);
    ASSERT_TRUE(runUntilGameOver());
    row = rowTexts(1);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[1], "Player 1");
    EXPECT_EQ(row[3], "Ann");
}

TEST_F(HostMatchTest, ALostConnectionReturnsTheBetOfAnUnfinishedGameOnly) {
    startMatch();
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::TrumpChoice));
    // The bet is already gone at the trump choice, before any card is played: 10000 less 500.
    EXPECT_EQ(UserProfileManager::Coins(), 9500);
    const int matches = UserProfileManager::TotalMatches();
    gc_->connectionLost();
    EXPECT_EQ(UserProfileManager::Coins(), 10000);
    // The broken game gives the bet back but does not count as a match.
    EXPECT_EQ(UserProfileManager::TotalMatches(), matches);
    // A second report of the same loss must not pay the 500 again.
    gc_->connectionLost();  // only once
    EXPECT_EQ(UserProfileManager::Coins(), 10000);
}

// The other machine goes silent in the middle of play: the table stands still
// and counts down whom it waits for; the return lets play go on where it
// stood, and a wait that runs out refunds the bet as a lost connection.
TEST_F(HostMatchTest, ASilentPeerIsWaitedForWithTheTableFrozenThenRefundedOnlyWhenTheWaitRunsOut) {
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "it comes back" : "it never comes back");
        if (!comesBack) {
            TearDown();
            SetUp();
        }
        int gaveUp = 0;
        gc_->onPeerGaveUp = [&] {
            ++gaveUp;
            gc_->connectionLost();
        };
        startMatch();
        chooseTrump(1);
        ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
        ASSERT_TRUE(runUntilTurnOf(1));
        EXPECT_EQ(UserProfileManager::Coins(), 9500);
        const std::string before = gc_->gameOverText->text;
        const bool shownBefore = gc_->gameOverText->visible();

        gc_->peerSilent(60);
        d().step(2);
        EXPECT_EQ(gc_->peerWaitLabel->text, "Waiting for Joining to come back\u2026 (60)");
        EXPECT_TRUE(gc_->peerWaitPanel->activeInHierarchy());
        // The wait is on its own panel: what the table said stays untouched.
        EXPECT_EQ(gc_->gameOverText->text, before);
        clock_ += 20.5;
        d().step(2);
        EXPECT_EQ(gc_->peerWaitLabel->text, "Waiting for Joining to come back\u2026 (40)");
        // Frozen: the host's card, a nudge and the next game wait.
        const int cardsBefore = table().cardsLeft(1);
        gc_->OnPlayerClickCard(legal(1).front());
        d().step(30);
        EXPECT_EQ(table().cardsLeft(1), cardsBefore);
        EXPECT_EQ(table().whoseTurn(), 1);
        EXPECT_TRUE(gc_->waitingForPeer());

        if (comesBack) {
            gc_->peerBack();
            EXPECT_FALSE(gc_->waitingForPeer());
            EXPECT_FALSE(gc_->peerWaitPanel->activeInHierarchy());
            EXPECT_EQ(gc_->gameOverText->text, before);
            EXPECT_EQ(gc_->gameOverText->visible(), shownBefore);
            clock_ += 60;
            d().step(2);
            EXPECT_EQ(gaveUp, 0);
            gc_->OnPlayerClickCard(legal(1).front());
            ASSERT_TRUE(d().runUntil([&] { return table().cardsLeft(1) == cardsBefore - 1; }, 10));
            EXPECT_EQ(UserProfileManager::Coins(), 9500) << "nothing refunded for a peer that came back";
        } else {
            clock_ += 39;
            d().step(2);
            EXPECT_EQ(gaveUp, 0) << "a second is left";
            EXPECT_EQ(UserProfileManager::Coins(), 9500);
            clock_ += 1;
            d().step(2);
            EXPECT_EQ(gaveUp, 1);
            EXPECT_EQ(UserProfileManager::Coins(), 10000) << "the bet taken comes back";
            EXPECT_FALSE(gc_->gameInProgress());
        }
    }
}

TEST_F(HostMatchTest, PlayAgainWithTooFewCoinsLeavesForTheMenu) {
    std::mt19937 rng(3);
    startMatch();
    chooseTrump(4);
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
    playOut(rng);
    ASSERT_TRUE(runUntilGameOver());
    // Below the bet of 500, so another game cannot be paid for.
    UserProfileManager::setCoins(100);
    gc_->OnClickPlayAgain();
    // The change of scene needs some frames before the new name can be read.
    d().step(3);
    EXPECT_EQ(d().engine().activeSceneName(), "Menu");
}

TEST_F(HostMatchTest, VibrationDuringOnesOwnTurnDoesNothing) {
    startMatch();
    chooseTrump(2);
    // The host's own turn is what makes the call below do nothing; in the test of hostile moves
    // the same signal passes because the other player is to move.
    ASSERT_TRUE(runUntilTurnOf(1));
    gc_->SendVibration();
    EXPECT_EQ(two_->vibrationsSent, 0);
}

// The host's own trump choice: his table asks him to choose and waits for
// nobody; the bet of the game is on the caller panel before it.
TEST_F(HostMatchTest, TheHostsOwnTrumpChoiceAsksHimAndTheBetIsShownFirst) {
    MultiPlayerGameController::setBetCoins(800);
    startMatch();
    ASSERT_TRUE(d().runUntil([&] { return d().text("TrumpCallerBet") == "Bet: 800 coins each"; }, 10))
        << d().text("TrumpCallerBet");
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::TrumpChoice));
    ASSERT_EQ(table().trumpCaller(), 1);
    d().step(2);
    EXPECT_EQ(gc_->gameOverText->text, "Choose the trump suit");
}

// After each game the host works out whether both can pay the next bet,
// from its own coins and from the joining player's said coins moved by the
// game; whoever cannot is named, and Play Again ends the match saying so.
TEST_F(HostMatchTest, APlayerShortOfTheNextBetIsNamedAtTheEndOfTheGame) {
    int shortSeen = 0;
    int enoughSeen = 0;
    for (unsigned seed : {3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        if (seed != 3u) {  // a fresh host for each game
            TearDown();
            SetUp();
        }
        std::mt19937 rng(seed);
        two_->coinsSaid = 500;  // one bet: the joining player can lose it only once
        startMatch();
        chooseTrump(3);
        ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
        playOut(rng);
        ASSERT_TRUE(runUntilGameOver());
        int paidToTwo = 0;
        for (const auto& [coins, win] : two_->payouts) paidToTwo += coins;
        const bool joinerShort = 500 - 500 + paidToTwo < 500;
        EXPECT_EQ(gc_->shortfall(), joinerShort ? "Joining does not have the 500 coins for this bet" : "");
        std::string leftWith = "(stayed)";
        gc_->onMatchOver = [&](const std::string& m) { leftWith = m; };
        gc_->OnClickPlayAgain();
        EXPECT_EQ(leftWith, joinerShort ? gc_->shortfall() : "(stayed)");
        (joinerShort ? shortSeen : enoughSeen)++;
    }
    EXPECT_GT(shortSeen, 0) << "no game left the joining player short";
    EXPECT_GT(enoughSeen, 0) << "every game left the joining player short";
}

// The host's side of a leave: the joining player leaving during a game
// gives the host the pot, the host's own leave gives him nothing back, a
// silent drop refunds the bet, and between games nothing moves.
TEST_F(HostMatchTest, ALeaveOnPurposeGivesThePotToTheOtherAndASilentDropRefunds) {
    enum class End { JoinerLeaves, HostLeaves, Dropped, JoinerLeavesBetweenGames };
    struct Case {
        const char* name;
        End end;
        int coinsAfter;  // from 10000, the bet 500
        int wins;
        const char* notice;
    };
    const Case cases[] = {
        {"the joining player leaves", End::JoinerLeaves, 10500, 1, "Joining left the game; you win the pot of 1000"},
        {"the host's player leaves", End::HostLeaves, 9500, 0, "You left the game and lost your bet of 500"},
        {"the connection drops", End::Dropped, 10000, 0, ""},
        {"the joining player leaves between games", End::JoinerLeavesBetweenGames, 10000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<nlohmann::json> events;
        GameRecord::setListener([&](const nlohmann::json& e) { events.push_back(e); });
        std::string leftWith = "(stayed)";
        gc_->onMatchOver = [&](const std::string& m) { leftWith = m; };
        if (c.end != End::JoinerLeavesBetweenGames) {
            std::mt19937 rng(5);
            startMatch();
            chooseTrump(1);
            ASSERT_TRUE(runUntilPhase(rules::TablePhase::Play));
            ASSERT_TRUE(runUntilTurnOf(1));
            EXPECT_EQ(UserProfileManager::Coins(), 9500);
        }
        switch (c.end) {
        case End::JoinerLeaves:
        case End::JoinerLeavesBetweenGames: two_->CallCmdLeave(); break;
        case End::HostLeaves: gc_->leaveOnPurpose(); break;
        case End::Dropped: gc_->connectionLost(); break;
        }
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(UserProfileManager::MatchWin(), c.wins);
        EXPECT_EQ(gc_->endNotice(), c.notice);
        EXPECT_EQ(gc_->payoutsReceived() - gc_->betsPaid(), c.coinsAfter - 10000);
        if (c.end == End::JoinerLeavesBetweenGames) {
            ASSERT_EQ(two_->refusals.size(), 1u);
            EXPECT_EQ(two_->refusals[0], "no game is running");
        }
        if (c.end == End::JoinerLeaves || c.end == End::HostLeaves) {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back()["event"], "end");
            EXPECT_EQ(events.back()["result"], c.end == End::JoinerLeaves ? 1 : 2);
        }
        // The game stops: no card is dealt or played any more, and nothing
        // is paid twice when the connection ends after it.
        d().step(120);
        gc_->connectionLost();
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(leftWith, c.end == End::JoinerLeaves ? c.notice : "(stayed)");
        GameRecord::setListener({});
    }
}

// Buzz both ways: the button sends at most one nudge a second, and a nudge
// received is shown at most once a second, by a sound and the opponent's
// name shaking and coming back to rest.
TEST_F(HostMatchTest, NudgesAreLimitedEachWayAndShownByTheOpponentsName) {
    startMatch();
    ASSERT_TRUE(runUntilPhase(rules::TablePhase::TrumpChoice));
    for (int i = 0; i < 10; ++i) gc_->SendVibration();
    EXPECT_EQ(two_->vibrationsSent, 1);
    clock_ += 1.1;
    gc_->SendVibration();
    EXPECT_EQ(two_->vibrationsSent, 2);

    RecordingAudioOutput& out = AudioOutput::defaultOutput();
    out.clear();
    Transform& name = gc_->PlayerTwoName->transform();
    const Vector3 rest = name.localPosition;
    for (int i = 0; i < 5; ++i) gc_->onTargetSendVibrate();
    EXPECT_EQ(gc_->nudgesShown(), 1);
    const std::vector<std::string> plays = out.plays();
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "sfx/8"), 1);
    float furthest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        d().step(1);
        furthest = std::max(furthest, std::abs(name.localPosition.x - rest.x));
    }
    EXPECT_GT(furthest, 2.0f) << "the name did not shake";
    d().step(30);
    EXPECT_FLOAT_EQ(name.localPosition.x, rest.x);
    EXPECT_FLOAT_EQ(name.localPosition.y, rest.y);
    clock_ += 1.1;
    gc_->onTargetSendVibrate();
    EXPECT_EQ(gc_->nudgesShown(), 2);
}

}  // namespace
}  // namespace vantor
