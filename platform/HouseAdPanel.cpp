/*
 * Assembles a full-screen advert from nested game objects and runs it through load, showing and
 * end. create() builds the tree hidden and hands its root to the engine, startLoading() reports an
 * outcome after a wait, and open() reveals the screen and, for a video, starts countdown(). That
 * routine writes secondsLeft_, which showCountdown() turns into texts and a bar. close() and
 * discard() both set gone_ first; the routines test it before they report, so a panel taken away
 * announces neither a load nor a reward.
 */
#include "platform/HouseAdPanel.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "platform/StoreLinks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <utility>

namespace vantor {

namespace {

constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;
constexpr Color kBackdrop = Color(0.03f, 0.04f, 0.07f, 1);
constexpr Color kCard = Color(0.11f, 0.16f, 0.27f, 1);
constexpr Color kInstall = Color(0.13f, 0.55f, 0.3f, 1);
constexpr Color kClose = Color(0.3f, 0.32f, 0.36f, 1);
constexpr Color kGold = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kDim = Color(0.75f, 0.78f, 0.85f, 1);

// Positions are offsets from the parent's centre, with y growing downwards: -300 on the screen is
// near its top edge at -360.
GameObject* part(GameObject& parent, const std::string& name, Vector3 position, Vector2 size) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    return o;
}

Image* roundedBox(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, Color color) {
    auto* image = part(parent, name, position, size)->addComponent<Image>();
    image->sprite = SpriteRegistry::get("ui/rounded_panel");
    image->type = ImageType::Sliced;
    image->color = color;
    return image;
}

Text* label(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, std::string text,
            int fontSize, Color color = Color::white()) {
    auto* t = part(parent, name, position, size)->addComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = TextAlignment::MiddleCenter;
    t->color = color;
    return t;
}

// The box carries the click and its text is a child named "Label". create() finds the close
// button's text by that name, so the two must agree.
Button* button(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, std::string text,
               int fontSize, Color color, std::function<void()> onClick) {
    Image* face = roundedBox(parent, name, position, size, color);
    label(face->gameObject(), "Label", {}, size, std::move(text), fontSize)->bold = true;
    auto* b = face->gameObject().addComponent<Button>();
    b->onClick.addListener(std::move(onClick));
    return b;
}

// "Vantor Solitaire" -> "VS": the icon of a game without a picture.
std::string initialsOf(const std::string& name) {
    std::string out;
    bool atWordStart = true;
    for (char c : name) {
        // The cast matters: isalnum() is undefined for a negative char, which bytes above 127 can
        // be.
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        // Two characters at most, digits included: "4-in-a-row" gives "4I", since the hyphen
        // starts a new word and the rest finds the icon full.
        if (letter && atWordStart && out.size() < 2)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        atWordStart = !letter;
    }
    return out.empty() ? "?" : out;
}

// A colour per game, so that two adverts in a row look different.
Color iconColorOf(const std::string& name) {
    // The same name gets the same colour in every run. "AB" gives 65 * 131 + 66 = 8581, and 8581 %
    // 5 = 1 picks the second colour; long names simply wrap around, as unsigned arithmetic allows.
    std::size_t h = 0;
    for (char c : name) h = h * 131 + static_cast<unsigned char>(c);
    constexpr Color palette[] = {Color(0.8f, 0.3f, 0.25f, 1), Color(0.25f, 0.55f, 0.85f, 1),
                                 Color(0.55f, 0.35f, 0.8f, 1), Color(0.2f, 0.65f, 0.5f, 1),
                                 Color(0.85f, 0.6f, 0.2f, 1)};
    return palette[h % std::size(palette)];
}

}  // namespace

HouseAdPanel* HouseAdPanel::create(Kind kind, const HouseAdvert& advert, float videoSeconds) {
    const bool video = kind == Kind::RewardedVideo;
    auto root = GameObject::create(video ? "HouseRewardedVideo" : "HouseInterstitial");
    root->setSortingOrder(kSortingOrder);
    root->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    root->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* panel = root->addComponent<HouseAdPanel>();
    panel->kind_ = kind;
    panel->advert_ = advert;
    // A negative length becomes 0, for which countdown() skips its loop and showCountdown() fills
    // the bar without dividing.
    panel->videoSeconds_ = std::max(0.0f, videoSeconds);
    Ptr<HouseAdPanel> self = panel;

    GameObject* screen = part(*root, "AdScreen", {}, {kCanvasWidth, kCanvasHeight});
    // Only the screen is hidden. The root stays active, because this component sits on it and runs
    // the load while nothing is visible.
    screen->setActive(false);
    auto* backdrop = screen->addComponent<Image>();
    backdrop->color = kBackdrop;  // takes every click meant for the game under it
    panel->screen_ = screen;

    label(*screen, "AdSponsor", {0, -300, 0}, {900, 40}, video ? "Sponsored video" : "Advertisement", 24, kDim);
    // The video's card sits 40 higher to clear the countdown: it then ends at 160, while the
    // countdown's box starts at 215 - 32 = 183. Unshifted it would reach down to 200.
    GameObject& card = roundedBox(*screen, "AdCard", {0, video ? -40.0f : 0.0f, 0}, {780, 400}, kCard)->gameObject();
    Image* icon = roundedBox(card, "AdIcon", {-250, -30, 0}, {180, 180}, iconColorOf(advert.name));
    label(icon->gameObject(), "Initials", {}, {180, 180}, initialsOf(advert.name), 72)->bold = true;
    label(card, "AdName", {100, -90, 0}, {480, 60}, advert.name, 42)->bold = true;
    Text* tagline = label(card, "AdTagline", {100, -20, 0}, {480, 80}, advert.tagline, 26, kDim);
    tagline->wrap = true;
    // Copied for the click handler, which runs long after the caller's advert may be gone.
    const std::string package = advert.packageName;
    // A store page that cannot be opened is said on the card itself, so the
    // button never seems dead.
    Text* installStatus = label(card, "AdInstallStatus", {100, 150, 0}, {480, 32}, "", 22, kDim);
    Ptr<Text> status = installStatus;
    button(card, "AdInstallButton", {100, 90, 0}, {260, 70}, "Get it free", 30, kInstall, [package, status] {
        if (!StoreLinks::openAppPage(package) && status) status->text = "Could not open the store page";
    });

    if (video) {
        // One line wide enough for "Reward earned!", so it never wraps down
        // over the caption under it.
        panel->countdownText_ = label(*screen, "VideoCountdown", {0, 215, 0}, {760, 64}, "", 52, kGold);
        panel->countdownText_->bold = true;
        panel->countdownText_->wrap = false;
        panel->countdownText_->fitWidth = true;
        panel->captionText_ = label(*screen, "VideoCaption", {0, 268, 0}, {900, 34}, "", 24, kDim);
        roundedBox(*screen, "VideoTrack", {0, 305, 0}, {620, 18}, Color(1, 1, 1, 0.15f))->raycastTarget = false;
        panel->progress_ = part(*screen, "VideoProgress", {0, 305, 0}, {620, 18})->addComponent<Image>();
        panel->progress_->color = kGold;
        panel->progress_->type = ImageType::Filled;
        panel->progress_->fillMethod = FillMethod::Horizontal;
        panel->progress_->raycastTarget = false;
    }
    // Centred at x 550, the 150 wide video button ends at 625, 15 short of the screen's right edge
    // at 640.
    Button* closeButton = button(*screen, "AdCloseButton", {kCanvasWidth / 2 - 90, -kCanvasHeight / 2 + 55, 0},
                                 {video ? 150.0f : 70.0f, 60}, video ? "Skip" : "X", 30, kClose, [self] {
                                     if (self) self->close();
                                 });
    // Kept for both kinds, but showCountdown() returns early for an interstitial, so its "X"
    // stays.
    panel->closeLabel_ = closeButton->gameObject().findChild("Label")->getComponent<Text>();
    // The back key closes (or skips) the advert and reaches nothing under it.
    Panel::closedBy(*screen, closeButton);
    panel->secondsLeft_ = video ? panel->videoSeconds_ : 0;
    panel->showCountdown();

    // The engine takes over the tree here; the returned pointer is good only as long as the engine
    // keeps this root.
    GameObject* added = Engine::current().addRoot(std::move(root));
    // An advert belongs to the app, not to the scene under it.
    Engine::current().dontDestroyOnLoad(added);
    return panel;
}

void HouseAdPanel::startLoading(float seconds, bool fails) { startRoutine(loading(seconds, fails)); }

Routine HouseAdPanel::loading(float seconds, bool fails) {
    // Never inside the call that asked for it: a retry from the failure
    // handler then waits at least a frame.
    co_await WaitRealtime(std::max(0.0f, seconds));
    // The handler is called through a copy, so it may replace or clear onLoadFinished while it
    // runs.
    auto report = onLoadFinished;
    if (report && !gone_) report(!fails, fails ? "No fill: house adverts are switched off" : "");
}

bool HouseAdPanel::isOpen() const { return !gone_ && screen_ && screen_->activeSelf(); }

void HouseAdPanel::open() {
    // Opening an open screen must do nothing: a second countdown() would run beside the first and
    // report the reward again.
    if (gone_ || !screen_ || screen_->activeSelf()) return;
    screen_->setActive(true);
    if (kind_ == Kind::RewardedVideo) {
        secondsLeft_ = videoSeconds_;
        showCountdown();
        startRoutine(countdown());
    }
}

Routine HouseAdPanel::countdown() {
    Engine& engine = Engine::current();
    // Real time: a paused game (the quit dialog) does not stop the video.
    const double end = engine.time().realtimeSinceStartup() + secondsLeft_;
    while (secondsLeft_ > 0) {
        co_await NextFrame();
        // Held at 0 or above, so an overshooting last frame still shows a full bar and ends the
        // loop.
        secondsLeft_ = static_cast<float>(std::max(0.0, end - engine.time().realtimeSinceStartup()));
        showCountdown();
    }
    // Reached only when the time has run out; a video skipped before that has gone_ set and earns
    // nothing.
    auto rewarded = onRewarded;
    if (rewarded && !gone_) rewarded();
}

// With 3.3 of 5 seconds left the text reads "4", the bar stands at 1 - 3.3 / 5 = 0.34 and the
// button says "Skip". Rounding up keeps "1" until the very end, where the text changes to the
// reward line instead of "0".
void HouseAdPanel::showCountdown() {
    if (kind_ != Kind::RewardedVideo) return;
    const bool done = secondsLeft_ <= 0;
    if (countdownText_) countdownText_->text = done ? "Reward earned!" : std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
    if (captionText_)
        captionText_->text = done ? "Close the video to collect your reward"
                                  : "Watch to the end for your reward; skipping gives none";
    if (progress_ && videoSeconds_ > 0) progress_->setFillAmount(1 - secondsLeft_ / videoSeconds_);
    if (progress_ && videoSeconds_ <= 0) progress_->setFillAmount(1);
    if (closeLabel_) closeLabel_->text = done ? "Close" : "Skip";
}

// gone_ is set before anything else, so a handler of onClosed that calls close() or discard()
// again returns at once, and isOpen() already answers false to it.
void HouseAdPanel::close() {
    if (gone_) return;
    gone_ = true;
    if (screen_) screen_->setActive(false);
    Engine::current().destroy(&gameObject());
    auto closed = onClosed;
    if (closed) closed();
}

// The same steps as close() without the report, for an owner that drops the advert itself. After
// either one, the other does nothing.
void HouseAdPanel::discard() {
    if (gone_) return;
    gone_ = true;
    if (screen_) screen_->setActive(false);
    Engine::current().destroy(&gameObject());
}

}  // namespace vantor
