/*
 * Drives a small menu scene without a window and checks what the driver reads, clicks, refuses and
 * waits for. MenuDriver registers a builder that loadScene runs, so each test starts from its own
 * freshly built scene. Successful clicks append to one string, which shows both which button was
 * reached and in what order. Greeter supplies the timed part: its start hook changes the title and
 * begins a two-second routine that runUntil can wait on.
 */
#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Routine.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

// Greets once started, and is "ready" two seconds later.
class Greeter : public Component {
public:
    Ptr<Text> title;
    bool ready = false;

protected:
    void start() override {
        if (Text* t = title.get()) t->text = "Welcome";
        startRoutine(becomeReady());
    }

private:
    Routine becomeReady() {
        co_await Wait(2);
        ready = true;
    }
};

// Positions are centres, relative to the parent: the canvas at (640, 360) with size 1280x720
// covers 0..1280 by 0..720.
std::unique_ptr<GameObject> rect(const char* name, float x, float y, float w, float h) {
    auto o = GameObject::create(name);
    o->transform().localPosition = {x, y, 0};
    o->transform().size = {w, h};
    return o;
}

// Every button of the scene counts into `clicks` under its own name.
struct MenuDriver : HeadlessDriver {
    std::string clicks;

    MenuDriver() {
        registerScene("Menu", [this](Scene& scene) {
            auto canvas = rect("Canvas", 640, 360, 1280, 720);
            // Takes canvas coordinates and subtracts the canvas centre, so PlayButton at (200,
            // 100) gets the local position (-440, -260).
            auto button = [&](const char* name, float x, float y) {
                GameObject* o = canvas->addChild(rect(name, x - 640, y - 360, 200, 80));
                o->addComponent<Image>();
                // The listener stores the bare name pointer, which is fine for literals, and the
                // driver's own address, so the driver must stay in place while the scene lives.
                o->addComponent<Button>()->onClick.addListener([this, name] { clicks += std::string(name) + ";"; });
                return o;
            };
            GameObject* play = button("PlayButton", 200, 100);
            play->addChild(rect("Label", 0, 0, 200, 80))->addComponent<Text>()->text = "Play";
            button("HiddenButton", 200, 200)->getComponent<Image>()->setVisible(false);
            button("LockedButton", 200, 300)->getComponent<Button>()->interactable = false;
            button("Covered", 600, 100);
            button("Popup", 620, 110);  // drawn later, over most of "Covered"
            GameObject* settings = button("Settings", 1000, 600);
            settings->addChild(rect("Close", 0, 0, 50, 50))->addComponent<Button>();
            settings->setActive(false);
            canvas->addChild(rect("Logo", 1000, 100, 100, 100))->addComponent<Image>();
            Text* title = canvas->addChild(rect("Title", 640, 40, 400, 60))->addComponent<Text>();
            title->text = "Vantor";
            canvas->addChild(rect("Name", 640, 600, 300, 60))->addComponent<InputField>()->setText("Ann");
            // The reference is set before the canvas joins the scene, so Greeter's start finds it.
            // The raw pointer stays valid because moving the unique_ptr does not move the object.
            canvas->addComponent<Greeter>()->title = title;
            scene.add(std::move(canvas));
        });
    }
};

TEST(HeadlessDriverTest, LoadSceneLeavesItStartedAndTextReadsLabelsAndFields) {
    MenuDriver d;
    EXPECT_FALSE(d.loadScene("Nowhere"));
    ASSERT_TRUE(d.loadScene("Menu"));
    EXPECT_EQ(d.engine().activeSceneName(), "Menu");
    // The builder wrote "Vantor", so reading "Welcome" proves that start had already run when
    // loadScene returned.
    EXPECT_EQ(d.text("Title"), "Welcome");
    EXPECT_EQ(d.text("Canvas/PlayButton/Label"), "Play");
    EXPECT_EQ(d.text("Name"), "Ann");
    EXPECT_EQ(d.text("Logo"), "");
    EXPECT_EQ(d.text("Nope"), "");
    EXPECT_NE(d.findComponent<Greeter>("Canvas"), nullptr);
    EXPECT_EQ(d.findComponent<Button>("Logo"), nullptr);
}

TEST(HeadlessDriverTest, ClickReachesTheNamedButtonOrItsLabel) {
    MenuDriver d;
    ASSERT_TRUE(d.loadScene("Menu"));
    EXPECT_TRUE(d.click("PlayButton"));
    // The label has no Button of its own; the click counts for the button above it.
    EXPECT_TRUE(d.click("Canvas/PlayButton/Label"));
    EXPECT_EQ(d.clicks, "PlayButton;PlayButton;");
    EXPECT_TRUE(d.click("Popup"));
    EXPECT_EQ(d.engine().input().pointer(), (Vector2{620, 110}));
    // "Covered" spans x 500..700, y 60..140 and "Popup" x 520..720, y 70..150, so (510, 65) hits
    // only the first, while the centre (600, 100) lies under the second.
    EXPECT_TRUE(d.clickAt({510, 65}));  // the corner of "Covered" that shows
    EXPECT_EQ(d.clicks, "PlayButton;PlayButton;Popup;Covered;");
}

TEST(HeadlessDriverTest, RefusedClicksSayWhyAndTouchNothing) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Nope", "there is no such object"},
        {"Close", "it is inactive"},
        {"HiddenButton", "it is hidden"},
        {"LockedButton", "it is not interactable"},
        {"Covered", "it is covered by 'Popup'"},
        {"Logo", "it is not a control"},
        {"Title", "it is not a control"},
    };
    MenuDriver d;
    ASSERT_TRUE(d.loadScene("Menu"));
    auto sink = std::make_shared<MemoryLogSink>();
    Log::addSink(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.clickRefusal(c.name), c.reason);
        EXPECT_FALSE(d.clickable(c.name));
        EXPECT_FALSE(d.click(c.name));
        EXPECT_TRUE(sink->contains(LogLevel::Warning,
                                   std::string("Click on '") + c.name + "' refused: " + c.reason));
    }
    Log::removeSink(sink);
    EXPECT_EQ(d.clicks, "");
    // Shows that the refusals belong to the named objects and that clicking as such still works in
    // this scene.
    EXPECT_TRUE(d.clickable("PlayButton"));
}

TEST(HeadlessDriverTest, RunUntilStepsTheClockAndGivesUpAtTheLimit) {
    MenuDriver d;
    ASSERT_TRUE(d.loadScene("Menu"));
    auto* greeter = d.findComponent<Greeter>("Canvas");
    ASSERT_NE(greeter, nullptr);
    const double started = d.engine().time().unscaledTime();
    // One second is too short for the two-second wait, so this gives up; the next call continues
    // from there and stops near 2.0, long before its own limit.
    EXPECT_FALSE(d.runUntil([&] { return greeter->ready; }, 1.0));
    EXPECT_NEAR(d.engine().time().unscaledTime() - started, 1.0, d.dt());
    EXPECT_TRUE(d.runUntil([&] { return greeter->ready; }, 5.0));
    EXPECT_NEAR(d.engine().time().unscaledTime() - started, 2.0, d.dt());

    const auto frames = d.engine().time().frameCount();
    d.runSeconds(0.5);
    // Half a second in 30 frames means a fixed step of 1/60 s.
    EXPECT_EQ(d.engine().time().frameCount() - frames, 30u);
    EXPECT_TRUE(d.runUntil([] { return true; }, 0));  // already true: no frame
    EXPECT_EQ(d.engine().time().frameCount() - frames, 30u);
}

}  // namespace
}  // namespace vantor
