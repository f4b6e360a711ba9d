/*
 * Checks which object a pointer event reaches and what follows from it. EventSystem takes a point,
 * finds the topmost graphic there that accepts clicks, and passes the event to the button it
 * belongs to, whose onClick listeners count the clicks. ClickScene supplies a small canvas that
 * most tests alter before sending events. The rest covers hover and pressed states, the drawn
 * tint, pressing from code, and the focus of an input field.
 */
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "tests/engine/UiTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantor {
namespace {

using uitest::addCanvas;
using uitest::addRect;

// A panel holding a button, and a second panel ("Cover") drawn over the
// button's area, inactive unless a case wants it.
struct ClickScene {
    // Owns the objects below; the raw pointers are borrowed and last only as long as this engine
    // keeps them.
    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* cover = nullptr;
    int clicks = 0;

    // Given as left, top, width and height, so the button covers x from 540 to 740 and y from 320
    // to 400, with its centre at (640, 360).
    static constexpr Rect kButtonRect{540, 320, 200, 80};
    static constexpr Vector2 kButtonCentre{640, 360};

    ClickScene() {
        canvas = addCanvas(engine);
        panel = addRect(*canvas, "Panel", {340, 160, 600, 400});
        panel->addComponent<Image>();
        button = addRect(*panel, "Button", kButtonRect);
        button->addComponent<Image>();
        // The listener captures this, so a ClickScene must stay where it was constructed; a copy's
        // button would count into the original.
        button->addComponent<Button>()->onClick.addListener([this] { ++clicks; });
        Text* label = addRect(*button, "Label", kButtonRect)->addComponent<Text>();
        label->text = "Play";
        // Added after Panel, so as the later sibling it lies on top. Its area, 500 to 800 by 300
        // to 420, encloses the whole button.
        cover = addRect(*canvas, "Cover", {500, 300, 300, 120});
        cover->addComponent<Image>();
        cover->setActive(false);
    }
};

TEST(ClickRoutingTest, ClickReachesOnlyAVisibleActiveInteractableUncoveredButton) {
    // One row of the table: a change to a fresh scene, and whether a click at the point must then
    // reach the button. Rows that leave out the point click the button's centre.
    struct Case {
        const char* name;
        std::function<void(ClickScene&)> arrange;
        bool clicked;
        Vector2 point = ClickScene::kButtonCentre;
    };
    const Case cases[] = {
        {"visible button", [](ClickScene&) {}, true},
        {"hidden image", [](ClickScene& s) { s.button->getComponent<Image>()->setVisible(false); }, false},
        {"image takes no clicks",
         [](ClickScene& s) { s.button->getComponent<Image>()->raycastTarget = false; }, false},
        {"inactive button", [](ClickScene& s) { s.button->setActive(false); }, false},
        {"inactive parent", [](ClickScene& s) { s.panel->setActive(false); }, false},
        {"button component disabled", [](ClickScene& s) { s.button->getComponent<Button>()->setEnabled(false); },
         false},
        {"interactable false", [](ClickScene& s) { s.button->getComponent<Button>()->interactable = false; },
         false},
        {"ancestor group not interactable",
         [](ClickScene& s) { s.panel->addComponent<CanvasGroup>()->interactable = false; }, false},
        {"own group ignores the non-interactable parent group",
         [](ClickScene& s) {
             // The canvas group alone would disable the button. The button's own group stops the
             // search for parent groups, so the setting above it no longer counts.
             s.canvas->addComponent<CanvasGroup>()->interactable = false;
             s.button->addComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"covered by a panel", [](ClickScene& s) { s.cover->setActive(true); }, false},
        {"covering panel lets clicks through",
         [](ClickScene& s) {
             s.cover->setActive(true);
             // Here the group lets the click through, while the next case does it on the image
             // itself; either one is enough.
             s.cover->addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         true},
        {"covering picture takes no clicks",
         [](ClickScene& s) {
             s.cover->setActive(true);
             s.cover->getComponent<Image>()->raycastTarget = false;
         },
         true},
        {"transparent covering panel still blocks",
         [](ClickScene& s) {
             s.cover->setActive(true);
             // Alpha 0 makes the panel invisible but leaves it in the hit test, unlike
             // setVisible(false), which takes an image out of it.
             s.cover->addComponent<CanvasGroup>()->alpha = 0;
         },
         false},
        {"label that takes clicks passes them to its button",
         [](ClickScene& s) { s.button->findChild("Label")->getComponent<Text>()->raycastTarget = true; }, true},
        {"point just outside the rect", [](ClickScene&) {}, false, {539, 360}},
        {"point on the rect's corner", [](ClickScene&) {}, true, {540, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps changes from piling up and starts the click count at 0.
        ClickScene s;
        c.arrange(s);
        // The return value and the listener's count are checked separately, so a click that is
        // reported but not delivered fails too.
        EXPECT_EQ(EventSystem::click(s.engine, c.point), c.clicked);
        EXPECT_EQ(s.clicks, c.clicked ? 1 : 0);
    }
}

TEST(ClickRoutingTest, ButtonWithoutAnyGraphicIsItsOwnHitArea) {
    Engine engine;
    GameObject* canvas = addCanvas(engine);
    int clicks = 0;
    // There is no Image here, so the click can only be matched against the button's own rect.
    addRect(*canvas, "HitArea", {0, 0, 100, 100})->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    EXPECT_TRUE(EventSystem::click(engine, {50, 50}));
    EXPECT_EQ(clicks, 1);
}

TEST(ClickRoutingTest, TopmostOfOverlappingButtonsWins) {
    struct Pair {
        int first = 0;
        int second = 0;
    };
    // The buttons share one rect, so only the drawing order can decide which is hit. The counter
    // is captured by reference and must outlive the clicks sent to it.
    auto addButton = [](GameObject& parent, const char* name, int& counter) {
        GameObject* o = addRect(parent, name, {100, 100, 200, 200});
        o->addComponent<Image>();
        o->addComponent<Button>()->onClick.addListener([&counter] { ++counter; });
        return o;
    };

    {
        SCOPED_TRACE("later sibling is on top");
        Engine engine;
        Pair hits;
        GameObject* canvas = addCanvas(engine);
        GameObject* first = addButton(*canvas, "First", hits.first);
        addButton(*canvas, "Second", hits.second);
        EXPECT_TRUE(EventSystem::click(engine, {200, 200}));
        EXPECT_EQ(hits.second, 1);
        // Reordering alone has to change the winner: the next click goes to First, and Second
        // stays at 1.
        first->setAsLastSibling();
        EXPECT_TRUE(EventSystem::click(engine, {200, 200}));
        EXPECT_EQ(hits.first, 1);
        EXPECT_EQ(hits.second, 1);
    }
    {
        SCOPED_TRACE("child is over its parent");
        Engine engine;
        Pair hits;
        GameObject* parent = addButton(*addCanvas(engine), "Parent", hits.first);
        addButton(*parent, "Child", hits.second);
        EXPECT_TRUE(EventSystem::click(engine, {200, 200}));
        // The click stops at the child and is not passed on to the parent button below it.
        EXPECT_EQ(hits.first, 0);
        EXPECT_EQ(hits.second, 1);
    }
    {
        SCOPED_TRACE("root sorting order beats scene order");
        Engine engine;
        Pair hits;
        // Dialog is created first, so scene order alone would put Table on top; its sorting order
        // of 10 against 0 reverses that.
        addButton(*addCanvas(engine, "Dialog", 10), "Ok", hits.first);
        addButton(*addCanvas(engine, "Table", 0), "Card", hits.second);
        EXPECT_TRUE(EventSystem::click(engine, {200, 200}));
        EXPECT_EQ(hits.first, 1);
        EXPECT_EQ(hits.second, 0);
    }
}

TEST(ClickRoutingTest, ReleaseAwayFromThePressedButtonCancelsTheClick) {
    ClickScene s;
    Button* b = s.button->getComponent<Button>();
    EXPECT_TRUE(EventSystem::pointerDown(s.engine, ClickScene::kButtonCentre));
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    // The press began on the button but the release is far outside it, so no click follows and the
    // button drops back to Normal.
    EXPECT_FALSE(EventSystem::pointerUp(s.engine, {100, 100}));
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(b->currentState(), SelectionState::Normal);

    EXPECT_TRUE(EventSystem::pointerDown(s.engine, ClickScene::kButtonCentre));
    // The release point differs from the press point but is inside the rect, whose corner is (540,
    // 320). What counts is the same button, not the same point.
    EXPECT_TRUE(EventSystem::pointerUp(s.engine, {545, 325}));  // moved, but still on the button
    EXPECT_EQ(s.clicks, 1);
}

TEST(ClickRoutingTest, ButtonStateFollowsPointerAndInteractable) {
    ClickScene s;
    Button* b = s.button->getComponent<Button>();
    EventSystem::pointerMove(s.engine, {10, 10});
    EXPECT_EQ(b->currentColor(), b->colors.normalColor);
    EventSystem::pointerMove(s.engine, ClickScene::kButtonCentre);
    EXPECT_EQ(s.engine.input().pointer(), ClickScene::kButtonCentre);
    EXPECT_EQ(b->currentColor(), b->colors.highlightedColor);
    s.panel->addComponent<CanvasGroup>()->interactable = false;
    // The pointer is still over the button and no event was sent, yet the disabled colour must
    // replace the highlight at once.
    EXPECT_EQ(b->currentColor(), b->colors.disabledColor);

    // A panel moved over the button takes the hover once it is re-read.
    s.panel->getComponent<CanvasGroup>()->interactable = true;
    s.cover->setActive(true);
    // Activating Cover sends no pointer event. The refresh tests the last known position again,
    // still the button's centre, and now finds Cover there.
    EventSystem::refreshHover(s.engine);
    EXPECT_EQ(b->currentState(), SelectionState::Normal);
}

TEST(ClickRoutingTest, ButtonImageIsDrawnWithStateTintAndGroupAlpha) {
    ClickScene s;
    Image* img = s.button->getComponent<Image>();
    Button* b = s.button->getComponent<Button>();
    // No one assigned the target graphic; the button uses the Image on its own object.
    ASSERT_EQ(b->targetGraphic.get(), img);
    img->color = {1, 0.5f, 0, 1};
    b->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    b->interactable = false;
    s.panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    // The image colour is multiplied by the disabled tint, and the group's alpha applies to alpha
    // only. Red is 1 * 0.5 = 0.5, green 0.5 * 0.5 = 0.25, and alpha 1 * 0.5 * 0.5 = 0.25.
    const Color c = img->drawColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(ClickRoutingTest, PressIgnoresAButtonThatCannotBeUsed) {
    ClickScene s;
    Button* b = s.button->getComponent<Button>();
    EXPECT_TRUE(b->press());
    s.panel->addComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(b->press());
    // Switched back on so that the inactive panel is the only reason left for the next refusal.
    s.panel->getComponent<CanvasGroup>()->interactable = true;
    s.panel->setActive(false);
    EXPECT_FALSE(b->press());
    EXPECT_EQ(s.clicks, 1);
}

TEST(ClickRoutingTest, PressElsewhereEndsTheEditOfAFocusedField) {
    ClickScene s;
    GameObject* fieldObject = addRect(*s.canvas, "Name", {900, 600, 300, 60});
    fieldObject->addComponent<Image>();
    auto* field = fieldObject->addComponent<InputField>();
    // A placeholder that the field never holds, so the test can tell "not called yet" from any
    // text that is delivered.
    std::string ended = "-";
    field->onEndEdit.addListener([&](const std::string& t) { ended = t; });
    field->setText("Ann");

    ASSERT_TRUE(EventSystem::click(s.engine, {1050, 630}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::focused(), field);
    EXPECT_TRUE(EventSystem::click(s.engine, {1050, 640}));  // on itself: stays focused
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ended, "-");

    // The click hits nothing and returns false, but the press must still take the focus away and
    // report the text.
    EXPECT_FALSE(EventSystem::click(s.engine, {20, 20}));  // empty canvas
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(EventSystem::focused(), nullptr);
    EXPECT_EQ(ended, "Ann");
}

}  // namespace
}  // namespace vantor
