/*
 * Builds the daily reward calendar and its prize box as one detached object tree, and supplies the
 * list of rewards it shows. The root carries the calendar and its manager, so hiding the window
 * below leaves both on an active object. The reward list is set first, because the number of tiles
 * and the rule text are taken from it. Clicks go to the manager through guarded callbacks, while
 * the calendar and the manager receive pointers to the parts they work with.
 */
#include "scenes/DailyRewardWindow.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "profile/DailyRewardManager.h"
#include "scenes/UiParts.h"

#include <string>

namespace vantor {

namespace {

constexpr float kW = UiParts::kCanvasWidth;
constexpr float kH = UiParts::kCanvasHeight;
constexpr Vector2 kBoxSize{1060, 560};
constexpr Vector2 kTileSize{132, 210};
constexpr float kTileStep = 142;
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kDim = Color(0.75f, 0.78f, 0.82f, 1);
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kTileColor = Color(0.2f, 0.24f, 0.3f, 1);

constexpr const char* kUnit = "coins";

// Wraps a call on the manager as a click callback. The Ptr is looked up at each click, so a button
// that outlives the manager does nothing.
template <class F>
std::function<void()> on(DailyRewardManager* manager, F call) {
    Ptr<DailyRewardManager> target = manager;
    return [target, call] {
        if (DailyRewardManager* m = target.get()) call(*m);
    };
}

// Builds the tile for one day, counted from 1, centred at x in the row. The row owns the tile; the
// returned view only points into it. Picture and amount are left blank for whoever holds the view
// to fill.
DailyRewardCalendar::DayView makeTile(GameObject& row, int day, float x) {
    DailyRewardCalendar::DayView view;
    Image* frame = UiParts::box(row, "Day" + std::to_string(day), {x, 0, 0}, kTileSize, kTileColor);
    frame->raycastTarget = false;
    GameObject& tile = frame->gameObject();
    UiParts::label(tile, "DayLabel", {0, -80, 0}, {120, 34}, "Day " + std::to_string(day), 24)->bold = true;
    auto* picture = UiParts::child(tile, "Picture", {0, -5, 0}, {90, 90})->addComponent<Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    Text* amount = UiParts::label(tile, "Amount", {0, 72, 0}, {124, 40}, "", 26, TextAlignment::MiddleCenter, kGold);
    amount->bold = true;

    // A band across the tile once the day is taken.
    // Inside the tile's rounded edges, with room for the word.
    const Vector2 band{kTileSize.x - 14, 40};
    // Made after the picture so that it lies over it. The band is 132 - 14 = 118 wide and covers y
    // -20 to 20, so the amount around y 72 stays readable.
    Image* mark = UiParts::box(tile, "ClaimedMark", {0, 0, 0}, band, Color(0.1f, 0.45f, 0.25f, 0.92f));
    mark->raycastTarget = false;
    UiParts::label(mark->gameObject(), "Label", {}, band, "Claimed", 21)->bold = true;

    view.frame = frame;
    view.picture = picture;
    view.amount = amount;
    view.claimedMark = &mark->gameObject();
    return view;
}

}  // namespace

// One entry per day, in calendar order, 9050 coins in all. The list's length sets the number of
// tiles: seven take 6 * 142 + 132 = 984 of the 1020 wide row, and an eighth would need 1126.
std::vector<DailyRewardCalendar::Reward> DailyRewardWindow::rewards() {
    // Weighed against the usual bet of 500: a week of play pays about twenty
    // bets, the last day most.
    return {{300, kUnit, "reward/chips_1"},  {500, kUnit, "reward/chips_2"},  {750, kUnit, "reward/chips_3"},
            {1000, kUnit, "reward/chips_4"}, {1500, kUnit, "reward/chips_5"}, {2000, kUnit, "reward/chips_6"},
            {3000, kUnit, "reward/chest"}};
}

// Finds the window by name, so the name must stay the same as the one given in build().
GameObject* DailyRewardWindow::window(GameObject& root) { return root.findChild("DailyRewardWindow"); }

std::unique_ptr<GameObject> DailyRewardWindow::build() {
    // Holds the components and nothing to draw, so it takes no clicks.
    auto root = GameObject::create("DailyReward");
    root->setSortingOrder(kSortingOrder);
    root->transform().localPosition = {kW / 2, kH / 2, 0};
    root->transform().size = {kW, kH};
    auto* calendar = root->addComponent<DailyRewardCalendar>();
    auto* manager = root->addComponent<DailyRewardManager>();
    // Has to come before the tiles are made: with an empty list the loop below would add none and
    // the rule would speak of day 0.
    calendar->rewards = rewards();

    auto windowObject = UiParts::overlay("DailyRewardWindow", 0);
    // The root already sits at the canvas centre, so the window needs no offset of its own; one of
    // half a canvas would push it off centre.
    windowObject->transform().localPosition = {};
    GameObject& box = UiParts::box(*windowObject, "DailyRewardBox", {}, kBoxSize)->gameObject();
    UiParts::label(box, "DailyRewardTitle", {0, -230, 0}, {700, 60}, "Daily Reward", 44)->bold = true;
    Panel::closedBy(*windowObject,
                    UiParts::button(box, "DailyRewardCloseButton", {kBoxSize.x / 2 - 55, -kBoxSize.y / 2 + 45, 0},
                                    {70, 60}, "X", 32, on(manager, [](DailyRewardManager& m) { m.OnClickClose(); }),
                                    kCloseColor));
    calendar->statusText = UiParts::label(box, "CalendarStatus", {0, -175, 0}, {900, 40}, "", 28);

    GameObject* days = UiParts::child(box, "CalendarDays", {0, -20, 0}, {kBoxSize.x - 40, kTileSize.y});
    const int count = static_cast<int>(calendar->rewards.size());
    for (int day = 1; day <= count; ++day) {
        // Centres the row for any count. With 7 days the middle is 4, so day 1 is at -3 * 142 =
        // -426, day 4 at 0 and day 7 at 426. The division is done in float so that an even count
        // keeps its half step.
        const float x = (static_cast<float>(day) - (static_cast<float>(count) + 1) / 2) * kTileStep;
        // Views are added in day order, so dayViews[0] belongs to rewards[0], day 1.
        calendar->dayViews.push_back(makeTile(*days, day, x));
    }

    UiParts::label(box, "CalendarRule", {0, 125, 0}, {960, 56},
                   "One reward for every day you play. Days you miss are not lost;\nafter day " +
                       std::to_string(count) + " the calendar starts again.",
                   22, TextAlignment::MiddleCenter, kDim);
    calendar->claimButton = UiParts::button(box, "ClaimButton", {0, 215, 0}, {240, 66}, "Claim", 32,
                                            on(manager, [](DailyRewardManager& m) { m.OnClickClaim(); }));

    // Over the calendar.
    auto prize = UiParts::overlay("DailyRewardPrize", 0, 0.4f);
    prize->transform().localPosition = {};
    GameObject& prizeBox = UiParts::box(*prize, "PrizeBox", {}, {520, 340})->gameObject();
    UiParts::label(prizeBox, "PrizeTitle", {0, -120, 0}, {460, 50}, "Congratulations!", 36,
                   TextAlignment::MiddleCenter, kGold)
        ->bold = true;
    auto* prizePicture = UiParts::child(prizeBox, "PrizePicture", {0, -35, 0}, {110, 110})->addComponent<Image>();
    prizePicture->preserveAspect = true;
    prizePicture->raycastTarget = false;
    Text* prizeText = UiParts::label(prizeBox, "PrizeText", {0, 50, 0}, {480, 50}, "", 32);
    Panel::closedBy(*prize, UiParts::button(prizeBox, "PrizeOkButton", {0, 120, 0}, {180, 60}, "OK", 30,
                                            on(manager, [](DailyRewardManager& m) { m.HideReward(); })));
    prize->setActive(false);
    // As a child of the window, the prize can be seen only while the window is shown. The pointer
    // is kept because the move empties prize.
    GameObject* prizeObject = windowObject->addChild(std::move(prize));

    windowObject->setActive(false);
    GameObject* windowPtr = root->addChild(std::move(windowObject));

    manager->calendar = calendar;
    manager->calendarWindow = windowPtr;
    manager->rewardPanel = prizeObject;
    manager->rewardImage = prizePicture;
    manager->rewardText = prizeText;
    return root;
}

}  // namespace vantor
