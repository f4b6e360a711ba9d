#include "scenes/ScorecardScene.h"

#include "engine/Panel.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/VirtualList.h"
#include "match/ScoreCardManager.h"
#include "match/ScoreHistoryPanel.h"
#include "profile/NotificationManager.h"
#include "scenes/CoinNoticeObjects.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ScoreHistoryView.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiParts.h"
#include "shell/MenuBehavior.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace vantor {

namespace {

// The list: a panel on the right of the summary.
constexpr Vector3 kListPosition{190, 40, 0};
constexpr Vector2 kListSize{820, 520};
constexpr float kRowHeight = 54;
// Over the round history.
constexpr int kNoticeOrder = 500;

struct Column {
    const char* name;
    float width;
};
// Round, person's name, what the round gave him, his running score,
// opponent's name, computer's running score.
constexpr std::array<Column, 6> kColumns = {{{"Round", 90},
                                             {"PlayerName", 200},
                                             {"PlayerRound", 110},
                                             {"PlayerScore", 110},
                                             {"OpponentName", 190},
                                             {"ComputerScore", 100}}};
constexpr int kNewSessionOrder = ScoreHistoryView::kSortingOrder + 10;

GameObject* addChild(GameObject& parent, const std::string& name, Vector3 position, Vector2 size) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    return o;
}

Text* addText(GameObject& o, std::string text, int fontSize, TextAlignment alignment, Color color) {
    auto* t = o.addComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

// The labels side by side across the list's width.
void addColumns(GameObject& row, const std::array<std::string, kColumns.size()>& labels, bool bold, Color color) {
    float left = -kListSize.x / 2 + 10;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const Column& c = kColumns[i];
        GameObject* cell = addChild(row, c.name, {left + c.width / 2, 0, 0}, {c.width, kRowHeight});
        Text* t = addText(*cell, labels[i], 28, TextAlignment::MiddleCenter, color);
        t->bold = bold;
        t->wrap = false;
        t->fitWidth = true;  // a long name shrinks or ends in an ellipsis
        left += c.width;
    }
}

std::unique_ptr<GameObject> makeRow() {
    auto row = GameObject::create("ScoreRow");
    row->transform().size = {kListSize.x - 20, kRowHeight};
    auto* band = row->addComponent<Image>();
    band->color = Color::rgb(255, 255, 255, 40);
    band->raycastTarget = false;  // let drags reach the scroll view
    addColumns(*row, {"", "", "", "", "", ""}, false, Color::white());
    return row;
}

}  // namespace

void ScorecardScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    GameObject* title = addChild(*canvas, "Title", {0, -300, 0}, {700, 70});
    addText(*title, "Score Card", 52, TextAlignment::MiddleCenter, Color::white())->bold = true;

    // Between New Session above and Play Again below, the note clear of both.
    GameObject* summary = addChild(*canvas, "Summary", {-430, 0, 0}, {360, 220});
    Text* summaryText = addText(*summary, "", 30, TextAlignment::MiddleLeft, Color::white());
    // The same words as the table's "Carried in" line and the help slide.
    GameObject* carry = addChild(*canvas, "CarryNote", {-430, 140, 0}, {360, 60});
    addText(*carry, "Scores carry over: the next game\nshows them as \"Carried in\".", 20, TextAlignment::MiddleLeft,
            Color(1, 1, 1, 0.75f));

    GameObject* header = addChild(*canvas, "ListHeader", {kListPosition.x, kListPosition.y - kListSize.y / 2 - 30, 0},
                                  {kListSize.x, 50});
    // "Game": what that round alone gave; "Total": the running score after it.
    addColumns(*header, {"Round", "Player", "Game", "Total", "Opponent", "Total"}, true, Color::rgb(255, 215, 90));

    GameObject* list = addChild(*canvas, "ScoreList", kListPosition, kListSize);
    auto* panel = list->addComponent<Image>();
    panel->color = Color::rgb(0, 0, 0, 110);
    auto* scroll = list->addComponent<ScrollRect>();
    scroll->horizontal = false;

    GameObject* content = addChild(*list, "Content", {}, kListSize);
    auto* rows = content->addComponent<VirtualList>();
    rows->rowHeight = kRowHeight;
    rows->spacing = 6;
    rows->padding = {10, 10, 10, 10};
    rows->minHeight = kListSize.y;
    rows->scroll = scroll;
    scroll->content = content;

    auto managerObject = GameObject::create("ScoreCardManager");
    auto* manager = managerObject->addComponent<ScoreCardManager>();
    manager->displayText = summaryText;
    manager->content = content;
    manager->rowTemplate = &makeRow;

    // Under the summary: the next round (after the coin check: too few coins
    // show the notice with the video and the next free coins) or the menu.
    auto menuObject = GameObject::create("MenuBehavior");
    Ptr<MenuBehavior> menu = menuObject->addComponent<MenuBehavior>();
    auto* notification = menuObject->addComponent<NotificationManager>();
    auto notice = CoinNoticeObjects::make(*notification, kNoticeOrder);
    UiParts::button(*canvas, "PlayAgainButton", {-430, 215, 0}, {300, 74}, "Play Again", 34, [menu] {
        if (menu) menu->onClick(0);
    });
    Button* toMenu = UiParts::button(*canvas, "MenuButton", {-430, 295, 0}, {300, 62}, "Menu", 30, [menu] {
        if (menu) menu->onClickMenuSetupGame();
    }, Color(0.16f, 0.3f, 0.52f, 1));
    // The whole score card is the bottom layer: the back key leaves for the menu.
    Panel::closedBy(*canvas, toMenu);

    // Above the summary: the rounds as a table to sort (hidden until asked for).
    auto history = ScoreHistoryView::build();
    Ptr<ScoreHistoryPanel> historyPanel = history->getComponent<ScoreHistoryPanel>();
    UiParts::button(*canvas, "HistoryButton", {-430, -222, 0}, {300, 56}, "Round History", 28, [historyPanel] {
        if (historyPanel) historyPanel->Open();
    }, Color(0.16f, 0.3f, 0.52f, 1));

    // A player far behind can start the running score over, after a question.
    Ptr<ScoreCardManager> cardManager = manager;
    auto answer = [cardManager](bool yes) {
        return [cardManager, yes] {
            if (cardManager) cardManager->AnswerNewSession(yes);
        };
    };
    auto newSession = UiParts::dialog("NewSessionDialog", kNewSessionOrder,
                                      "Start a new session?\nYour running score goes back to 0.",
                                      "NewSessionYesButton", answer(true), "NewSessionNoButton", answer(false));
    newSession->setActive(false);
    manager->newSessionDialog = newSession.get();
    UiParts::button(*canvas, "NewSessionButton", {-430, -158, 0}, {300, 56}, "New Session", 28, [cardManager] {
        if (cardManager) cardManager->AskNewSession();
    }, Color(0.16f, 0.3f, 0.52f, 1));

    scene.add(std::move(canvas));
    scene.add(std::move(history));
    scene.add(std::move(newSession));
    scene.add(std::move(notice));
    scene.add(std::move(managerObject));
    scene.add(std::move(menuObject));
    scene.add(makeSoundManager());
    scene.add(makeLoader());
}

}  // namespace vantor
