/*
 * Builds the hidden notice about missing coins and ties it to a NotificationManager in both
 * directions. The buttons call the manager's methods through on, and the manager receives the root
 * and the two texts that start empty. The caller owns the returned root.
 */
#include "scenes/CoinNoticeObjects.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Panel.h"
#include "engine/Text.h"
#include "profile/CoinAmount.h"
#include "profile/NotificationManager.h"
#include "scenes/UiParts.h"

#include <functional>

namespace vantor {

namespace {

constexpr Color kSecondaryColor = Color(0.16f, 0.3f, 0.52f, 1);
constexpr Color kQuietText = Color(1, 1, 1, 0.75f);

// Turns a member function into a click handler. The target is held as a Ptr and looked up at each
// click, so a null one makes the click do nothing.
std::function<void()> on(NotificationManager& notification, void (NotificationManager::*call)()) {
    Ptr<NotificationManager> target = &notification;
    return [target, call] {
        if (NotificationManager* n = target.get()) (n->*call)();
    };
}

}  // namespace

std::unique_ptr<GameObject> CoinNoticeObjects::make(NotificationManager& notification, int sortingOrder) {
    auto root = UiParts::overlay("Notice", sortingOrder);
    GameObject& box = UiParts::box(*root, "NoticeBox", {}, {640, 440})->gameObject();
    UiParts::label(box, "NoticeText", {0, -168, 0}, {580, 56}, "Not enough coins for this bet", 34)->bold = true;
    Text* reason = UiParts::label(box, "NoticeReasonText", {0, -115, 0}, {580, 40}, "", 26);
    // The reward is read once, while the notice is built, and becomes fixed label text.
    UiParts::button(box, "NoticeVideoButton", {0, -35, 0}, {570, 76}, "Watch a video for " + CoinAmount::videoReward(),
                    30, on(notification, &NotificationManager::WatchVideoForCoins), Color::rgb(40, 120, 70));
    Text* next = UiParts::label(box, "NextFreeCoinsText", {0, 45, 0}, {580, 36}, "", 22, TextAlignment::MiddleCenter,
                                kQuietText);
    next->setVisible(false);
    UiParts::button(box, "GetCoinsButton", {-130, 150, 0}, {230, 70}, "Get coins", 30,
                    on(notification, &NotificationManager::GetCoin));
    Panel::closedBy(*root, UiParts::button(box, "NoticeCloseButton", {130, 150, 0}, {230, 70}, "Close", 30,
                                           on(notification, &NotificationManager::CloseNotice), kSecondaryColor));
    // A second make for the same manager replaces all three, leaving the earlier notice with
    // working buttons but no longer the one the manager refers to.
    notification.notice = root.get();
    notification.reasonText = reason;
    notification.nextFreeCoinsText = next;
    root->setActive(false);
    return root;
}

}  // namespace vantor
