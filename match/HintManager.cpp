/*
 * Lights the card or suit button that the level of this game would pick in the person's seat, and
 * counts down a per-game allowance. A click starts one of two routines: each takes player 2's
 * view, gets an answer directly from LevelPlayer or, at Hard, from a SearchTask it waits for,
 * checks that the choice is still open and hands the object to light(). search_, shownCard_ and
 * shownSuit_ together mark a hint under way, and a click is ignored while any of them is set.
 */
#include "match/HintManager.h"

#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"
#include "ai/SearchTask.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "match/ComputerBot.h"
#include "match/GameController.h"
#include "match/LevelPlayer.h"
#include "match/TrumpSelectionManager.h"

#include <algorithm>
#include <string>

namespace vantor {

namespace {

constexpr Color kLit{1.0f, 0.85f, 0.3f, 1.0f};

// The suit buttons stand out a little more than a card: they are small.
constexpr float kSuitScale = 1.2f;

bool legal(const ai::InformationSet& view, int card) {
    const std::vector<int> cards = view.legalCards();
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The random source reaches only Easy's rule and the search options only Hard's, so neither
// affects this answer. The same view therefore gives the search its fallback and cardFrom() its
// replacement by one rule.
int normalCard(const ai::InformationSet& view) {
    // Normal draws nothing at random; any source will do.
    return LevelPlayer::chooseCard(ComputerLevel::Normal, view, *Random::source(), ai::SearchOptions{});
}

}  // namespace

HintManager::HintManager() = default;

// The search thread must stop before the hint's fields go.
HintManager::~HintManager() = default;

int HintManager::perGame() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->settings().readInt(kPerGameKey, 0, kMostPerGame, kDefaultPerGame) : kDefaultPerGame;
}

// perGame is tested first because a game without hints also has none left: (0, 0) gives "No
// hints", (0, 3) gives "No hints left" and (2, 3) gives "Hint (2)".
std::string HintManager::caption(int left, int perGame) {
    if (perGame <= 0) return "No hints";
    if (left <= 0) return "No hints left";
    return "Hint (" + std::to_string(left) + ")";
}

// Pass the same view the search was given, since the card is checked against that view's legal
// moves and not against the live table.
int HintManager::cardFrom(const ai::CardChoice& searched, const ai::InformationSet& view) {
    if (searched.samples > 0 && legal(view, searched.cardNumber)) return searched.cardNumber;
    return normalCard(view);
}

// Suit 0 is a real answer, "Auto", so it cannot stand for a failed search; samples tells that
// instead. A suit outside 0 to 4 also falls back to Normal's rule.
int HintManager::trumpFrom(const ai::TrumpChoice& searched, const ai::InformationSet& view) {
    if (searched.samples > 0 && searched.suite >= 0 && searched.suite <= 4) return searched.suite;
    return LevelPlayer::chooseTrump(ComputerLevel::Normal, view, ai::SearchOptions{});
}

// The setting is read once here, so changing it during a game leaves that game's allowance and
// caption as they were.
void HintManager::start() {
    perGame_ = perGame();
    left_ = perGame_;
    showCaption();
}

void HintManager::showCaption() {
    if (label) label->text = caption(left_, perGame_);
}

ComputerLevel::Value HintManager::level() const {
    // The level this game is played at, which the table gave its computer.
    if (const ComputerBot* bot = gameObject().getComponent<ComputerBot>()) return bot->level;
    return ComputerLevel::stored();
}

// The label sits inside the button, so its parent is what has to be hidden; hiding the label alone
// would leave the button's face behind.
void HintManager::gameOver() {
    if (GameObject* button = label ? label->gameObject().parent() : nullptr) button->setActive(false);
}

void HintManager::OnClickHint() {
    GameController* gc = gameObject().getComponent<GameController>();
    const TrumpSelectionManager* tsm = gameObject().getComponent<TrumpSelectionManager>();
    const bool trumpChoice = tsm && tsm->isPlayerTrumpSelector;
    // Only when the person has something to choose, and one hint at a time.
    if (!gc || (!trumpChoice && gc->whoseTurn != 2)) return;
    // search_ covers the wait for a Hard answer, the other two the time something is lit.
    // shownSuit_ is compared with -1 because 0 means "Auto" is lit.
    if (search_ || shownCard_ != 0 || shownSuit_ != -1) return;
    if (left_ <= 0) {
        Log::info("Hint: none left in this game (" + std::to_string(perGame_) + " a game)");
        showCaption();
        return;
    }
    // Nothing is taken off left_ here. light() does that, so a hint dropped because the person has
    // already chosen costs nothing.
    startRoutine(trumpChoice ? trumpHint() : cardHint());
}

Routine HintManager::cardHint() {
    GameController* gc = gameObject().getComponent<GameController>();
    if (!gc) co_return;
    // Taken once, before any wait, so that the search and the check of its answer use the same
    // position. The table may move on meanwhile, which is why the live turn and move are checked
    // again afterwards.
    const ai::InformationSet view = gc->informationSet(2);
    const ComputerLevel::Value lv = level();
    int card = 0;
    if (lv == ComputerLevel::Hard) {
        // Card and trump hints share this counter, so each Hard hint of this component passes a
        // new number: 1, 2, 3 and so on.
        ai::SearchOptions options = ComputerLevel::searchOptions(static_cast<std::uint64_t>(++asked_));
        options.fallbackCard = normalCard(view);
        search_ = std::make_unique<ai::SearchTask>(ai::SearchTask::Kind::Card, view, options);
        // The condition reads search_ every time it is tested, so the task must stay in place
        // until this wait is over.
        co_await WaitUntil([this] { return search_->ready(); });
        card = cardFrom(search_->card(), view);
        // Released only after the answer has been reduced to a plain number. From here thinking()
        // is false, and shownCard_ takes over blocking further clicks.
        search_.reset();
    } else {
        card = LevelPlayer::chooseCard(lv, view, *Random::source(), ai::SearchOptions{});
    }
    // The person may have played while the search ran.
    if (gc->whoseTurn != 2 || card == 0 || !gc->isValidPlayerMove(card)) co_return;
    GameObject* slot = gc->getPlayerSelectedCardObject(card);
    if (!slot) co_return;
    Log::info(std::string("Hint at ") + ComputerLevel::name(lv) + ": card " + std::to_string(card));
    // Stays set until light() has finished, including when light() returns early for want of an
    // image; left set, it would block every later hint.
    shownCard_ = card;
    co_await light(slot, 1.0f, false);
    shownCard_ = 0;
}

Routine HintManager::trumpHint() {
    GameController* gc = gameObject().getComponent<GameController>();
    TrumpSelectionManager* tsm = gameObject().getComponent<TrumpSelectionManager>();
    if (!gc || !tsm) co_return;
    // At the trump choice the person's view holds the hand and nothing else.
    const ai::InformationSet view = gc->informationSet(2);
    const ComputerLevel::Value lv = level();
    int suite = 0;
    if (lv == ComputerLevel::Hard) {
        search_ = std::make_unique<ai::SearchTask>(
            ai::SearchTask::Kind::Trump, view,
            ComputerLevel::trumpSearchOptions(static_cast<std::uint64_t>(++asked_)));
        co_await WaitUntil([this] { return search_->ready(); });
        suite = trumpFrom(search_->trump(), view);
        search_.reset();
    } else {
        suite = LevelPlayer::chooseTrump(lv, view, ai::SearchOptions{});
    }
    // The person may have chosen while the search ran.
    if (!tsm->isPlayerTrumpSelector || !tsm->TrumpSelectionPanel) co_return;
    // The buttons are found by name: suit 3 looks for "Suit3", while 0 looks for "SuitAuto".
    GameObject* button = tsm->TrumpSelectionPanel->findChild(suite == 0 ? "SuitAuto" : "Suit" + std::to_string(suite));
    if (!button) co_return;
    Log::info(std::string("Hint at ") + ComputerLevel::name(lv) + ": trump " +
              (suite == 0 ? std::string("Auto") : std::to_string(suite)));
    shownSuit_ = suite;
    co_await light(button, kSuitScale, true);
    shownSuit_ = -1;
}

// Components are looked up on each call, and a missing one counts as a choice already made, which
// ends the lighting early.
bool HintManager::stillAsked(bool trump) const {
    if (trump) {
        const TrumpSelectionManager* tsm = gameObject().getComponent<TrumpSelectionManager>();
        return tsm && tsm->isPlayerTrumpSelector;
    }
    const GameController* gc = gameObject().getComponent<GameController>();
    return gc && gc->whoseTurn == 2;
}

Routine HintManager::light(GameObject* object, float scale, bool trump) {
    Image* image = object ? object->getComponent<Image>() : nullptr;
    if (!image) co_return;
    // Counted only after the image is found, so a hint that cannot be shown is not charged.
    --left_;
    showCaption();
    // Colour and size are saved before they are changed, as the end of the routine restores
    // exactly these. A suit button at size 1 grows to 1.2 in x and y; z stays as it is.
    const Color before = image->color;
    const Vector3 size = object->transform().localScale;
    image->color = kLit;
    object->transform().localScale = {size.x * scale, size.y * scale, size.z};
    // The object may be destroyed during the frames waited below, so afterwards it is reached
    // through this handle and tested first.
    Ptr<GameObject> lit = object;
    // Put out as soon as the choice is made, before the table marks the
    // cards anew for the next turn.
    float shown = 0;
    while (shown < kShowSeconds && stillAsked(trump)) {
        co_await NextFrame();
        shown += Engine::current().time().deltaTime();
    }
    if (!lit || lit->pendingDestroy()) co_return;
    // The image is looked up afresh, since the component may have been removed while the object
    // was lit.
    if (Image* still = lit->getComponent<Image>()) still->color = before;
    lit->transform().localScale = size;
}

}  // namespace vantor
