/*
 * Checks how a transform's world pose is derived from its parents and back again. A local position
 * is scaled, then turned, then offset by the parent, while rotations add and scales multiply down
 * the tree. One table of cases drives both directions, so the getters and setters are held to the
 * same numbers. The remaining tests cover deeper nesting, moving an object between parents and the
 * rectangle it covers in the world.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantor {
namespace {

// Used for pixels and degrees alike. Turning by 90 degrees in float arithmetic leaves small
// remainders, so exact comparison would fail.
constexpr float kTol = 1e-3f;

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, kTol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, kTol) << actual << " vs " << expected;
}

Quaternion aboutZ(float degrees) { return Quaternion::euler({0, 0, degrees}); }

// Positions are canvas pixels, y down; +90 degrees about z turns x onto y.
struct ParentCase {
    const char* name;
    Vector3 parentPosition;
    float parentDegrees;
    Vector3 parentScale;
    Vector3 local;
    float localDegrees;
    // The setter test takes the two expected fields as input and looks for the local ones. A row
    // therefore has to be reversible, which rules out a parent scale of zero.
    Vector3 expectedWorld;
    float expectedDegrees;
};

// In "rotation and scale", (10, 0) is scaled to (20, 0) and turned to (0, 20). In "mirrored", the
// x of 10 becomes -10, giving 100 - 10 = 90.
const ParentCase kParentCases[] = {
    {"offset", {100, 50}, 0, {1, 1, 1}, {10, 20}, 0, {110, 70}, 0},
    {"rotation", {100, 50}, 90, {1, 1, 1}, {10, 0}, 0, {100, 60}, 90},
    {"rotation, other axis", {100, 50}, 90, {1, 1, 1}, {0, 10}, 0, {90, 50}, 90},
    {"scale", {100, 50}, 0, {2, 3, 1}, {10, 20}, 0, {120, 110}, 0},
    {"rotation and scale", {0, 0}, 90, {2, 2, 1}, {10, 0}, 0, {0, 20}, 90},
    {"rotations add", {0, 0}, 30, {1, 1, 1}, {0, 0}, 45, {0, 0}, 75},
    {"mirrored", {100, 0}, 0, {-1, 1, 1}, {10, 5}, 0, {90, 5}, 0},
};

TEST(TransformTest, WorldPoseFollowsTheParent) {
    for (const ParentCase& c : kParentCases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::create("Parent");
        parent->transform().localPosition = c.parentPosition;
        parent->transform().localRotation = aboutZ(c.parentDegrees);
        parent->transform().localScale = c.parentScale;
        // The parent takes ownership, so the returned pointer is good only while the parent lives.
        GameObject* child = parent->addChild(GameObject::create("Child"));
        child->transform().localPosition = c.local;
        child->transform().localRotation = aboutZ(c.localDegrees);

        expectNear(child->transform().position(), c.expectedWorld);
        EXPECT_NEAR(child->transform().rotation().zDegrees(), c.expectedDegrees, kTol);
    }
}

TEST(TransformTest, SettingTheWorldPoseFindsTheLocalOne) {
    for (const ParentCase& c : kParentCases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::create("Parent");
        parent->transform().localPosition = c.parentPosition;
        parent->transform().localRotation = aboutZ(c.parentDegrees);
        parent->transform().localScale = c.parentScale;
        Transform& child = parent->addChild(GameObject::create("Child"))->transform();

        // Runs the table backwards. For "rotation", (100, 60) less the parent's (100, 50) is (0,
        // 10), and turning that back by 90 degrees gives the local (10, 0).
        child.setPosition(c.expectedWorld);
        child.setRotation(aboutZ(c.expectedDegrees));
        // Read after setRotation() on purpose: turning the child must not shift the position set
        // before it.
        expectNear(child.localPosition, c.local);
        EXPECT_NEAR(child.localRotation.zDegrees(), c.localDegrees, kTol);

        // A point outside the table, checked as a round trip with the child's own rotation already
        // set.
        const Vector3 anywhere{-37, 412, 0};
        child.setPosition(anywhere);
        expectNear(child.position(), anywhere);
    }
}

TEST(TransformTest, AGrandchildComposesEveryLevel) {
    auto top = GameObject::create("Top");
    top->transform().localPosition = {100, 0};
    top->transform().localRotation = aboutZ(90);
    GameObject* mid = top->addChild(GameObject::create("Mid"));
    mid->transform().localPosition = {50, 0};  // world (100, 50)
    mid->transform().localScale = {2, 2, 1};
    GameObject* leaf = mid->addChild(GameObject::create("Leaf"));
    leaf->transform().localPosition = {10, 0};  // 20 px along the world's y
    leaf->transform().localScale = {0.5f, 3, 1};

    expectNear(mid->transform().position(), {100, 50});
    expectNear(leaf->transform().position(), {100, 70});
    EXPECT_NEAR(leaf->transform().rotation().zDegrees(), 90, kTol);
    // The product of the scales on the way down: 2 × 0.5 = 1 and 2 × 3 = 6. The leaf's own scale
    // has no part in its position above.
    expectNear(leaf->transform().lossyScale(), {1, 6, 1});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "world position stays" : "local position stays");
        // A new engine for each round, so the roots left by the first do not affect the second.
        Engine engine;
        GameObject* a = engine.addRoot(GameObject::create("A"));
        a->transform().localPosition = {100, 100};
        GameObject* b = engine.addRoot(GameObject::create("B"));
        b->transform().localPosition = {300, 200};
        b->transform().localRotation = aboutZ(90);
        b->transform().localScale = {2, 2, 1};
        GameObject* card = a->addChild(GameObject::create("Card"));
        card->transform().localPosition = {10, 0};  // world (110, 100)

        card->setParent(b, keepWorld);
        EXPECT_EQ(card->parent(), b);
        EXPECT_EQ(a->childCount(), 0u);
        if (keepWorld) {
            expectNear(card->transform().position(), {110, 100});
            EXPECT_NEAR(card->transform().rotation().zDegrees(), 0, kTol);
            expectNear(card->transform().lossyScale(), {1, 1, 1});
            // The world offset from b is (110, 100) - (300, 200) = (-190, -100). Turned back by 90
            // degrees it is (-100, 190), and halved for b's scale it is (-50, 95).
            expectNear(card->transform().localPosition, {-50, 95});
        } else {
            expectNear(card->transform().localPosition, {10, 0});
            // The unchanged local (10, 0) is doubled and turned to (0, 20), then added to b's
            // (300, 200).
            expectNear(card->transform().position(), {300, 220});
        }

        // Back to the roots: still where it was in the world.
        Vector3 before = card->transform().position();
        // With no parent the card joins the end of the engine's roots, and its local position must
        // then equal its world position. The object itself is kept, so the pointer stays good.
        card->setParent(nullptr, true);
        EXPECT_EQ(card->parent(), nullptr);
        EXPECT_EQ(engine.roots().back().get(), card);
        expectNear(card->transform().localPosition, before);
    }
}

TEST(TransformTest, WorldRectIsCentredOnThePositionAndScaled) {
    struct Case {
        const char* name;
        Vector3 parentScale;
        Vector3 local;
        Vector2 size;
        Rect expected;
    };
    // For "parent scale" the centre is (200, 100) and the size 200 by 100, so the corner lies at
    // (100, 50). The mirrored box is centred on x = -10 and reaches 20 to either side, so x starts
    // at -30 and the width stays 40. A zero size leaves an empty rectangle at the position itself.
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {10, 10}, {40, 20}, {-10, 0, 40, 20}},
        {"parent scale", {2, 2, 1}, {100, 50}, {100, 50}, {100, 50, 200, 100}},
        {"mirrored keeps a positive size", {-1, 1, 1}, {10, 0}, {40, 20}, {-30, -10, 40, 20}},
        {"no size", {1, 1, 1}, {5, 5}, {0, 0}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::create("Parent");
        parent->transform().localScale = c.parentScale;
        Transform& t = parent->addChild(GameObject::create("Box"))->transform();
        t.localPosition = c.local;
        t.size = c.size;
        Rect r = t.worldRect();
        EXPECT_NEAR(r.x, c.expected.x, kTol);
        EXPECT_NEAR(r.y, c.expected.y, kTol);
        EXPECT_NEAR(r.width, c.expected.width, kTol);
        EXPECT_NEAR(r.height, c.expected.height, kTol);
    }
}

}  // namespace
}  // namespace vantor
