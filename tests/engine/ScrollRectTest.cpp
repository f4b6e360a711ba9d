#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "tests/engine/UiTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantor {
namespace {

using uitest::addCanvas;
using uitest::addRect;

// A 200 x 200 view at (100, 100) over a 200 x 600 list whose rows are buttons.
struct ListScene {
    Engine engine;
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    std::vector<int> clicks = std::vector<int>(6, 0);
    std::vector<Vector2> changes;

    ListScene() {
        GameObject* view = addRect(*addCanvas(engine), "Scroll", {100, 100, 200, 200});
        view->addComponent<Image>();
        content = addRect(*view, "Content", {100, 100, 200, 600});
        for (int i = 0; i < 6; ++i) {
            GameObject* row = addRect(*content, "Row" + std::to_string(i),
                                      {100, 100 + 100 * static_cast<float>(i), 200, 100});
            row->addComponent<Image>();
            row->addComponent<Button>()->onClick.addListener([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
        }
        scroll = view->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.addListener([this](Vector2 p) { changes.push_back(p); });
    }
    float contentTop() const { return content->transform().worldRect().y; }
};

TEST(ScrollRectTest, ScrollingStopsAtBothEnds) {
    ListScene s;
    EXPECT_EQ(s.scroll->normalizedPosition(), (Vector2{0, 0}));
    s.scroll->scroll({30, -250});  // horizontal scrolling is off
    EXPECT_FLOAT_EQ(s.content->transform().worldRect().x, 100);
    EXPECT_FLOAT_EQ(s.contentTop(), -150);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 0.625f);

    s.scroll->scroll({0, -1000});
    EXPECT_FLOAT_EQ(s.contentTop(), -300);  // bottom edge on the view's bottom edge
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    s.scroll->scroll({0, -10});  // already at the end: no change reported
    s.scroll->scroll({0, 5000});
    EXPECT_FLOAT_EQ(s.contentTop(), 100);

    s.scroll->setNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(s.contentTop(), -100);
    ASSERT_EQ(s.changes.size(), 4u);
    EXPECT_FLOAT_EQ(s.changes[3].y, 0.5f);
}

TEST(ScrollRectTest, ContentThatShrinksIsPulledBackIntoRange) {
    ListScene s;
    s.scroll->setNormalizedPosition({0, 1});
    s.content->transform().size.y = 300;  // rows removed; content's centre kept
    s.engine.frame(0.02f);
    EXPECT_FLOAT_EQ(s.contentTop(), 0);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    s.content->transform().size.y = 150;  // shorter than the view: sits at its top
    s.engine.frame(0.02f);
    EXPECT_FLOAT_EQ(s.contentTop(), 100);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 0);
}

TEST(ScrollRectTest, OnlyTheVisiblePartOfTheContentTakesClicks) {
    ListScene s;
    ASSERT_NE(s.scroll->gameObject().getComponent<RectMask>(), nullptr);
    EXPECT_EQ(RectMask::clipRect(*s.content->findChild("Row4")), (Rect{100, 100, 200, 200}));

    // Row 4 lies below the view (y 500..600): a click there finds nothing.
    EXPECT_FALSE(EventSystem::click(s.engine, {200, 550}));
    s.scroll->scroll({0, -300});
    EXPECT_TRUE(EventSystem::click(s.engine, {200, 250}));
    EXPECT_EQ(s.clicks, (std::vector<int>{0, 0, 0, 0, 1, 0}));
    // Row 1 is now above the view, under the point (200, 50) only outside it.
    EXPECT_FALSE(EventSystem::click(s.engine, {200, 50}));
}

TEST(ScrollRectTest, DraggingOverARowScrollsInsteadOfClickingIt) {
    ListScene s;
    ASSERT_TRUE(EventSystem::pointerDown(s.engine, {200, 250}));
    EventSystem::drag(s.engine, {200, 246});  // a small wobble is still a press
    EXPECT_FLOAT_EQ(s.contentTop(), 100);
    EventSystem::drag(s.engine, {200, 170});  // the content follows from the press point
    EXPECT_FLOAT_EQ(s.contentTop(), 20);
    EXPECT_FALSE(EventSystem::pointerUp(s.engine, {200, 170}));
    EXPECT_EQ(s.clicks, (std::vector<int>(6, 0)));

    ASSERT_TRUE(EventSystem::pointerDown(s.engine, {200, 250}));
    EventSystem::drag(s.engine, {200, 245});
    EXPECT_TRUE(EventSystem::pointerUp(s.engine, {200, 245}));
    EXPECT_EQ(s.clicks[2], 1);  // row 2 now spans 220..320
}

}  // namespace
}  // namespace vantor
