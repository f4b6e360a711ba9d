#include "engine/VirtualList.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "tests/engine/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

using uitest::addCanvas;
using uitest::addRect;

// A 200 x 200 view at (100, 100); rows 40 high, 10 apart, 5 of padding above
// and below: row i spans 5 + 50 i to 45 + 50 i from the content's top.
struct ListScene {
    Engine engine;
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    VirtualList* list = nullptr;
    std::map<int, int> fills;  // index -> times filled

    ListScene() {
        GameObject* view = addRect(*addCanvas(engine), "Scroll", {100, 100, 200, 200});
        view->addComponent<Image>();
        content = addRect(*view, "Content", {100, 100, 200, 200});
        scroll = view->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        list = content->addComponent<VirtualList>();
        list->rowHeight = 40;
        list->spacing = 10;
        list->padding = {0, 0, 5, 5};
        list->minHeight = 200;
        list->rowTemplate = [] {
            auto row = GameObject::create("Row");
            row->transform().size = {180, 0};
            row->addComponent<Text>();
            return row;
        };
        list->fillRow = [this](GameObject& row, int index) {
            row.getComponent<Text>()->text = "row " + std::to_string(index);
            ++fills[index];
        };
    }

    float contentTop() const { return content->transform().worldRect().y; }

    // The rows a person sees: active rows overlapping the view, top to bottom,
    // each checked to stand where its index belongs.
    std::vector<int> onScreen() const {
        const Rect view = scroll->viewRect();
        std::vector<std::pair<float, int>> seen;
        for (const auto& child : content->children()) {
            if (!child->activeInHierarchy()) continue;
            const Rect r = child->transform().worldRect();
            if (r.y + r.height <= view.y || r.y >= view.y + view.height) continue;
            const std::string& text = child->getComponent<Text>()->text;
            const int index = std::stoi(text.substr(4));
            EXPECT_FLOAT_EQ(r.y, contentTop() + 5 + 50 * static_cast<float>(index)) << text;
            EXPECT_FLOAT_EQ(r.height, 40) << text;
            EXPECT_FLOAT_EQ(r.x, 110) << text;  // centred in the content's width
            seen.emplace_back(r.y, index);
        }
        std::sort(seen.begin(), seen.end());
        std::vector<int> out;
        for (const auto& [y, index] : seen) out.push_back(index);
        return out;
    }
};

std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

TEST(VirtualListTest, TheRowsInViewAreTheRightOnesWhereverTheListIsScrolled) {
    struct Case {
        int count;
        float position;  // normalised, 0 top, 1 bottom
        int first, last;
    };
    // 1000 rows: content 5 + 50 000 - 10 + 5 = 50 000 high, 49 800 of travel.
    const Case cases[] = {
        {0, 0, 0, -1},     {1, 0, 0, 0},       {3, 1, 0, 2},  // shorter than the view: all of it, at the top
        {4, 0, 0, 3},      {5, 0, 0, 3},       {5, 1, 1, 4},       {1000, 0, 0, 3},
        {1000, 1, 996, 999}, {1000, 0.5f, 498, 501},  // 24 900 down: row 497 ends at 24 895
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " at " + std::to_string(c.position));
        ListScene s;
        s.engine.frame(0.02f);
        s.list->setCount(c.count);
        s.scroll->setNormalizedPosition({0, c.position});
        EXPECT_FLOAT_EQ(s.content->transform().size.y, std::max(200.0f, 50.0f * static_cast<float>(c.count)));
        EXPECT_EQ(s.onScreen(), range(c.first, c.last));
        EXPECT_EQ(s.list->firstInView(), c.first);
        EXPECT_EQ(s.list->lastInView(), c.last);
        EXPECT_LE(s.list->builtRows(), 5u);  // never more than a screenful and one
        s.engine.frame(0.02f);  // the late update changes nothing
        EXPECT_EQ(s.onScreen(), range(c.first, c.last));
    }
}

TEST(VirtualListTest, ScrollingRefillsOnlyTheRowsThatCameIntoView) {
    ListScene s;
    s.list->setCount(100);
    s.engine.frame(0.02f);
    EXPECT_EQ(s.onScreen(), range(0, 3));
    EXPECT_EQ(s.content->childCount(), 4u);

    s.fills.clear();
    s.scroll->scroll({0, -50});  // one row further down
    EXPECT_EQ(s.onScreen(), range(1, 4));
    EXPECT_EQ(s.fills, (std::map<int, int>{{4, 1}}));

    // A long drag, pixel by pixel as a pointer moves, through the whole list.
    for (int i = 0; i < 5000; ++i) s.scroll->scroll({0, -1});
    EXPECT_EQ(s.onScreen(), range(96, 99));
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    EXPECT_LE(s.list->builtRows(), 5u);
    // Each row was filled once on its way into view, none twice in a row.
    for (int i = 5; i < 100; ++i) EXPECT_EQ(s.fills[i], 1) << i;

    // And back up by the wheel's steps: the rows follow.
    for (int i = 0; i < 100; ++i) s.scroll->scroll({0, 60});
    EXPECT_EQ(s.onScreen(), range(0, 3));

    // The rows in view are kept in index order among the content's children.
    int previous = -1;
    for (int i = s.list->firstInView(); i <= s.list->lastInView(); ++i) {
        const int at = s.list->rowFor(i)->siblingIndex();
        EXPECT_GT(at, previous);
        previous = at;
    }
}

TEST(VirtualListTest, ADragOverTheRowsScrollsThemThroughTheEventPath) {
    ListScene s;
    s.list->setCount(50);
    s.engine.frame(0.02f);
    EventSystem::pointerDown(s.engine, {200, 250});
    for (float y = 250; y >= 50; y -= 20) EventSystem::drag(s.engine, {200, y});
    EventSystem::pointerUp(s.engine, {200, 50});
    s.engine.frame(0.02f);
    EXPECT_FLOAT_EQ(s.contentTop(), -100);  // moved up by the 200 pixels dragged
    EXPECT_EQ(s.onScreen(), range(4, 7));
}

TEST(VirtualListTest, ChangingTheCountKeepsTheTopAndPullsBackIntoRange) {
    ListScene s;
    s.list->setCount(100);
    s.scroll->setNormalizedPosition({0, 1});
    EXPECT_EQ(s.onScreen(), range(96, 99));

    s.list->setCount(10);  // shorter: the scroll view pulls the content back at its late update
    s.engine.frame(0.02f);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1);
    EXPECT_EQ(s.onScreen(), range(6, 9));
    for (const auto& child : s.content->children())
        if (child->activeSelf()) {
            EXPECT_LT(std::stoi(child->getComponent<Text>()->text.substr(4)), 10);
        }

    s.list->setCount(0);
    s.engine.frame(0.02f);
    EXPECT_TRUE(s.onScreen().empty());
    EXPECT_FLOAT_EQ(s.contentTop(), 100);  // back at the view's top, the backdrop's height
    EXPECT_FLOAT_EQ(s.content->transform().size.y, 200);
    for (const auto& child : s.content->children()) EXPECT_FALSE(child->activeSelf());

    s.fills.clear();
    s.list->setCount(2);
    EXPECT_EQ(s.onScreen(), range(0, 1));
    s.list->refresh();  // the data changed: the rows in view are filled again
    EXPECT_EQ(s.fills, (std::map<int, int>{{0, 2}, {1, 2}}));
}

TEST(VirtualListTest, AListGoneBeforeItsScrollViewIsNoLongerCalled) {
    ListScene s;
    s.list->setCount(30);
    s.engine.frame(0.02f);
    s.engine.destroy(s.list);
    s.engine.frame(0.02f);
    s.fills.clear();
    s.scroll->scroll({0, -300});
    EXPECT_TRUE(s.fills.empty());
}

TEST(VirtualListTest, WithoutATemplateNothingIsBuiltAndAnErrorIsLogged) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    ListScene s;
    s.list->rowTemplate = nullptr;
    s.list->setCount(3);
    Log::removeSink(log);
    EXPECT_EQ(s.content->childCount(), 0u);
    EXPECT_EQ(s.list->rowFor(0), nullptr);
    EXPECT_TRUE(log->contains(LogLevel::Error, "VirtualList: no row template for Content"));
}

}  // namespace
}  // namespace vantor
