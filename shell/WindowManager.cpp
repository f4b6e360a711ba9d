/*
 * Opens a leave dialog on the back key, and keeps in stoppedClock_ whether this object set the
 * time scale to 0, so that its destruction restores the clock only then.
 */
#include "shell/WindowManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/SceneController.h"

namespace vantor {

void WindowManager::update() {
    // Escape is also the phone's back key.
    if (Engine::current().input().backPressed()) DoQuit();
}

void WindowManager::onDestroy() {
    // However the scene is left, it never leaves the clock stopped behind it.
    if (stoppedClock_)
        if (Engine* engine = Engine::currentOrNull()) engine->time().setTimeScale(1);
    stoppedClock_ = false;
}

void WindowManager::DoQuit() {
    if (!keepsClock) {
        Engine::current().time().setTimeScale(0);
        stoppedClock_ = true;
    }
    // questionNow wins when set; otherwise the bet line needs betAtStake both set and true.
    if (Text* q = question.get())
        q->text = questionNow ? questionNow() : betAtStake && betAtStake() ? kQuestionWithBet : kQuestion;
    if (QuitCanvas) QuitCanvas->setActive(true);
}

void WindowManager::DoConfirmQuitNo() {
    Engine::current().time().setTimeScale(1);
    stoppedClock_ = false;
    if (QuitCanvas) QuitCanvas->setActive(false);
}

void WindowManager::DoConfirmQuitYes() {
    // When onLeave takes over, the scene stays for now, so the clock must run again.
    if (onLeave && onLeave()) {
        DoConfirmQuitNo();
        return;
    }
    Engine& engine = Engine::current();
    engine.time().setTimeScale(1);
    stoppedClock_ = false;
    SceneController::open(SceneController::MAINMENU, "WindowManager");
}

}  // namespace vantor
