// The marks the front end draws from the controls' state: the focus ring,
// the hover ring, and the caret of the field being edited.

#include "frontend/FocusMarks.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Panel.h"
#include "engine/Text.h"
#include "frontend/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// A canvas-sized root with two buttons side by side, centred at (440, 360) and (840, 360). Tests
// change focus or hover through the engine's input, then build a fresh draw list and look for the
// marks in it.
class FocusMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = GameObject::create("Root");
        root->transform().localPosition = {640, 360, 0};
        root->transform().size = {1280, 720};
        root_ = engine_.addRoot(std::move(root));
        left_ = button("Left", {-200, 0, 0});
        right_ = button("Right", {200, 0, 0});
        // One frame before any test acts, so that the controls have been through a frame when keys
        // and pointer reach them.
        engine_.frame(0.016f);
    }

    // The root owns the button. Its position is relative to the root's centre, so an x of 200
    // means 840 on the canvas.
    Button* button(const std::string& name, Vector3 at) {
        GameObject* o = root_->addChild(GameObject::create(name));
        o->transform().localPosition = at;
        o->transform().size = {200, 60};
        o->addComponent<Image>();
        return o->addComponent<Button>();
    }

    // The rings drawn after the scene: their rectangles, in order.
    std::vector<Rect> rings() {
        // Built anew on each call, so a test sees the state at that moment without running another
        // frame. Rings are recognised by their shared sprite.
        DrawList list;
        list.build(engine_);
        std::vector<Rect> out;
        for (const DrawItem& d : list.items())
            if (d.sprite == FocusMarks::ring()) out.push_back(d.rect);
        return out;
    }

    // True if the ring encloses the button on all four sides and is less than 20 wider than it.
    // The upper limit keeps a ring around something larger, such as the root, from passing.
    static bool around(const Rect& ring, const Button* b) {
        const Rect r = b->gameObject().transform().worldRect();
        return ring.x < r.x && ring.y < r.y && ring.x + ring.width > r.x + r.width &&
               ring.y + ring.height > r.y + r.height && ring.width < r.width + 20;
    }

    Engine engine_;
    GameObject* root_ = nullptr;
    Button* left_ = nullptr;
    Button* right_ = nullptr;
};

TEST_F(FocusMarksTest, RingsFollowTheFocusAndTheHoverOfControlsThatWouldTakeAClick) {
    EXPECT_TRUE(rings().empty());

    // With nothing focused, the first Tab goes to the first button, Left. The key press takes
    // effect in the frame that follows.
    engine_.input().pressKey(Key::Tab);
    engine_.frame(0.016f);
    ASSERT_EQ(EventSystem::selected(), left_);
    auto r = rings();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(around(r[0], left_));

    // The mouse over the other button: a second ring, the focus ring last.
    engine_.input().setPointer({840, 360});
    // Works out anew what lies under the pointer, so no frame is needed between moving the pointer
    // and looking at the rings.
    EventSystem::refreshHover(engine_);
    r = rings();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(around(r[0], right_));
    EXPECT_TRUE(around(r[1], left_));

    // A dialog opened over them: the focus left under it is dropped.
    {
        auto dialog = GameObject::create("Dialog");
        dialog->transform().localPosition = {640, 360, 0};
        dialog->transform().size = {1280, 720};
        dialog->addComponent<Image>();
        dialog->addComponent<Panel>();
        // Above the root's sorting order, so the dialog covers both buttons.
        dialog->setSortingOrder(5);
        GameObject* d = engine_.addRoot(std::move(dialog));
        engine_.input().setPointer({10, 10});
        EventSystem::refreshHover(engine_);
        EXPECT_TRUE(rings().empty());
        EXPECT_EQ(EventSystem::selected(), nullptr);
        engine_.destroy(d);
        engine_.frame(0.016f);
        // Focus does not return by itself when the dialog goes; Tab has to set it again before
        // both rings show.
        engine_.input().pressKey(Key::Tab);
        engine_.frame(0.016f);
        engine_.input().setPointer({840, 360});
        EventSystem::refreshHover(engine_);
        ASSERT_EQ(rings().size(), 2u);
    }

    // A backdrop over the whole canvas gets no ring.
    {
        GameObject* o = root_->addChild(GameObject::create("Shade"));
        o->transform().size = {1280, 720};
        o->addComponent<Image>();
        o->addComponent<Button>();
        // Above the buttons, which span y from 330 to 390, so only the backdrop is under the
        // pointer.
        engine_.input().setPointer({640, 100});
        EventSystem::refreshHover(engine_);
        // Makes sure the backdrop really is hovered; without this, the empty list below could
        // simply mean that nothing was.
        ASSERT_EQ(EventSystem::hovered(), o->getComponent<Button>());
        EXPECT_TRUE(rings().empty());  // and the focus under it is dropped
        engine_.destroy(o);
        engine_.frame(0.016f);
    }

    // A control that can't take a click shows neither.
    right_->interactable = false;
    left_->interactable = false;
    EventSystem::refreshHover(engine_);
    EXPECT_TRUE(rings().empty());
}

TEST_F(FocusMarksTest, TheFieldBeingEditedShowsItsCaretAndWhetherAllIsMarked) {
    GameObject* o = root_->addChild(GameObject::create("Name"));
    o->transform().size = {300, 50};
    o->addComponent<Image>();
    GameObject* label = o->addChild(GameObject::create("Label"));
    label->transform().size = {300, 50};
    auto* text = label->addComponent<Text>();
    text->fontSize = 24;
    auto* field = o->addComponent<InputField>();
    field->textComponent = text;
    field->setText("Ann");
    engine_.frame(0.016f);

    // The list is static so that the returned pointer outlives the call. The next call rebuilds
    // the list, so a result must be used at once and not kept; that is why the checks below call
    // caret() again each time.
    auto caret = [&]() -> const DrawItem* {
        static DrawList list;
        list.build(engine_);
        for (const DrawItem& d : list.items())
            if (d.kind == DrawItem::Kind::Caret) return &d;
        return nullptr;
    };
    EXPECT_EQ(caret(), nullptr) << "no caret while the field is not edited";

    field->activate();
    engine_.frame(0.016f);
    ASSERT_NE(caret(), nullptr);
    EXPECT_EQ(caret()->text, "Ann");
    // The caret is counted in places between characters: 3 is the end of "Ann", and one step to
    // the left makes it 2.
    EXPECT_EQ(caret()->caret, 3u);
    EXPECT_FALSE(caret()->markAll);

    engine_.input().pressKey(Key::Left);
    engine_.frame(0.016f);
    EXPECT_EQ(caret()->caret, 2u);
    engine_.input().pressKey(Key::A, kModCtrl);
    engine_.frame(0.016f);
    EXPECT_TRUE(caret()->markAll);

    // The caret is gone from the next list built, with no frame in between.
    field->deactivate();
    EXPECT_EQ(caret(), nullptr);
}

}  // namespace
}  // namespace vantor
