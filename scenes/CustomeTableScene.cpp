/*
 * Builds the table choice screen and connects it to a CustomeTableManager that sits on an object
 * of its own. The controls come first, and their callbacks hold a Ptr to the manager, so a click
 * does nothing once it is gone. Pointers to the texts, slider, play buttons and shortfall row are
 * then stored in the manager, and only after that do the finished objects go to the scene. The
 * code here does layout and wiring; what a click does to the bet is left to the manager.
 */
#include "scenes/CustomeTableScene.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "shell/CustomeTableManager.h"
#include "profile/CoinAmount.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiParts.h"
#include "services/Toast.h"

#include <memory>
#include <string>

namespace vantor {

namespace {

constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kStepColor = Color(0.2f, 0.3f, 0.45f, 1);
constexpr Color kFineStepColor = Color(0.24f, 0.26f, 0.3f, 1);
constexpr Color kBackColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kShortfallColor = Color(0.3f, 0.08f, 0.08f, 0.9f);
constexpr Color kVideoColor = Color::rgb(40, 120, 70);

// The signed value gives both the amount passed on a click and the caption; withMessage also picks
// the font size and the colour.
struct Step {
    const char* name;
    int value;
    bool withMessage;  // IncrDecrChip; the fine steps use IncrORDecr
};

// Outer buttons move the bet a lot, inner ones a little.
constexpr Step kSteps[] = {
    {"Minus1000", -1000, true}, {"Minus100", -100, true}, {"Minus10", -10, false},
    {"Plus10", 10, false},      {"Plus100", 100, true},   {"Plus1000", 1000, true},
};

// Returns the slider for the caller to wire; the parent owns its objects. No listener is attached
// yet when setWholeNumbers runs, so nothing it sets off can reach the manager before the manager's
// fields are filled.
Slider* makeSlider(GameObject& parent) {
    GameObject* o = UiParts::child(parent, "BetSlider", {0, 55, 0}, {700, 34});
    auto* track = o->addComponent<Image>();
    track->sprite = SpriteRegistry::get("ui/rounded_panel");
    track->type = ImageType::Sliced;
    track->color = Color(0.25f, 0.25f, 0.28f, 1);

    GameObject* fillObject = UiParts::child(*o, "Fill", {}, {700, 34});
    auto* fill = fillObject->addComponent<Image>();
    fill->sprite = SpriteRegistry::get("ui/rounded_panel");
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->color = kGold;
    fill->raycastTarget = false;  // the slider takes the pointer

    // Half of the 700 wide track to the left, so the knob starts at the low end.
    GameObject* handle = UiParts::child(*o, "Handle", {-350, 0, 0}, {40, 56});
    auto* knob = handle->addComponent<Image>();
    knob->sprite = SpriteRegistry::get("ui/rounded_panel");
    knob->type = ImageType::Sliced;
    knob->color = Color::white();
    knob->raycastTarget = false;

    auto* slider = o->addComponent<Slider>();
    slider->fillImage = fill;
    slider->handle = handle;
    // The manager fits the track to the balance on its first frame.
    slider->setWholeNumbers(true);
    return slider;
}

}  // namespace

void CustomeTableScene::build(Scene& scene) {
    auto managerObject = GameObject::create("CustomeTableManager");
    auto* manager = managerObject->addComponent<CustomeTableManager>();
    Ptr<CustomeTableManager> table = manager;

    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    UiParts::label(*canvas, "Title", {0, -295, 0}, {800, 70}, "Choose Your Table", 50)->bold = true;
    Text* balance = UiParts::label(*canvas, "BalanceText", {460, -295, 0}, {320, 50}, "", 30,
                                   TextAlignment::MiddleRight, kGold);
    balance->bold = true;
    // The screen's messages go over the title, not over the Play buttons
    // along the bottom edge.
    UiParts::child(*canvas, Toast::kPlaceName, {0, -295, 0}, {600, 80});

    // Positions inside the panel count from its centre, with y growing downward: "Your Bet" at
    // -160 is near the top edge at -200, the Reset button at 155 near the bottom edge at 200.
    GameObject& panel = UiParts::box(*canvas, "BetPanel", {0, -50, 0}, {900, 400})->gameObject();
    UiParts::label(panel, "BetLabel", {0, -160, 0}, {600, 40}, "Your Bet", 30, TextAlignment::MiddleCenter, kGold);
    Text* coinText = UiParts::label(panel, "CoinText", {0, -105, 0}, {500, 80}, "500", 68);
    coinText->bold = true;

    // Wide enough for "+1,000" in bold with room on both sides.
    const float stepWidth = 132;
    const float stepGap = 10;
    // 6 * 132 + 5 * 10 = 842, which fits the 900 wide panel. The first centre is -421 + 66 = -355
    // and each next one lies 142 further, so the last lands at 355. The 6 and 5 do not follow
    // kSteps: change them together.
    const float rowWidth = 6 * stepWidth + 5 * stepGap;
    float x = -rowWidth / 2 + stepWidth / 2;
    for (const Step& step : kSteps) {
        const int value = step.value;
        std::function<void()> onClick;
        if (step.withMessage)
            onClick = [table, value] { if (table) table->IncrDecrChip(value); };
        else
            onClick = [table, value] { if (table) table->IncrORDecr(value); };
        UiParts::button(panel, step.name, {x, -25, 0}, {stepWidth, 64},
                        (step.value > 0 ? "+" : "") + CoinAmount::format(step.value), step.withMessage ? 26 : 24,
                        std::move(onClick), step.withMessage ? kStepColor : kFineStepColor);
        x += stepWidth + stepGap;
    }

    Slider* slider = makeSlider(panel);
    // The value the slider passes is dropped; the manager is given the slider itself below.
    slider->onValueChanged.addListener([table](float) { if (table) table->OnSliderValueChnage(); });
    Text* sliderMin = UiParts::label(panel, "SliderMin", {-350, 95, 0}, {160, 30}, "", 22);
    Text* sliderMax = UiParts::label(panel, "SliderMax", {350, 95, 0}, {160, 30}, "", 22);

    UiParts::button(panel, "ResetButton", {-300, 155, 0}, {200, 56}, "Reset", 28,
                    [table] { if (table) table->Reset(); }, kFineStepColor);
    UiParts::label(panel, "LevelLabel", {-100, 155, 0}, {180, 40}, "Computer", 26, TextAlignment::MiddleRight, kGold);
    UiParts::levelChooser(panel, {190, 155, 0}, {120, 52}, 10);

    // Shown while the bet cannot be played: why, when free coins come, and
    // the video that pays some now.
    GameObject& shortfall = UiParts::box(*canvas, "ShortfallRow", {0, 190, 0}, {1000, 72}, kShortfallColor)->gameObject();
    // In the 1000 wide row the text spans -488 to 82 and the button 98 to 488, which leaves 16
    // between them and 12 at each end.
    Text* shortfallText = UiParts::label(shortfall, "ShortfallText", {-203, 0, 0}, {570, 66}, "", 22,
                                         TextAlignment::MiddleLeft);
    UiParts::button(shortfall, "ShortfallVideoButton", {293, 0, 0}, {390, 56},
                    "Watch a video for " + CoinAmount::videoReward(), 20,
                    [table] { if (table) table->WatchVideoForCoins(); }, kVideoColor);
    // The row takes y 154 to 226, between the panel's bottom edge at 150 and the play buttons' top
    // at 240, so it can appear without moving anything.
    shortfall.setActive(false);

    Button* play1 = UiParts::button(*canvas, "PlayComputerButton", {-230, 280, 0}, {420, 80}, "Play vs Computer", 32,
                                    [table] { if (table) table->OnClickPlay(0); });
    Button* play2 = UiParts::button(*canvas, "PlayTwoDevicesButton", {230, 280, 0}, {420, 80}, "Play on Two Devices",
                                    32, [table] { if (table) table->OnClickPlay(1); });
    UiParts::button(*canvas, "BackButton", {-560, -295, 0}, {130, 60}, "Back", 28,
                    [table] { if (table) table->onClickBack(); }, kBackColor);

    // These are plain pointers into the objects built above. They stay good through the moves
    // below, which hand over ownership and leave the objects where they are.
    manager->coinText = coinText;
    manager->play1 = play1;
    manager->play2 = play2;
    manager->slider = slider;
    manager->balanceText = balance;
    manager->sliderMinText = sliderMin;
    manager->sliderMaxText = sliderMax;
    manager->shortfall = &shortfall;
    manager->shortfallText = shortfallText;

    scene.add(std::move(canvas));
    scene.add(std::move(managerObject));
    scene.add(makeSoundManager());
    scene.add(makeLoader());
}

}  // namespace vantor
