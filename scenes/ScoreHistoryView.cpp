#include "scenes/ScoreHistoryView.h"

#include "engine/Panel.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "match/ScoreHistoryPanel.h"
#include "scenes/UiParts.h"
#include "services/Table.h"

namespace vantor {

namespace {

constexpr Vector2 kPanelSize{960, 650};
constexpr Vector2 kListSize{4 * ScoreHistoryView::kItemWidth, 450};
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kHintColor = Color(0.75f, 0.78f, 0.82f, 1);
constexpr Color kMarkColor = Color(1.0f, 0.84f, 0.35f, 1);

}  // namespace

std::unique_ptr<GameObject> ScoreHistoryView::build() {
    auto root = UiParts::overlay("ScoreHistory", kSortingOrder);
    auto* panel = root->addComponent<ScoreHistoryPanel>();

    GameObject& box = UiParts::box(*root, "HistoryPanel", {}, kPanelSize)->gameObject();
    UiParts::label(box, "HistoryTitle", {0, -280, 0}, {700, 60}, "Round History", 44)->bold = true;
    UiParts::label(box, "HistoryHint", {0, -238, 0}, {800, 30},
                   "Tap a heading to sort by it, tap it again to reverse.", 22, TextAlignment::MiddleCenter,
                   kHintColor);

    // The table grows with the rounds; the list scrolls it, header and all.
    GameObject* listObject = UiParts::child(box, "HistoryList", {0, 15, 0}, kListSize);
    auto* listBack = listObject->addComponent<Image>();
    listBack->color = Color(0, 0, 0, 0.35f);
    auto* list = listObject->addComponent<ScrollRect>();
    list->horizontal = false;

    GameObject* tableObject = UiParts::child(*listObject, "HistoryTable", {}, {});
    tableObject->addChild(GameObject::create("content"))->addComponent<VerticalLayoutGroup>();
    auto* table = tableObject->addComponent<Table>();
    table->ConfigSize(kItemWidth, kItemHeight, -1);
    table->setIsRadioSelect(true);  // one round marked at a time
    table->ConfigSelectColor(kMarkColor);  // the dark cell texts stay readable on it
    list->content = tableObject;

    Text* empty = UiParts::label(box, "HistoryEmpty", {0, 15, 0}, {700, 60}, "No rounds played yet.", 32);

    Panel::closedBy(*root, UiParts::button(box, "HistoryCloseButton", {0, 275, 0}, {240, 62}, "Close", 30,
                                           [p = Ptr<ScoreHistoryPanel>(panel)] {
                                               if (p) p->Close();
                                           },
                                           kCloseColor));

    panel->table = table;
    panel->list = list;
    panel->emptyNote = empty;
    root->setActive(false);
    return root;
}

}  // namespace vantor
