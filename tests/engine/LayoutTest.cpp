/*
 * Checks where the layout groups put their children and how large they make them. Row builds a
 * canvas, one group and plain child rectangles in an engine of its own; the tests then set the
 * group's fields, call layout() and compare world rectangles with values worked out by hand. One
 * test calls no layout() and runs frames instead, to show that groups notice changes themselves.
 * Rectangles are given by their upper-left corner, with y growing downwards.
 */
#include "engine/Engine.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayoutElement.h"
#include "engine/VerticalLayoutGroup.h"
#include "tests/engine/UiTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantor {
namespace {

using uitest::addCanvas;
using uitest::addRect;

// A group object spanning the canvas rectangle x 340..940, y 300..400, with
// children of the given sizes (placed anywhere to start with).
struct Row {
    Engine engine;
    GameObject* group = nullptr;
    // Raw pointers into the scene that engine holds; they are valid only while this Row lives.
    std::vector<GameObject*> children;

    // Meant to be called once per Row: children are appended and never cleared, so a second call
    // would make rectOf's indices point at the first group's children.
    template <class Group>
    Group* build(std::vector<Vector2> sizes, Rect rect = {340, 300, 600, 100}) {
        group = addRect(*addCanvas(engine), "Group", rect);
        auto* g = group->addComponent<Group>();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            GameObject* c = addRect(*group, "Child" + std::to_string(i), {0, 0, sizes[i].x, sizes[i].y});
            children.push_back(c);
        }
        return g;
    }
    Rect rectOf(std::size_t i) const { return children[i]->transform().worldRect(); }
};

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    struct Case {
        TextAlignment alignment;
        float firstX;  // the row is 100 + 50 + 80 wide plus two gaps of 20
        float y;
    };
    // Inner area: x 350..940 (590 wide), y 305..400 (95 high).
    const Case cases[] = {
        {TextAlignment::UpperLeft, 350, 305},
        {TextAlignment::MiddleCenter, 350 + (590 - 270) / 2.0f, 305 + (95 - 40) / 2.0f},
        {TextAlignment::LowerRight, 350 + 590 - 270, 400 - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Row row;
        auto* g = row.build<HorizontalLayoutGroup>({{100, 40}, {50, 40}, {80, 40}});
        g->padding = {10, 0, 5, 0};
        g->spacing = 20;
        g->childAlignment = c.alignment;
        g->layout();
        expectRect(row.rectOf(0), {c.firstX, c.y, 100, 40});
        // The offsets are running sums: 100 + 20 = 120 for the second child, then 120 + 50 + 20 =
        // 190 for the third.
        expectRect(row.rectOf(1), {c.firstX + 120, c.y, 50, 40});
        expectRect(row.rectOf(2), {c.firstX + 190, c.y, 80, 40});
    }
}

TEST(LayoutTest, InactiveAndIgnoredChildrenLeaveNoGap) {
    Row row;
    auto* g = row.build<VerticalLayoutGroup>({{100, 30}, {100, 30}, {100, 30}, {100, 30}}, {340, 100, 200, 400});
    g->spacing = 10;
    row.children[1]->setActive(false);
    row.children[2]->addComponent<LayoutElement>()->ignoreLayout = true;
    // setPosition takes the centre, so a 100x30 child at (900, 50) has its corner at (850, 35),
    // which is what the last check expects.
    row.children[2]->transform().setPosition({900, 50, 0});
    g->layout();
    expectRect(row.rectOf(0), {340, 100, 100, 30});
    // Child 3 follows child 0 directly: 100 + 30 + 10 = 140. Had the two skipped children kept
    // their slots it would be at 220.
    expectRect(row.rectOf(3), {340, 140, 100, 30});
    expectRect(row.rectOf(2), {850, 35, 100, 30});  // left where it was
}

TEST(LayoutTest, ControlledSizesComeFromLayoutElements) {
    struct Element {
        float min;
        float preferred;
        float flexible;
    };
    struct Case {
        const char* name;
        float groupWidth;
        bool forceExpand;
        std::vector<Element> elements;
        std::vector<float> widths;
    };
    // A value of -1 leaves that property unset. By weight: 600 - 200 leaves 400, split 1:3 into
    // 100 and 300, giving 200 and 400. Shrinking: the preferred 300 must fit in 200, so each cell
    // gives up 50. At width 60 the minimums still add up to 100, so the children overflow the
    // group. Force expand: 0 and 100 preferred leave 200, shared evenly, giving 100 and 200.
    const Case cases[] = {
        // A table row: every cell has only a minimum width.
        {"minimum widths fill the row", 750, false, {{375, -1, -1}, {375, -1, -1}}, {375, 375}},
        {"spare room goes to flexible cells by weight", 600, false, {{-1, 100, 1}, {-1, 100, 3}}, {200, 400}},
        {"without flexible cells they keep their preferred size", 600, false, {{-1, 100, -1}, {-1, 50, -1}},
         {100, 50}},
        {"too little room shrinks toward the minimum", 200, false, {{50, 150, -1}, {50, 150, -1}}, {100, 100}},
        {"never below the minimum", 60, false, {{50, 150, -1}, {50, 150, -1}}, {50, 50}},
        {"force expand shares the room", 300, true, {{-1, -1, -1}, {-1, 100, -1}}, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        // The starting size of 10x10 matches no expected result, so a child the group failed to
        // resize would show up.
        std::vector<Vector2> sizes(c.elements.size(), Vector2{10, 10});
        auto* g = row.build<HorizontalLayoutGroup>(sizes, {0, 0, c.groupWidth, 50});
        g->childControlWidth = true;
        g->childControlHeight = true;
        g->childForceExpandWidth = c.forceExpand;
        g->childForceExpandHeight = true;
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            auto* e = row.children[i]->addComponent<LayoutElement>();
            e->minWidth = c.elements[i].min;
            e->preferredWidth = c.elements[i].preferred;
            e->flexibleWidth = c.elements[i].flexible;
        }
        g->layout();
        float x = 0;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            expectRect(row.rectOf(i), {x, 0, c.widths[i], 50});
            x += c.widths[i];
        }
    }
}

TEST(LayoutTest, VerticalGroupCanStretchChildrenAcross) {
    Row row;
    auto* g = row.build<VerticalLayoutGroup>({{100, 30}, {40, 50}}, {100, 100, 300, 400});
    // The order is left, right, top, bottom: the width becomes 300 - 10 - 20 = 270 and the first
    // child starts at (110, 105). Heights are not controlled, so the second follows at 105 + 30 =
    // 135.
    g->padding = {10, 20, 5, 0};
    g->childControlWidth = true;
    g->childForceExpandWidth = true;
    g->layout();
    expectRect(row.rectOf(0), {110, 105, 270, 30});
    expectRect(row.rectOf(1), {110, 135, 270, 50});
}

// Each change is followed by one frame and no layout() call, so the group has to detect it within
// that frame.
TEST(LayoutTest, GroupRearrangesByItselfWhenItsChildrenChange) {
    Row row;
    auto* g = row.build<HorizontalLayoutGroup>({{100, 40}, {100, 40}, {100, 40}});
    g->spacing = 10;
    row.children[0]->setActive(false);
    row.engine.frame(0.02f);
    expectRect(row.rectOf(1), {340, 300, 100, 40});

    row.children[0]->setActive(true);
    row.engine.frame(0.02f);
    // Child 0 takes its slot again: 340 + 100 + 10 = 450. Once it is 50 wide, the same sum gives
    // 400.
    expectRect(row.rectOf(1), {450, 300, 100, 40});

    row.children[0]->transform().size.x = 50;  // a child resized
    row.engine.frame(0.02f);
    expectRect(row.rectOf(1), {400, 300, 100, 40});

    GameObject* added = addRect(*row.group, "Added", {0, 0, 30, 40});
    row.engine.frame(0.02f);
    // The new child comes last, after widths of 50, 100 and 100 and three gaps of 10: 340 + 280 =
    // 620.
    expectRect(added->transform().worldRect(), {620, 300, 30, 40});

    // Moving the group carries the laid-out children with it.
    row.group->transform().localPosition.x -= 340;
    row.engine.frame(0.02f);
    expectRect(row.rectOf(1), {60, 300, 100, 40});
}

TEST(LayoutTest, GridFillsRowsOfEqualCells) {
    struct Case {
        GridConstraint constraint;
        int count;
        float width;
        int columns;
    };
    // Two fixed rows for five children need three columns, rounding 5 / 2 up. For the flexible
    // grid 360 / 110 rounds down to 3, and 60 / 110 to 0, which is raised to 1.
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, 2, 600, 2},
        {GridConstraint::FixedRowCount, 2, 600, 3},
        {GridConstraint::Flexible, 0, 350, 3},  // (350 + 10) / 110 cells
        {GridConstraint::Flexible, 0, 50, 1},   // narrower than a cell: still one column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Row row;
        auto* g = row.build<GridLayoutGroup>(std::vector<Vector2>(5, Vector2{1, 1}), {0, 0, c.width, 400});
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->layout();
        EXPECT_EQ(g->columnsFor(5), c.columns);
        for (std::size_t i = 0; i < 5; ++i) {
            const float col = static_cast<float>(static_cast<int>(i) % c.columns);
            const float line = static_cast<float>(static_cast<int>(i) / c.columns);
            expectRect(row.rectOf(i), {col * 110, line * 60, 100, 50});
        }
    }
}

TEST(LayoutTest, GridBlockIsPlacedByAlignment) {
    Row row;
    auto* g = row.build<GridLayoutGroup>(std::vector<Vector2>(3, Vector2{1, 1}), {0, 0, 500, 300});
    g->cellSize = {100, 100};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 4;  // three children: a block three cells wide
    g->childAlignment = TextAlignment::MiddleCenter;
    g->layout();
    // The block is centred by the three cells in use, not by the four allowed: (500 - 300) / 2 =
    // 100 across and (300 - 100) / 2 = 100 down.
    expectRect(row.rectOf(0), {100, 100, 100, 100});
    expectRect(row.rectOf(2), {300, 100, 100, 100});
}

}  // namespace
}  // namespace vantor
