/*
 * Builds the achievement panel's object tree and connects it to the component that runs it. build
 * lays out the box, the scrolling list and the reward panel, then hands AchievementInterface the
 * entries, the objects it works on and makeRow as the way to get a row. makeRow leaves the texts
 * that differ per entry empty and stores pointers to them in the row's AchievemetItem, so filling
 * a row needs no search by name.
 */
#include "scenes/AchievementBoard.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "profile/AchievementCatalog.h"
#include "profile/AchievementInterface.h"
#include "profile/AchievemetItem.h"
#include "scenes/ContentHeightFitter.h"
#include "scenes/UiParts.h"

namespace vantor {

namespace {

constexpr Vector2 kPanelSize{1000, 640};
constexpr Vector2 kListSize{940, 500};
// Equals the 940 of kListSize less the two 20s passed to scrollColumn in build; change them
// together.
constexpr float kRowWidth = 900;
constexpr float kRowHeight = 100;
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kDim = Color(0.75f, 0.78f, 0.82f, 1);
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);

}  // namespace

std::unique_ptr<GameObject> AchievementBoard::makeRow() {
    auto row = GameObject::create("AchievementRow");
    row->transform().size = {kRowWidth, kRowHeight};
    auto* band = row->addComponent<Image>();
    band->color = Color(1, 1, 1, 0.08f);
    band->raycastTarget = false;  // drags reach the scroll view
    row->addComponent<LayoutElement>()->preferredHeight = kRowHeight;
    auto* item = row->addComponent<AchievemetItem>();

    // The columns sit side by side, measured from the row's middle: the icon spans -436 to -364,
    // the name -350 to 60, the reward 80 to 190, the progress 195 to 305 and the button 305 to
    // 445, just inside the row's edge at 450. Widening one means moving its neighbours.
    GameObject* iconObject = UiParts::child(*row, "Icon", {-400, 0, 0}, {72, 72});
    auto* icon = iconObject->addComponent<Image>();
    icon->preserveAspect = true;
    icon->raycastTarget = false;

    Text* name = UiParts::label(*row, "Name", {-145, -20, 0}, {410, 40}, "", 28, TextAlignment::MiddleLeft);
    name->bold = true;
    Text* description =
        UiParts::label(*row, "Description", {-145, 20, 0}, {410, 36}, "", 22, TextAlignment::MiddleLeft, kDim);
    Text* reward = UiParts::label(*row, "Reward", {135, -12, 0}, {110, 40}, "", 30, TextAlignment::MiddleCenter, kGold);
    reward->bold = true;
    UiParts::label(*row, "RewardCaption", {135, 22, 0}, {110, 28}, "coins", 20, TextAlignment::MiddleCenter, kDim);
    Text* progress = UiParts::label(*row, "Progress", {250, 0, 0}, {110, 40}, "", 28);

    // The listener is the row's own: setUpAchivement wires it.
    Button* claim = UiParts::button(*row, "Claim", {375, 0, 0}, {140, 56}, "Claim", 26, {});

    // These point at objects the row owns. Returning the unique_ptr passes on ownership without
    // moving the row itself, so they stay valid.
    item->achivementName = name;
    item->description = description;
    item->rewardText = reward;
    item->condition = progress;
    item->icon = icon;
    item->claim = claim;
    return row;
}

std::unique_ptr<GameObject> AchievementBoard::build() {
    auto root = UiParts::overlay("AchievementBoard", kSortingOrder);
    root->setTag("AchivementManager");
    auto* board = root->addComponent<AchievementInterface>();
    // The close button's handler keeps this Ptr and tests it before calling OnClose.
    Ptr<AchievementInterface> self = board;

    GameObject& panel = UiParts::box(*root, "AchievementPanel", {}, kPanelSize)->gameObject();
    UiParts::label(panel, "AchievementTitle", {0, -280, 0}, {700, 60}, "Achievements", 44)->bold = true;
    // The centre works out at (445, -275), the top right corner, because negative y is up in this
    // layout.
    Panel::closedBy(*root, UiParts::button(panel, "AchievementCloseButton",
                                           {kPanelSize.x / 2 - 55, -kPanelSize.y / 2 + 45, 0}, {70, 60}, "X", 32,
                                           [self] { if (self) self->OnClose(); }, kCloseColor));

    GameObject* content =
        UiParts::scrollColumn(panel, "AchievementList", "Content", {0, 35, 0}, kListSize, 0.35f, 8, {20, 20, 10, 10})
            .content;
    content->setTag("Achievement");

    // Last, so it lies over the list.
    auto rewardPanel = UiParts::overlay("RewardPanel", 0, 0.4f);
    // This overlay becomes a child of the board, so its position counts from the root; zero
    // centres it there.
    rewardPanel->transform().localPosition = {};
    GameObject& rewardBox = UiParts::box(*rewardPanel, "RewardBox", {}, {520, 260})->gameObject();
    UiParts::label(rewardBox, "RewardTitle", {0, -80, 0}, {460, 50}, "Congratulations!", 36, TextAlignment::MiddleCenter,
                   kGold)
        ->bold = true;
    Text* info = UiParts::label(rewardBox, "RewardInfo", {0, -5, 0}, {460, 60}, "", 34);
    // The board hides the panel and wires this button to hide it at start-up.
    Panel::closedBy(*rewardPanel, UiParts::button(rewardBox, "RewardOkButton", {0, 80, 0}, {180, 60}, "OK", 30, {}));
    // The root takes ownership here; the plain pointer is kept to wire RewardPanel below.
    GameObject* reward = root->addChild(std::move(rewardPanel));

    board->achivement = AchievementCatalog::boardEntries();
    board->AchievementBoard = root.get();
    board->AchivementTemplate = &AchievementBoard::makeRow;
    board->Content = content;
    board->RewardPanel = reward;
    board->RewardInfo = info;

    root->setActive(false);
    return root;
}

}  // namespace vantor
