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
constexpr Vector2 kListSize{4 * ScoreHistoryView::kItemWidth, 400};
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kHintColor = Color(0.75f, 0.78f, 0.82f, 1);
// The app's own colours: navy headings like the secondary buttons, a green
// and a red heading for the sort order, rows that are a shade of the panel,
// light text, and the chosen row in the buttons' amber under the same text.
constexpr Color kHeadingColor = Color(0.16f, 0.3f, 0.52f, 1);
constexpr Color kSortUpColor = Color(0.16f, 0.5f, 0.3f, 1);
constexpr Color kSortDownColor = Color(0.6f, 0.22f, 0.18f, 1);
constexpr Color kRowColor = Color(1, 1, 1, 0.07f);
constexpr Color kCellText = Color(0.95f, 0.96f, 0.98f, 1);
constexpr Color kMarkColor = Color(0.72f, 0.46f, 0.12f, 1);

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
    GameObject* listObject = UiParts::child(box, "HistoryList", {0, -10, 0}, kListSize);
    auto* listBack = listObject->addComponent<Image>();
    listBack->color = Color(0, 0, 0, 0.35f);
    auto* list = listObject->addComponent<ScrollRect>();
    list->horizontal = false;

    GameObject* tableObject = UiParts::child(*listObject, "HistoryTable", {}, {});
    tableObject->addChild(GameObject::create("content"))->addComponent<VerticalLayoutGroup>();
    auto* table = tableObject->addComponent<Table>();
    table->ConfigSize(kItemWidth, kItemHeight, -1);
    table->setIsRadioSelect(true);  // one round marked at a time
    table->ConfigColomnColor(kHeadingColor, kSortUpColor, kSortDownColor);
    table->ConfigSelectColor(kMarkColor);
    table->ConfigRowColor(kRowColor, kCellText, Color(0.85f, 0.85f, 0.85f, 1));
    list->content = tableObject;

    UiParts::label(box, "HistoryCaption", {0, 216, 0}, {860, 44},
                   "You and Computer: the running scores after each round.\nRound Result: what that round "
                   "changed in yours.",
                   18, TextAlignment::MiddleCenter, kHintColor);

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
