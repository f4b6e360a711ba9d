/*
 * Assembles the quest panel around a DailyQuest component, using the achievement board's row for
 * its entries. The root holds a box with the list and, above it, a reward pop-up. The component
 * then gets the quests, the row maker and pointers to the objects it fills or shows. The list is a
 * plain column with no scroll view, so its height must fit the day's rows.
 */
#include "scenes/DailyQuestPanel.h"

#include "engine/Panel.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "profile/DailyQuest.h"
#include "profile/QuestCatalog.h"
#include "scenes/AchievementBoard.h"
#include "scenes/UiParts.h"

namespace vantor {

namespace {

constexpr Vector2 kPanelSize{1000, 560};
// Three rows of 100, two gaps of 10 and 12 at the top and bottom make 344, which just fits the
// 350. A fourth row would run out of the list.
constexpr Vector2 kListSize{940, 350};
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kDim = Color(0.75f, 0.78f, 0.82f, 1);
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);

}  // namespace

std::unique_ptr<GameObject> DailyQuestPanel::build() {
    auto root = UiParts::overlay("DailyQuestPanel", kSortingOrder);
    root->setTag("DailyQuest");
    auto* quests = root->addComponent<DailyQuest>();
    // Tested at the click, so the close button does nothing once the component is gone.
    Ptr<DailyQuest> self = quests;

    GameObject& box = UiParts::box(*root, "DailyQuestBox", {}, kPanelSize)->gameObject();
    UiParts::label(box, "DailyQuestTitle", {0, -235, 0}, {700, 60}, "Daily Quests", 44)->bold = true;
    UiParts::label(box, "DailyQuestHint", {0, -185, 0}, {800, 36}, "Three new quests every day", 24,
                   TextAlignment::MiddleCenter, kDim);
    Panel::closedBy(*root, UiParts::button(box, "DailyQuestCloseButton",
                                           {kPanelSize.x / 2 - 55, -kPanelSize.y / 2 + 45, 0}, {70, 60}, "X", 32,
                                           [self] { if (self) self->OnClose(); }, kCloseColor));

    GameObject* list = UiParts::child(box, "DailyQuestList", {0, 45, 0}, kListSize);
    auto* listBack = list->addComponent<Image>();
    listBack->color = Color(0, 0, 0, 0.35f);
    listBack->raycastTarget = false;

    GameObject* content = UiParts::child(*list, "Content", {}, kListSize);
    content->setTag("DailyQuest");
    auto* column = content->addComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    // The 20 on each side leaves 900 of the list's 940, the width of the rows that makeRow builds.
    column->padding = {20, 20, 12, 12};
    column->childAlignment = TextAlignment::UpperCenter;

    // Last, so it lies over the rows.
    auto rewardPanel = UiParts::overlay("RewardPanel", 0, 0.4f);
    // Zero offset centres the pop-up on the root it is about to join.
    rewardPanel->transform().localPosition = {};
    GameObject& rewardBox = UiParts::box(*rewardPanel, "RewardBox", {}, {520, 260})->gameObject();
    UiParts::label(rewardBox, "RewardTitle", {0, -80, 0}, {460, 50}, "Quest complete!", 36,
                   TextAlignment::MiddleCenter, kGold)
        ->bold = true;
    Text* info = UiParts::label(rewardBox, "RewardInfo", {0, -5, 0}, {460, 60}, "", 34);
    // The quest panel hides it and wires this button to hide it at start-up.
    Panel::closedBy(*rewardPanel, UiParts::button(rewardBox, "RewardOkButton", {0, 80, 0}, {180, 60}, "OK", 30, {}));
    GameObject* reward = root->addChild(std::move(rewardPanel));

    // The component reads these when the panel is first shown, so they must be set before then.
    // AchivementTemplate is a function and not an object, so each quest can have a row of its own.
    quests->achivement = QuestCatalog::quests();
    quests->AchievementBoard = root.get();  // OnClose shows and hides the whole panel
    quests->AchivementTemplate = &AchievementBoard::makeRow;
    quests->Content = content;
    quests->RewardPanel = reward;
    quests->RewardInfo = info;

    root->setActive(false);
    return root;
}

}  // namespace vantor
