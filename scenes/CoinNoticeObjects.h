#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

class NotificationManager;

// The "not enough coins" notice a scene shows when a match is asked for
// without the coins for its bet: the hidden overlay "Notice" with its box
// "NoticeBox", the title "NoticeText", the reason "NoticeReasonText" (the
// balance against the bet), "NoticeVideoButton" (a rewarded video for
// coins), "NextFreeCoinsText" (when the wheel and the daily gift pay next),
// "GetCoinsButton" and "NoticeCloseButton". It is wired to the given
// NotificationManager, whose notice it becomes.
class CoinNoticeObjects {
public:
    static std::unique_ptr<GameObject> make(NotificationManager& notification, int sortingOrder);

    CoinNoticeObjects() = delete;
};

}  // namespace vantor
