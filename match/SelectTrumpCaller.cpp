#include "match/SelectTrumpCaller.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "services/GamePreferences.h"

namespace vantor {

namespace {
// Eleven quick draws, then the last one stands for a moment: a second in all,
// so the deal is not kept waiting.
constexpr float kRefresh = 0.05f;
constexpr float kStep = 0.5f;
constexpr float kLastDraw = 5.0f;  // draws stop once the counter passes this
constexpr float kEnd = 9.5f;       // the game starts once it passes this
}  // namespace

void SelectTrumpCaller::start() { TrumpCaller(); }

void SelectTrumpCaller::TrumpCaller() {
    int& caller = GameController::TrumpCaller;
    if (caller == 1 || caller == 2) {
        // After the first round the caller alternates, whoever won.
        caller = caller == 1 ? 2 : 1;
        ShowChosen();
        StartGame();
    } else if (caller == -1) {
        startRoutine(select());
    }
}

// The counter moves by 0.5 per refresh and is not in seconds. Draws happen at 0, 0.5 and so on up
// to 5.0, eleven in all; the last one then stays on display until the counter reaches 12.5, after
// 25 waits.
Routine SelectTrumpCaller::select() {
    float t = 0;
    Choose();
    ShowChosen();
    t += kStep;
    co_await Wait(GamePreferences::paced(kRefresh));
    for (;;) {
        if (t > kEnd) {
            StartGame();
            co_return;
        }
        if (t <= kLastDraw) Choose();
        ShowChosen();
        t += kStep;
        co_await Wait(GamePreferences::paced(kRefresh));
    }
}

void SelectTrumpCaller::Choose() { GameController::TrumpCaller = Random::value() <= 0.5f ? 1 : 2; }

void SelectTrumpCaller::ShowChosen() {
    if (!display) return;
    if (GameController::TrumpCaller == 1)
        display->text = "Computer";
    else if (GameController::TrumpCaller == 2)
        display->text = "Player";
}

void SelectTrumpCaller::StartGame() { Engine::current().loadScene("Game"); }

}  // namespace vantor
