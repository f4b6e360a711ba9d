/*
 * Runs a search for the person's seat and tints the suggested card for a short while. A click
 * starts the routine, which waits for the search without blocking the frame, then colours the card
 * and later restores it. search_ and shown_ mark the two phases, and a click during either is
 * ignored.
 */
#include "match/HintManager.h"

#include "ai/SearchTask.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "match/ComputerLevel.h"
#include "match/GameController.h"

#include <string>

namespace vantor {

namespace {

constexpr Color kLit{1.0f, 0.85f, 0.3f, 1.0f};

}  // namespace

HintManager::HintManager() = default;

HintManager::~HintManager() = default;

void HintManager::OnClickHint() {
    GameController* gc = gameObject().getComponent<GameController>();
    // Only on the person's turn, and one hint at a time.
    if (!gc || gc->whoseTurn != 2 || search_ || shown_ != 0) return;
    startRoutine(hint());
}

Routine HintManager::hint() {
    GameController* gc = gameObject().getComponent<GameController>();
    if (!gc) co_return;
    // The growing count gives each hint a different number for its search options.
    search_ = std::make_unique<ai::SearchTask>(ai::SearchTask::Kind::Card, gc->informationSet(2),
                                               ComputerLevel::searchOptions(static_cast<std::uint64_t>(++asked_)));
    co_await WaitUntil([this] { return search_->ready(); });
    const int card = search_->card().cardNumber;
    search_.reset();
    // The person may have played while the search ran.
    if (gc->whoseTurn != 2 || card == 0) co_return;
    GameObject* slot = gc->getPlayerSelectedCardObject(card);
    Image* image = slot ? slot->getComponent<Image>() : nullptr;
    if (!image) co_return;
    Log::info("Hint: card " + std::to_string(card));
    // Kept because the card may already be tinted, for instance dimmed.
    const Color before = image->color;
    image->color = kLit;
    shown_ = card;
    Ptr<GameObject> lit = slot;
    co_await Wait(kShowSeconds);
    // The card may be played and destroyed during the wait, so it is looked up again before its
    // colour is put back.
    if (lit && !lit->pendingDestroy())
        if (Image* still = lit->getComponent<Image>()) still->color = before;
    shown_ = 0;
}

}  // namespace vantor
