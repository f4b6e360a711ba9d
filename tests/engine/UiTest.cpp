/*
 * Drives the user-interface components the way a screen would and checks both the state they end
 * in and the events they report. Apart from the Event tests, each test builds its own engine and
 * object tree with addCanvas and addRect. Input comes in through the pointer functions of
 * EventSystem, through HeadlessDriver for clicks by name, keys and typed text, or straight through
 * the setters. Listeners append what they hear to a vector, and comparing the whole vector checks
 * order and count, so a missing or doubled event fails the test.
 */
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "tests/engine/UiTestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

using uitest::addCanvas;
using uitest::addRect;

// ---- Event ---------------------------------------------------------------

TEST(EventTest, ListenersMayChangeTheListWhileItRuns) {
    Event<int> e;
    std::vector<std::string> calls;
    int selfId = 0;
    int victimId = 0;
    // selfId is captured by reference because the id exists only once addListener has returned;
    // the listener reads it later, when invoke runs it.
    selfId = e.addListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        e.removeListener(selfId);
    });
    e.addListener([&](int v) {
        calls.push_back("remover" + std::to_string(v));
        e.removeListener(victimId);
        // A listener added during a run waits for the next one: the first run adds a late listener
        // that stays silent, and the second run calls that one but not the further one added
        // during it.
        e.addListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    victimId = e.addListener([&](int v) { calls.push_back("victim" + std::to_string(v)); });

    e.invoke(1);
    // The victim was registered before invoke began, yet it is missing here, because a removal
    // takes effect at once for a listener whose turn has not come.
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "remover1"}));
    EXPECT_EQ(e.listenerCount(), 2u);  // the remover and the one it added

    calls.clear();
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover2", "late2"}));
    EXPECT_FALSE(e.removeListener(selfId));
    e.removeAllListeners();
    calls.clear();
    e.invoke(3);
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::addSink(sink);
    Event<> e;
    int after = 0;
    // The throwing listener is registered first, so after can reach 1 only if the exception is
    // caught inside invoke and the loop goes on.
    e.addListener([] { throw std::runtime_error("bad handler"); });
    e.addListener([&] { ++after; });
    e.invoke();
    Log::removeSink(sink);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(sink->contains(LogLevel::Error, "Exception : bad handler"));
}

// ---- Slider --------------------------------------------------------------

struct SliderScene {
    Engine engine;
    Slider* slider = nullptr;
    Image* fill = nullptr;
    std::vector<float> changes;

    SliderScene() {
        GameObject* canvas = addCanvas(engine);
        GameObject* o = addRect(*canvas, "Slider", {100, 300, 200, 20});
        o->addComponent<Image>();
        fill = addRect(*o, "Fill", {100, 300, 200, 20})->addComponent<Image>();
        slider = o->addComponent<Slider>();
        slider->fillImage = fill;
        // The listener holds a pointer to this scene, so a SliderScene must stay where it was
        // constructed; a copy or move would leave the events going to the old object.
        slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
    }
};

TEST(SliderTest, WholeNumberSliderClampsRoundsHalvesToEvenAndReportsEachChangeOnce) {
    SliderScene s;
    s.slider->setWholeNumbers(true);
    // The maximum goes up first, so that 5 is inside the range when it becomes the minimum. The
    // value is still 0 after this call, so no event comes from it.
    s.slider->setMaxValue(500);
    s.slider->setMinValue(5);  // re-applies the value 0, which becomes 5
    ASSERT_EQ(s.changes, std::vector<float>{5});
    s.changes.clear();

    struct Case {
        float set;
        float expected;
    };
    // A half goes to the even neighbour: 7.5 gives 8, 6.5 gives 6, 20.5 gives 20 and 499.5 gives
    // 500. 6.4 rounds to the 6 already held, so no event is expected for it, and 2 and 1000 are
    // pulled to the ends 5 and 500.
    const Case cases[] = {{7.5f, 8}, {6.5f, 6}, {6.4f, 6}, {2, 5}, {1000, 500}, {20.5f, 20}, {499.5f, 500}};
    float previous = s.slider->value();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        s.changes.clear();
        s.slider->setValue(c.set);
        EXPECT_EQ(s.slider->value(), c.expected);
        EXPECT_EQ(s.changes, c.expected == previous ? std::vector<float>{} : std::vector<float>{c.expected});
        previous = c.expected;
    }

    s.changes.clear();
    // Leaves changes empty; the single 50 checked below also proves that 100 was not reported.
    s.slider->setValueWithoutNotify(100);
    EXPECT_EQ(s.slider->value(), 100);
    s.slider->setMaxValue(50);  // the value no longer fits: clamped, and reported
    EXPECT_EQ(s.slider->value(), 50);
    EXPECT_EQ(s.changes, std::vector<float>{50});
}

TEST(SliderTest, PointerPositionMapsAcrossTheWidth) {
    SliderScene s;
    s.slider->setMaxValue(10);
    s.slider->setWholeNumbers(true);
    s.changes.clear();

    struct Case {
        float x;
        float expected;
    };
    // The slider spans x = 100..300.
    const Case cases[] = {{150, 2}, {170, 4}, {300, 10}, {400, 10}, {0, 0}, {200, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The offset from the left edge becomes a share of the width, then a value: x = 150 is 50
        // of 200, so 2.5, which rounds to the even 2; 170 gives 3.5 and so 4. Points beside the
        // slider clamp to 0 or 10.
        s.slider->setValueFromPoint({c.x, 310});
        EXPECT_EQ(s.slider->value(), c.expected);
        // The fill follows the rounded value, not the raw pointer: at x = 150 it is 0.2, while the
        // pointer stands at 0.25 of the width.
        EXPECT_FLOAT_EQ(s.fill->fillAmount(), c.expected / 10);
    }
    // Six points give five events, because x = 400 clamps to the 10 that x = 300 had already set.
    EXPECT_EQ(s.changes, (std::vector<float>{2, 4, 10, 0, 5}));
}

TEST(SliderTest, DraggingThePointerMovesTheSlider) {
    SliderScene s;
    s.slider->setMaxValue(100);
    ASSERT_TRUE(EventSystem::pointerDown(s.engine, {150, 310}));
    EXPECT_FLOAT_EQ(s.slider->value(), 25);
    EventSystem::drag(s.engine, {250, 500});  // off the slider: a drag keeps going
    EXPECT_FLOAT_EQ(s.slider->value(), 75);
    EventSystem::pointerUp(s.engine, {250, 500});
    // x = 100 would give 0 if the release had not ended the drag.
    EventSystem::drag(s.engine, {100, 310});  // released: no longer dragging
    EXPECT_FLOAT_EQ(s.slider->value(), 75);

    s.slider->interactable = false;
    EXPECT_FALSE(EventSystem::click(s.engine, {120, 310}));
    EXPECT_FLOAT_EQ(s.slider->value(), 75);
}

TEST(SliderTest, ATapReportsItsValueOnceEvenWhenAListenerPutsTheSliderBack) {
    // A screen that refuses a value moves the slider back; the tap's release
    // must not report the refused value a second time.
    SliderScene s;
    s.slider->setMaxValue(100);
    s.slider->setValueWithoutNotify(10);
    s.changes.clear();
    // Runs after the scene's own listener, which has by then recorded 75. It uses the silent
    // setter, because setValue would report 10 and call this listener again from inside itself.
    s.slider->onValueChanged.addListener([&](float) { s.slider->setValueWithoutNotify(10); });
    ASSERT_TRUE(EventSystem::click(s.engine, {250, 310}));
    // The press sets 75 and the listener restores 10; a release that applied x = 250 again would
    // add a second 75.
    EXPECT_EQ(s.changes, std::vector<float>{75});
    EXPECT_FLOAT_EQ(s.slider->value(), 10);
}

// ---- Toggle --------------------------------------------------------------

TEST(ToggleTest, ClickFlipsItAndTheCheckMarkFollows) {
    Engine engine;
    GameObject* o = addRect(*addCanvas(engine), "Sound", {0, 0, 100, 40});
    o->addComponent<Image>();
    Image* check = addRect(*o, "Check", {0, 0, 40, 40})->addComponent<Image>();
    check->raycastTarget = false;
    auto* toggle = o->addComponent<Toggle>();
    toggle->graphic = check;
    // Gives a known starting state without an event; the silent setter still updates the graphic,
    // so the check mark is hidden.
    toggle->setIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->onValueChanged.addListener([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check->visible());

    EXPECT_TRUE(EventSystem::click(engine, {50, 20}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->visible());
    EXPECT_TRUE(EventSystem::click(engine, {50, 20}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->visible());
    toggle->setIsOn(false);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    EXPECT_FALSE(EventSystem::click(engine, {50, 20}));
    EXPECT_FALSE(toggle->isOn());
    // interactable holds back clicks, not code: the state still changes, the mark follows, and the
    // event count stays at 2.
    toggle->setIsOnWithoutNotify(true);
    EXPECT_TRUE(check->visible());
    EXPECT_EQ(changes.size(), 2u);
}

// ---- InputField ----------------------------------------------------------

struct FieldScene {
    // Members are destroyed in reverse order, so these vectors outlast the driver and the field
    // whose listeners write into them.
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    HeadlessDriver driver;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;

    explicit FieldScene(int limit) {
        GameObject* o = addRect(*addCanvas(driver.engine()), "NameInput", {400, 300, 400, 60});
        o->addComponent<Image>();
        shown = addRect(*o, "Text", {400, 300, 400, 60})->addComponent<Text>();
        placeholder = addRect(*o, "Placeholder", {400, 300, 400, 60})->addComponent<Text>();
        placeholder->text = "Enter Your Name";
        field = o->addComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        // Counted in characters; 0 means no limit, as the Enter test uses it.
        field->characterLimit = limit;
        field->onValueChanged.addListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.addListener([this](const std::string& t) { ended.push_back(t); });
    }
};

TEST(InputFieldTest, TypingCountsCharactersNotBytesAndBackspaceRemovesAWholeCharacter) {
    FieldScene s(5);
    EXPECT_TRUE(s.placeholder->visible());
    s.driver.type("ignored");  // not focused yet
    EXPECT_EQ(s.field->text(), "");

    ASSERT_TRUE(s.driver.click("NameInput"));
    // Typing past the limit keeps what fits: of these eleven characters the first five stay.
    s.driver.type("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld"
    EXPECT_EQ(s.field->text(), "h\xC3\xA9llo");  // five characters, six bytes
    EXPECT_EQ(s.shown->text, s.field->text());
    EXPECT_FALSE(s.placeholder->visible());

    s.driver.pressKey(Key::Backspace);
    s.driver.pressKey(Key::Backspace);
    s.driver.pressKey(Key::Backspace);
    EXPECT_EQ(s.field->text(), "h\xC3\xA9");
    s.driver.pressKey(Key::Backspace);
    EXPECT_EQ(s.field->text(), "h");  // the two-byte character went at once
    s.driver.type("\xF0\x9F\x82\xA1");  // a four-byte character
    s.driver.pressKey(Key::Backspace);
    EXPECT_EQ(s.field->text(), "h");
    EXPECT_EQ(s.changes.back(), "h");
    EXPECT_TRUE(s.ended.empty());
}

TEST(InputFieldTest, EnterEndsTheEditOnceAndTypingStops) {
    FieldScene s(0);
    ASSERT_TRUE(s.driver.click("NameInput"));
    s.driver.type("<b>Zo\xC3\xAB</b>\n\t!");  // markup is kept as text; control characters dropped
    EXPECT_EQ(s.field->text(), "<b>Zo\xC3\xAB</b>!");
    // The newline typed above was dropped as a control character and did not end the edit; the
    // Enter key does, and passes the final text to onEndEdit.
    s.driver.pressKey(Key::Enter);
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ended, std::vector<std::string>{"<b>Zo\xC3\xAB</b>!"});
    // The field has lost the focus, so neither this text nor the second Enter reaches it.
    s.driver.type("more");
    s.driver.pressKey(Key::Enter);
    EXPECT_EQ(s.field->text(), "<b>Zo\xC3\xAB</b>!");
    EXPECT_EQ(s.ended.size(), 1u);

    s.changes.clear();
    s.field->setText("");
    EXPECT_TRUE(s.placeholder->visible());
    EXPECT_EQ(s.changes, std::vector<std::string>{""});
}

TEST(InputFieldTest, SetTextKeepsTheLimitAndOnlyAUsableFieldHoldsFocus) {
    FieldScene s(3);
    s.field->setText("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");  // four two-byte characters
    EXPECT_EQ(s.field->text(), "\xC3\xA4\xC3\xB6\xC3\xBC");
    s.field->interactable = false;
    s.field->activate();
    EXPECT_FALSE(s.field->isFocused());

    s.field->interactable = true;
    s.field->activate();
    ASSERT_TRUE(s.field->isFocused());
    s.field->gameObject().setActive(false);  // hidden: the focus goes without an end-of-edit
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(EventSystem::focused(), nullptr);
    EXPECT_TRUE(s.ended.empty());
    s.field->gameObject().setActive(true);
    s.field->activate();
    s.field->interactable = false;  // switched off while editing: the edit ends
    // The field gives up the focus by the end of this frame; unlike hiding, this way out reports
    // the text through onEndEdit.
    s.driver.step();
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ended, std::vector<std::string>{"\xC3\xA4\xC3\xB6\xC3\xBC"});
}

TEST(InputFieldTest, TheCaretEditsInsideTheTextAndPastingKeepsTheLimit) {
    // One step: a key (with modifiers) or typed text (a paste arrives so).
    struct Step {
        // An empty key marks a typing step, for which the loop below sends typed; when a key is
        // set, typed is ignored.
        std::optional<Key> key;
        unsigned mods = kModNone;
        std::string typed;
    };
    auto key = [](Key k, unsigned mods = kModNone) { return Step{k, mods, ""}; };
    auto typed = [](std::string t) { return Step{std::nullopt, kModNone, std::move(t)}; };
    struct Case {
        const char* what;
        std::vector<Step> steps;  // after typing "abc\xC3\xA9" (the caret at the end)
        std::string text;
        // Counted in characters from the start, not in bytes: in the "end after home" case it is 5
        // while the text holds six bytes.
        std::size_t caret;
    };
    // Each case starts with four characters, the caret at 4 and a limit of 8. In the first, two
    // Lefts bring the caret to 2, X goes in there and the caret ends at 3. The paste at the start
    // has room for 8 - 4 = 4 characters, so 0123 stays and the caret is 4. In the last, Left gives
    // 3, four of the five typed characters fit, and the caret ends at 7.
    const std::vector<Case> cases = {
        {"left twice, then type", {key(Key::Left), key(Key::Left), typed("X")}, "abXc\xC3\xA9", 3},
        {"home, then delete", {key(Key::Home), key(Key::Delete)}, "bc\xC3\xA9", 0},
        {"home, backspace does nothing", {key(Key::Home), key(Key::Backspace)}, "abc\xC3\xA9", 0},
        {"end after home", {key(Key::Home), key(Key::End), typed("!")}, "abc\xC3\xA9!", 5},
        {"backspace before a two-byte character", {key(Key::Backspace)}, "abc", 3},
        {"delete past the end does nothing", {key(Key::Delete), key(Key::Right)}, "abc\xC3\xA9", 4},
        {"left takes a two-byte character whole", {key(Key::Left), key(Key::Delete)}, "abc", 3},
        {"ctrl+a and type replaces all", {key(Key::A, kModCtrl), typed("Zo")}, "Zo", 2},
        {"ctrl+a and backspace clears", {key(Key::A, kModCtrl), key(Key::Backspace)}, "", 0},
        {"ctrl+a then home only unmarks", {key(Key::A, kModCtrl), key(Key::Home), typed("-")}, "-abc\xC3\xA9", 1},
        {"a paste past the limit is cut", {key(Key::Home), typed("0123456789")}, "0123abc\xC3\xA9", 4},
        {"the limit holds in the middle", {key(Key::Left), typed("\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6")},
         "abc\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xA9", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene s(8);
        ASSERT_TRUE(s.driver.click("NameInput"));
        s.driver.type("abc\xC3\xA9");
        for (const Step& step : c.steps) {
            if (step.key)
                s.driver.pressKey(*step.key, step.mods);
            else
                s.driver.type(step.typed);
        }
        EXPECT_EQ(s.field->text(), c.text);
        EXPECT_EQ(s.field->caret(), c.caret);
        EXPECT_EQ(s.shown->text, c.text);
    }
}

// ---- CanvasGroup ---------------------------------------------------------

TEST(CanvasGroupTest, GroupsCombineUpToOneThatIgnoresItsParents) {
    Engine engine;
    GameObject* canvas = addCanvas(engine);
    GameObject* outer = addRect(*canvas, "Outer", {0, 0, 10, 10});
    GameObject* inner = addRect(*outer, "Inner", {0, 0, 10, 10});
    GameObject* leaf = addRect(*inner, "Leaf", {0, 0, 10, 10});
    auto* canvasGroup = canvas->addComponent<CanvasGroup>();
    canvasGroup->alpha = 0.5f;
    canvasGroup->interactable = false;
    outer->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->addComponent<CanvasGroup>();
    innerGroup->alpha = 0.8f;

    // Alphas multiply up the tree: 0.8 * 0.5 * 0.5 = 0.2. One group that is not interactable, here
    // the canvas's, is enough to switch the leaf off.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*leaf), 0.2f);
    EXPECT_FALSE(CanvasGroup::isInteractable(*leaf));
    // The walk up now ends at the inner group, which itself still counts: alpha 0.8, and the
    // canvas's flag no longer reaches the leaf.
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*leaf), 0.8f);
    EXPECT_TRUE(CanvasGroup::isInteractable(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*outer), 0.25f);
    innerGroup->setEnabled(false);  // a disabled group counts for nothing
    // With the inner group out, its ignoreParentGroups goes too, so the leaf is back to 0.5 * 0.5
    // and under the canvas's flag.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::isInteractable(*leaf));
}

// ---- Animator ------------------------------------------------------------

TEST(AnimatorTest, ReportsOnlyRealChangesOfAParameter) {
    Engine engine;
    auto* animator = addCanvas(engine)->addComponent<Animator>();
    std::vector<std::pair<std::string, bool>> changes;
    animator->onParameterChanged.addListener([&](const std::string& n, bool v) { changes.emplace_back(n, v); });
    EXPECT_FALSE(animator->getBool("slideIn"));
    animator->setBool("slideIn", false);  // already false
    animator->setBool("slideIn", true);
    animator->setBool("slideIn", true);
    animator->setBool("slideIn", false);
    // A trigger is read and reported like a bool: setting it reports true, and resetting it
    // reports false.
    animator->setTrigger("spin");
    EXPECT_TRUE(animator->getBool("spin"));
    animator->resetTrigger("spin");
    // Six calls give four events: the false set at the start and the repeated true are silent.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{
                           {"slideIn", true}, {"slideIn", false}, {"spin", true}, {"spin", false}}));
}

}  // namespace
}  // namespace vantor
