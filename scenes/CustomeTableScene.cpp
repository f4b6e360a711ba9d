#include "scenes/CustomeTableScene.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "shell/CustomeTableManager.h"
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

struct Step {
    const char* name;
    const char* caption;
    int value;
    bool withMessage;  // IncrDecrChip; the fine steps use IncrORDecr
};

// Outer buttons move the bet a lot, inner ones a little.
constexpr Step kSteps[] = {
    {"Minus1000", "-1000", -1000, true}, {"Minus100", "-100", -100, true}, {"Minus10", "-10", -10, false},
    {"Plus10", "+10", 10, false},        {"Plus100", "+100", 100, true},   {"Plus1000", "+1000", 1000, true},
};

Slider* makeSlider(GameObject& parent) {
    GameObject* o = UiParts::child(parent, "BetSlider", {0, 80, 0}, {700, 34});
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

    GameObject* handle = UiParts::child(*o, "Handle", {-350, 0, 0}, {40, 56});
    auto* knob = handle->addComponent<Image>();
    knob->sprite = SpriteRegistry::get("ui/rounded_panel");
    knob->type = ImageType::Sliced;
    knob->color = Color::white();
    knob->raycastTarget = false;

    auto* slider = o->addComponent<Slider>();
    slider->fillImage = fill;
    slider->handle = handle;
    // One step is 100 coins: 5 to 500 is the bet's own range of 500 to 50000.
    slider->setMaxValue(CustomeTableManager::kMaxBet / CustomeTableManager::kSliderStep);
    slider->setMinValue(CustomeTableManager::kMinBet / CustomeTableManager::kSliderStep);
    slider->setWholeNumbers(true);
    slider->setValueWithoutNotify(CustomeTableManager::kMinBet / CustomeTableManager::kSliderStep);

    UiParts::label(parent, "SliderMin", {-350, 120, 0}, {160, 30}, std::to_string(CustomeTableManager::kMinBet), 22);
    UiParts::label(parent, "SliderMax", {350, 120, 0}, {160, 30}, std::to_string(CustomeTableManager::kMaxBet), 22);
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
    // The screen's messages go over the title, not over the Play buttons
    // along the bottom edge.
    UiParts::child(*canvas, Toast::kPlaceName, {0, -295, 0}, {600, 80});

    GameObject& panel = UiParts::box(*canvas, "BetPanel", {0, -30, 0}, {900, 420})->gameObject();
    UiParts::label(panel, "BetLabel", {0, -170, 0}, {600, 40}, "Your Bet", 30, TextAlignment::MiddleCenter, kGold);
    Text* coinText = UiParts::label(panel, "CoinText", {0, -110, 0}, {500, 80}, "500", 68);
    coinText->bold = true;

    // Wide enough for "+1000" in bold with room on both sides.
    const float stepWidth = 126;
    const float stepGap = 12;
    const float rowWidth = 6 * stepWidth + 5 * stepGap;
    float x = -rowWidth / 2 + stepWidth / 2;
    for (const Step& step : kSteps) {
        const int value = step.value;
        std::function<void()> onClick;
        if (step.withMessage)
            onClick = [table, value] { if (table) table->IncrDecrChip(value); };
        else
            onClick = [table, value] { if (table) table->IncrORDecr(value); };
        UiParts::button(panel, step.name, {x, -15, 0}, {stepWidth, 64}, step.caption, step.withMessage ? 26 : 24,
                        std::move(onClick), step.withMessage ? kStepColor : kFineStepColor);
        x += stepWidth + stepGap;
    }

    Slider* slider = makeSlider(panel);
    slider->onValueChanged.addListener([table](float) { if (table) table->OnSliderValueChnage(); });

    UiParts::button(panel, "ResetButton", {-300, 170, 0}, {200, 56}, "Reset", 28,
                    [table] { if (table) table->Reset(); }, kFineStepColor);
    UiParts::label(panel, "LevelLabel", {-100, 170, 0}, {180, 40}, "Computer", 26, TextAlignment::MiddleRight, kGold);
    UiParts::levelChooser(panel, {190, 170, 0}, {120, 52}, 10);

    Button* play1 = UiParts::button(*canvas, "PlayComputerButton", {-230, 265, 0}, {420, 84}, "Play vs Computer", 32,
                                    [table] { if (table) table->OnClickPlay(0); });
    Button* play2 = UiParts::button(*canvas, "PlayTwoDevicesButton", {230, 265, 0}, {420, 84}, "Play on Two Devices",
                                    32, [table] { if (table) table->OnClickPlay(1); });
    UiParts::button(*canvas, "BackButton", {-560, -295, 0}, {130, 60}, "Back", 28,
                    [table] { if (table) table->onClickBack(); }, kBackColor);

    manager->coinText = coinText;
    manager->play1 = play1;
    manager->play2 = play2;
    manager->slider = slider;

    scene.add(std::move(canvas));
    scene.add(std::move(managerObject));
    scene.add(makeSoundManager());
    scene.add(makeLoader());
}

}  // namespace vantor
