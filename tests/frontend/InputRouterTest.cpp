/*
 * Feeds hand-made SDL events to the router and checks what comes of them in the engine: clicks,
 * scrolling, keys, typed text, and the outcome flags that the frame loop reads. The events are
 * passed directly to handle(), so no window or SDL event queue is involved. Pointer events act at
 * once, while keys and text are seen by the game in the next engine frame. The last test uses the
 * real score card scene to check that scrolling also brings in the right rows.
 */
#include "frontend/InputRouter.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/HeadlessDriver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VirtualList.h"
#include "match/ScoreCardManager.h"
#include "scenes/ScorecardScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vantor {
namespace {

// Remembers what the game sees of keys and typed text during a frame.
class KeyWatcher : public Component {
public:
    // Stays true once set, so a test that checks a second key has to reset it first.
    bool back = false;
    std::string typed;

protected:
    // Collects during the frame, since a test looks only after the frame has ended.
    void update() override {
        back = back || Engine::current().input().backPressed();
        typed += Engine::current().input().typedText();
    }
};

class InputRouterTest : public ::testing::Test {
protected:
    // The button spans x 540 to 740 and y 310 to 410; the list spans x 100 to 300 and y 260 to
    // 460. They do not overlap, so a position decides clearly which of them is meant.
    void SetUp() override {
        auto button = GameObject::create("Button");
        button->transform().localPosition = {640, 360, 0};
        button->transform().size = {200, 100};
        button->addComponent<Image>();
        button->addComponent<Button>()->onClick.addListener([this] { ++clicks_; });
        engine_.addRoot(std::move(button));

        auto list = GameObject::create("List");
        list->transform().localPosition = {200, 360, 0};
        list->transform().size = {200, 200};
        list->addComponent<Image>();
        auto* scroll = list->addComponent<ScrollRect>();
        scroll->horizontal = false;
        auto content = GameObject::create("Content");
        content->transform().size = {200, 1000};
        // The centre is at 360 + 400 = 760, and half of the 1000 height above it is 260, the
        // list's own top.
        content->transform().localPosition = {0, 400, 0};  // top edge at the view's top
        scroll->content = list->addChild(std::move(content));
        list_ = engine_.addRoot(std::move(list));

        auto watcher = GameObject::create("Watcher");
        watcher_ = watcher->addComponent<KeyWatcher>();
        engine_.addRoot(std::move(watcher));
        engine_.frame(0.016f);
    }

    // Starts with a fresh outcome for each event, so flags from an earlier one cannot carry over.
    InputRouter::Outcome send(const SDL_Event& e) {
        InputRouter::Outcome out;
        router_.handle(e, out);
        return out;
    }
    // SDL_Event is a union: motion and button events keep their position in different members, so
    // the type decides which is filled in. A which of SDL_TOUCH_MOUSEID marks a mouse event that
    // SDL made from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        send(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels: 0.5 across
    // 1280 is 640.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.touchId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    InputRouter::Outcome key(SDL_Scancode code) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        return send(e);
    }
    float contentTop() const { return list_->child(0)->transform().worldRect().y; }

    Engine engine_;
    // Declared after engine_, because members are initialised in order and the router is built
    // from the engine.
    InputRouter router_{engine_};
    int clicks_ = 0;
    GameObject* list_ = nullptr;
    KeyWatcher* watcher_ = nullptr;
};

TEST_F(InputRouterTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    // Ten pixels off the press but still on the button, so it counts as a click.
    mouse(SDL_MOUSEBUTTONUP, 650, 370);
    EXPECT_EQ(clicks_, 1);

    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouse(SDL_MOUSEMOTION, 900, 600);
    mouse(SDL_MOUSEBUTTONUP, 900, 600);  // released off the button
    EXPECT_EQ(clicks_, 1);

    mouse(SDL_MOUSEBUTTONUP, 640, 360);  // a release without a press
    EXPECT_EQ(clicks_, 1);
}

TEST_F(InputRouterTest, ATouchClicksOnceThroughTheFingerNotItsMadeUpMouseEvents) {
    // The made-up events must do nothing, or one touch would click twice: once through them and
    // once through the finger.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(clicks_, 0);

    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // the canvas's centre
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger is not the pointer
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    // 0.51 x 1280 is about 653, still on the button. The second finger's press and release in
    // between must not have ended the first one's press.
    finger(SDL_FINGERUP, 7, 0.51f, 0.5f);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(InputRouterTest, TheWheelAndADragScrollTheListUnderThePointer) {
    const float top = contentTop();
    // The wheel acts on what is under the last known pointer position, so the pointer is moved
    // over the list first.
    mouse(SDL_MOUSEMOTION, 200, 360);
    SDL_Event wheel;
    SDL_zero(wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2;  // towards the person: further down the list
    send(wheel);
    EXPECT_FLOAT_EQ(contentTop(), top - 2 * InputRouter::kWheelStep);

    mouse(SDL_MOUSEBUTTONDOWN, 200, 400);
    mouse(SDL_MOUSEMOTION, 200, 450);
    mouse(SDL_MOUSEBUTTONUP, 200, 450);
    // The content follows the drag: 50 pixels down moves its top edge down by 50, back towards
    // where it started.
    EXPECT_FLOAT_EQ(contentTop(), top - 2 * InputRouter::kWheelStep + 50);

    mouse(SDL_MOUSEMOTION, 640, 360);  // over the button: nothing to scroll
    send(wheel);
    EXPECT_FLOAT_EQ(contentTop(), top - 2 * InputRouter::kWheelStep + 50);
}

TEST_F(InputRouterTest, KeysAndTextReachTheGame) {
    key(SDL_SCANCODE_AC_BACK);
    engine_.frame(0.016f);
    EXPECT_TRUE(watcher_->back);
    watcher_->back = false;
    // Escape and the back key of a phone must look the same to the game.
    key(SDL_SCANCODE_ESCAPE);
    engine_.frame(0.016f);
    EXPECT_TRUE(watcher_->back);

    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    // Copies into SDL's fixed-size text array, bounded by its size and always terminated.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ana");
    send(text);
    engine_.frame(0.016f);
    EXPECT_EQ(watcher_->typed, "Ana");
}

TEST_F(InputRouterTest, WindowEventsTellTheLoopWhatToDo) {
    EXPECT_TRUE(key(SDL_SCANCODE_F11).toggleFullscreen);
    EXPECT_FALSE(key(SDL_SCANCODE_A).toggleFullscreen);

    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    EXPECT_TRUE(send(e).quit);
    // The same event is used again with only the fields that matter changed; the window event's
    // kind is read from its own field.
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(send(e).quit);
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    InputRouter::Outcome resized = send(e);
    EXPECT_TRUE(resized.redraw);
    EXPECT_FALSE(resized.quit);
    e.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_TRUE(send(e).texturesLost);
}

// The score card's rounds, filled in as they come into view, follow the
// wheel turned over them.
TEST(InputRouterScoreCardTest, TheWheelOverTheRoundsBringsTheNextOnesIntoView) {
    HeadlessDriver driver;
    driver.registerScene("Scorecard", &ScorecardScene::build);
    // Forty rounds are far more than the view holds. They are recorded before the scene is loaded,
    // so the list is built with all of them.
    for (int i = 1; i <= 40; ++i) ScoreCardManager::AddScore(i);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    InputRouter router(driver.engine());
    auto send = [&router](const SDL_Event& e) {
        InputRouter::Outcome out;
        router.handle(e, out);
    };
    auto* list = driver.findComponent<VirtualList>("Content");
    ASSERT_NE(list, nullptr);
    const Rect view = driver.findComponent<ScrollRect>("ScoreList")->viewRect();
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    // The middle of the view, so that the wheel turns below reach this list.
    e.motion.x = static_cast<int>(view.x + view.width / 2);
    e.motion.y = static_cast<int>(view.y + view.height / 2);
    send(e);

    struct Step {
        float notches;  // towards the person
        int firstRound;  // the round at the top of the view after it
    };
    // 60 pixels a notch and 60 a row (10 of padding, 54 and a gap): three
    // notches leave the last 4 pixels of round 3 at the top. 40 rows are
    // 2 414 high, 1 894 more than the view: round 32 (partly) at the end.
    const Step steps[] = {{3, 3}, {-1, 2}, {100, 32}, {-100, 1}};
    // The steps add up. Three notches scroll 180, and round 3 covers 130 to 184; one back gives
    // 120, and round 2 covers 70 to 124. A hundred notches stop at the end, 1894, inside round 32
    // (1870 to 1924), and a hundred back stop at 0.
    for (const Step& step : steps) {
        SDL_zero(e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = -step.notches;
        send(e);
        // Rows are filled in during a frame, so the list needs one after each scroll before its
        // rows can be checked.
        driver.step();
        SCOPED_TRACE(step.notches);
        const int first = list->firstInView();
        // The list counts rows from 0 and the rounds start at 1.
        EXPECT_EQ(first + 1, step.firstRound);
        GameObject* row = list->rowFor(first);
        ASSERT_NE(row, nullptr);
        // Checks the row's own text as well as its index, so a row still showing another round's
        // content would be noticed.
        EXPECT_EQ(row->getComponentsInChildren<Text>(true).front()->text, "  " + std::to_string(step.firstRound) + ".");
    }
}

}  // namespace
}  // namespace vantor
