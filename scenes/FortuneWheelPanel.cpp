/*
 * Builds the lucky wheel as a root with the FortuneWheelManager and a hidden canvas below it, so
 * hiding the canvas leaves the manager's own object active. The wheel picture and its pointer fill
 * the left of the box, and the texts and buttons the right. Clicks go to the manager through
 * onWheel(), and the manager gets pointers to the canvas, the wheel, the spin button and the coin
 * text. The offer of a further spin by video exists only if the caller supplies something to run
 * for it.
 */
#include "scenes/FortuneWheelPanel.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "profile/FortuneWheelManager.h"
#include "scenes/UiParts.h"

#include <utility>

namespace vantor {

namespace {

constexpr Vector2 kBoxSize{1000, 640};
constexpr float kWheelSize = 480;
// The wheel covers x -460 to 20. The right column is centred at 265 and at most 440 wide, so it
// begins at 45 and clears the rim by 25.
constexpr Vector3 kWheelCentre{-220, 30, 0};
constexpr Vector2 kPointerSize{66, 88};
constexpr float kColumnX = 265;
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kDim = Color(0.75f, 0.78f, 0.82f, 1);
constexpr Color kSpinColor = Color(0.78f, 0.2f, 0.16f, 1);
constexpr Color kVideoColor = Color(0.16f, 0.3f, 0.52f, 1);
constexpr Color kCloseColor = Color(0.45f, 0.2f, 0.18f, 1);

// A click handler for a wheel that may be gone by the time of the click.
template <class F>
std::function<void()> onWheel(FortuneWheelManager* wheel, F call) {
    // The raw pointer is turned into a Ptr before it is captured, which is what lets the handler
    // notice that the wheel is gone.
    Ptr<FortuneWheelManager> target = wheel;
    return [target, call] {
        if (FortuneWheelManager* w = target.get()) call(*w);
    };
}

// Adds a picture that keeps its proportions and ignores the pointer, so it cannot take clicks
// meant for something else.
Image* picture(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, const char* sprite) {
    auto* image = UiParts::child(parent, name, position, size)->addComponent<Image>();
    image->sprite = SpriteRegistry::get(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

}  // namespace

// An empty function is allowed and means no video offer: the button is not made and SpinVideoOffer
// is left as it was.
std::unique_ptr<GameObject> FortuneWheelPanel::build(std::function<void()> watchVideoForSpin) {
    auto root = GameObject::create("FortuneWheel");
    root->setSortingOrder(kSortingOrder);
    auto* wheel = root->addComponent<FortuneWheelManager>();

    // The root is given no position of its own, so the overlay keeps the place it was made with
    // and needs no reset to zero.
    auto canvas = UiParts::overlay("SpinnerCanvas", 0);
    GameObject& box = UiParts::box(*canvas, "WheelBox", {}, kBoxSize)->gameObject();

    Image* circle = picture(box, "Circle", kWheelCentre, {kWheelSize, kWheelSize}, "wheel/wheel");
    // The tip reaches just over the rim, pointing at the centre.
    const float pointerY = kWheelCentre.y - kWheelSize / 2 - kPointerSize.y / 2 + 26;
    // The pointer is a child of the box and not of the circle, so turning the circle leaves it
    // standing.
    picture(box, "Pointer", {kWheelCentre.x, pointerY, 0}, kPointerSize, "wheel/pointer");

    UiParts::label(box, "WheelTitle", {kColumnX, -212, 0}, {420, 64}, "Lucky Wheel", 44, TextAlignment::MiddleCenter,
                   kGold)
        ->bold = true;
    UiParts::label(box, "WonCaption", {kColumnX, -140, 0}, {420, 40}, "You won", 28, TextAlignment::MiddleCenter, kDim);
    Text* coins = UiParts::label(box, "RewardedCoinText", {kColumnX, -80, 0}, {420, 80}, "0", 68,
                                 TextAlignment::MiddleCenter, kGold);
    coins->bold = true;
    UiParts::label(box, "CoinsCaption", {kColumnX, -25, 0}, {420, 36}, "coins", 26, TextAlignment::MiddleCenter, kDim);

    Button* spin = UiParts::button(box, "SpinButton", {kColumnX, 65, 0}, {280, 86}, "SPIN", 44,
                                   onWheel(wheel, [](FortuneWheelManager& w) { w.TurnWheel(); }), kSpinColor);
    UiParts::label(box, "WheelHint", {kColumnX, 138, 0}, {440, 36}, "One free spin every day", 24,
                   TextAlignment::MiddleCenter, kDim);

    if (watchVideoForSpin) {
        // The caller's function is moved into the button and runs directly on a click, without
        // passing through the wheel.
        Button* video = UiParts::button(box, "SpinVideoButton", {kColumnX, 215, 0}, {440, 70}, "Watch a video: spin again",
                                        26, std::move(watchVideoForSpin), kVideoColor);
        video->gameObject().setActive(false);  // the wheel shows it once the day's spin is used
        wheel->SpinVideoOffer = &video->gameObject();
    }

    // Closing goes through ShowWheel(false), so the manager takes part in it and the canvas is not
    // just switched off behind its back.
    Panel::closedBy(*canvas, UiParts::button(box, "WheelCloseButton", {kBoxSize.x / 2 - 55, -kBoxSize.y / 2 + 45, 0},
                                             {70, 60}, "X", 32,
                                             onWheel(wheel, [](FortuneWheelManager& w) { w.ShowWheel(false); }),
                                             kCloseColor));
    // The space bar is set as the spin button's shortcut, so the wheel can be turned without the
    // mouse.
    spin->shortcut = Key::Space;

    canvas->setActive(false);
    GameObject* panel = root->addChild(std::move(canvas));

    // SpinnerCanvas needs the pointer that addChild returned, because canvas is empty after the
    // move.
    wheel->SpinnerCanvas = panel;
    wheel->TurnButton = spin;
    wheel->Circle = &circle->gameObject();
    wheel->RewardedCoinText = coins;
    return root;
}

// Finds the canvas by the name build() gave it, so the two strings must change together.
GameObject* FortuneWheelPanel::spinnerCanvas(GameObject& root) { return root.findChild("SpinnerCanvas"); }

}  // namespace vantor
