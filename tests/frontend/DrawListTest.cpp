/*
 * Builds small object trees, turns them into a draw list and checks the result: which items are in
 * it, in what order, and with what rectangle, angle, colour, text and mask. Objects are told apart
 * by the red part of their colour, so every expected list is a list of reds. The last test covers
 * the signature, which is compared between successive builds of the same scene. Nothing is
 * painted; the tests read only the list.
 */
#include "frontend/DrawList.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The position is relative to the parent and names the centre, so {} puts the image in the middle
// of its parent. The parent owns the new object; the returned pointer is for further setup and
// stays usable after the root has been moved into an engine.
GameObject* addImage(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                     Color color = Color::white()) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    o->addComponent<Image>()->color = color;
    return o;
}

// A root that covers the canvas: 1280 by 720 around the centre (640, 360), so its top left corner
// is at (0, 0). The caller owns it until it is given to an engine.
std::unique_ptr<GameObject> panel(const std::string& name) {
    auto root = GameObject::create(name);
    root->transform().localPosition = {640, 360, 0};
    root->transform().size = {1280, 720};
    root->addComponent<Image>()->color = Color::rgb(0, 80, 0);
    return root;
}

// Names of the drawn objects are not in the list; colours stand in for them.
std::vector<float> reds(const DrawList& list) {
    std::vector<float> out;
    for (const DrawItem& d : list.items()) out.push_back(d.color.r);
    return out;
}

// A1 (0.3) must come before B (0.4), because a child is drawn before its parent's next sibling.
// Front has the higher sorting order, so its 0.9 ends the list although it was added first.
TEST(DrawListTest, RootsBySortingOrderThenTreesDepthFirst) {
    Engine engine;
    auto back = panel("Back");
    back->getComponent<Image>()->color = Color(0.1f, 0, 0);
    GameObject* a = addImage(*back, "A", {}, {10, 10}, Color(0.2f, 0, 0));
    addImage(*a, "A1", {}, {10, 10}, Color(0.3f, 0, 0));
    addImage(*back, "B", {}, {10, 10}, Color(0.4f, 0, 0));
    auto front = panel("Front");
    front->getComponent<Image>()->color = Color(0.9f, 0, 0);
    front->setSortingOrder(5);
    engine.addRoot(std::move(front));  // added first, drawn last
    engine.addRoot(std::move(back));

    DrawList list;
    list.build(engine);
    EXPECT_EQ(reds(list), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));
}

// Each object here has one reason of its own to be left out, and nearly all have a red of their
// own, so a wrong list tells which rule failed.
TEST(DrawListTest, LeavesOutWhatShowsNothing) {
    Engine engine;
    auto root = panel("Root");
    root->getComponent<Image>()->color = Color(0.1f, 0, 0);
    GameObject* inactive = addImage(*root, "Inactive", {}, {10, 10}, Color(0.2f, 0, 0));
    // Active itself and left out only because its parent is not.
    addImage(*inactive, "UnderInactive", {}, {10, 10}, Color(0.3f, 0, 0));
    inactive->setActive(false);
    addImage(*root, "Hidden", {}, {10, 10}, Color(0.4f, 0, 0))->getComponent<Image>()->setVisible(false);
    // Fully transparent, as an area that only takes clicks would be; it would appear as a red of
    // 0.
    addImage(*root, "ClickArea", {}, {10, 10}, Color::clear());
    addImage(*root, "NoSize", {}, {0, 10}, Color(0.5f, 0, 0));
    GameObject* faded = addImage(*root, "Faded", {}, {10, 10}, Color(0.6f, 0, 0));
    // The image's own colour stays opaque; only the group's alpha of 0 hides it.
    faded->addComponent<CanvasGroup>()->alpha = 0;
    GameObject* emptyFill = addImage(*root, "EmptyFill", {}, {10, 10}, Color(0.7f, 0, 0));
    // The fill amount is set together with the Filled type, so nothing of the picture is left to
    // draw.
    emptyFill->getComponent<Image>()->type = ImageType::Filled;
    emptyFill->getComponent<Image>()->setFillAmount(0);
    GameObject* label = root->addChild(GameObject::create("EmptyLabel"));
    label->transform().size = {10, 10};
    label->addComponent<Text>();
    // Comes after all the objects left out, to show that skipping them does not end the walk.
    addImage(*root, "Shown", {}, {10, 10}, Color(0.8f, 0, 0));
    engine.addRoot(std::move(root));

    DrawList list;
    list.build(engine);
    EXPECT_EQ(reds(list), (std::vector<float>{0.1f, 0.8f}));
}

// The tree is Root, View (with the mask), Row, Label, one inside the other, and items() must list
// them in that order. Scale, turn and transparency are set on different levels, so the numbers
// below show how each is passed down.
TEST(DrawListTest, ItemsCarryTheirWorldRectangleTurnColourAndMask) {
    Engine engine;
    auto root = panel("Root");
    GameObject* view = addImage(*root, "View", {0, 0, 0}, {200, 100});
    view->addComponent<RectMask>();
    GameObject* row = addImage(*view, "Row", {10, 20, 0}, {50, 30}, Color(1, 1, 1, 0.5f));
    row->transform().localScale = {2, 2, 1};
    row->transform().rotate({0, 0, 90});
    GameObject* label = row->addChild(GameObject::create("Label"));
    label->transform().size = {40, 20};
    auto* text = label->addComponent<Text>();
    text->text = "Hi";
    text->fontSize = 20;
    text->bold = true;
    text->alignment = TextAlignment::LowerRight;
    // Applies to everything under the root: Row's own alpha of 0.5 times the group's 0.5 gives the
    // 0.25 expected below.
    root->addComponent<CanvasGroup>()->alpha = 0.5f;
    engine.addRoot(std::move(root));

    DrawList list;
    list.build(engine);
    ASSERT_EQ(list.items().size(), 4u);
    const DrawItem& rootItem = list.items()[0];
    EXPECT_FALSE(rootItem.clip);  // a mask clips what lies under it, not itself
    EXPECT_FALSE(list.items()[1].clip);

    const DrawItem& rowItem = list.items()[2];
    EXPECT_EQ(rowItem.kind, DrawItem::Kind::Image);
    // The rectangle includes the scale but not the turn, which is carried separately as the angle:
    // 50 x 2 = 100 wide and 30 x 2 = 60 high, not swapped by the 90 degrees.
    EXPECT_FLOAT_EQ(rowItem.rect.width, 100);
    EXPECT_FLOAT_EQ(rowItem.rect.height, 60);
    // Offsets add up from the root's centre: 640 + 10 = 650 and 360 + 20 = 380.
    EXPECT_FLOAT_EQ(rowItem.rect.center().x, 650);
    EXPECT_FLOAT_EQ(rowItem.rect.center().y, 380);
    EXPECT_NEAR(rowItem.angle, 90, 1e-3);
    EXPECT_FLOAT_EQ(rowItem.color.a, 0.25f);
    ASSERT_TRUE(rowItem.clip);
    // View's world rectangle: centred on (640, 360) and 200 by 100, it starts at 640 - 100 = 540
    // and 360 - 50 = 310.
    EXPECT_EQ(*rowItem.clip, (Rect{540, 310, 200, 100}));

    const DrawItem& textItem = list.items()[3];
    EXPECT_EQ(textItem.kind, DrawItem::Kind::Text);
    EXPECT_EQ(textItem.text, "Hi");
    EXPECT_TRUE(textItem.bold);
    EXPECT_EQ(textItem.alignment, TextAlignment::LowerRight);
    EXPECT_NEAR(textItem.angle, 90, 1e-3);  // turns with its parent
    EXPECT_TRUE(textItem.clip);
}

TEST(DrawListTest, ButtonStateTintsItsPicture) {
    Engine engine;
    auto root = panel("Root");
    GameObject* b = addImage(*root, "Button", {}, {100, 40});
    auto* button = b->addComponent<Button>();
    button->interactable = false;  // the disabled tint
    engine.addRoot(std::move(root));

    DrawList list;
    list.build(engine);
    ASSERT_EQ(list.items().size(), 2u);
    // The list must take the tinted colour from drawColor(), not the image's plain colour. The
    // check against white makes sure there is a tint at all, since the image itself is white.
    EXPECT_EQ(list.items()[1].color, b->getComponent<Image>()->drawColor());
    EXPECT_NE(list.items()[1].color, Color::white());
}

// The frame loop redraws only when the signature changes: every change that
// shows must change it, and a frame that shows the same must keep it.
TEST(DrawListTest, SignatureFollowsWhatIsShownAndNothingElse) {
    // The engine takes over the tree below, so the pointers card, label and text stay usable in
    // the cases that change it later.
    Engine engine;
    auto root = panel("Root");
    GameObject* card = addImage(*root, "Card", {}, {80, 116});
    // The sprite has no pixels yet; the case "pixels arrive" fills them in later.
    auto sprite = Sprite::named("test/card");
    card->getComponent<Image>()->sprite = sprite;
    GameObject* label = root->addChild(GameObject::create("Label"));
    label->transform().size = {200, 40};
    auto* text = label->addComponent<Text>();
    text->text = "Your Turn";
    engine.addRoot(std::move(root));

    DrawList list;
    list.build(engine);
    const std::uint64_t still = list.signature();

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool shows;
    };
    // The changes add up: each is applied on top of those before it, so the order matters. The
    // sprite gets its pixels while the card still shows it, and hiding the card and deactivating
    // the label come last, because changes to something no longer shown would not alter the
    // signature.
    const std::vector<Case> cases = {
        {"rename", [&] { card->setName("Other"); }, false},
        {"tag", [&] { card->setTag("Player"); }, false},
        {"raycast flag", [&] { card->getComponent<Image>()->raycastTarget = false; }, false},
        {"move", [&] { card->transform().localPosition.x += 1; }, true},
        {"turn", [&] { card->transform().rotate({0, 0, 5}); }, true},
        {"resize", [&] { card->transform().size.y += 2; }, true},
        {"colour", [&] { card->getComponent<Image>()->color.g = 0.5f; }, true},
        {"pixels arrive", [&] { sprite->width = sprite->height = 1; sprite->pixels.assign(4, 255); }, true},
        {"other sprite", [&] { card->getComponent<Image>()->sprite = Sprite::named("test/back"); }, true},
        {"fill", [&] { card->getComponent<Image>()->type = ImageType::Filled; card->getComponent<Image>()->setFillAmount(0.5f); }, true},
        {"text", [&] { text->text = "Illegal Move"; }, true},
        {"text colour", [&] { text->color = Color::red(); }, true},
        {"font size", [&] { text->fontSize += 1; }, true},
        {"alignment", [&] { text->alignment = TextAlignment::MiddleCenter; }, true},
        {"hide", [&] { card->getComponent<Image>()->setVisible(false); }, true},
        {"deactivate", [&] { label->setActive(false); }, true},
    };
    std::uint64_t before = still;
    for (const Case& c : cases) {
        c.apply();
        list.build(engine);
        if (c.shows)
            EXPECT_NE(list.signature(), before) << c.change;
        else
            EXPECT_EQ(list.signature(), before) << c.change;
        // The next change is measured against this state, not against the first build.
        before = list.signature();
    }
}

}  // namespace
}  // namespace vantor
