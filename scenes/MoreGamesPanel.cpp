/*
 * Builds the widget tree of the more-games pop-up and the template for one list entry; the
 * behaviour sits in the MoreGames and AppData components attached here. The pop-up starts hidden,
 * and its title, scrolling list, spinner, status line and buttons are laid out by the constants
 * below. Once the widgets exist, MoreGames receives pointers to the ones it drives, plus makeEntry
 * as a function for producing entries. Button clicks travel back to the components through Ptr
 * handles that are tested for null first. The caller owns each returned tree.
 */
#include "scenes/MoreGamesPanel.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "services/AppData.h"
#include "services/MoreGames.h"
#include "scenes/ContentHeightFitter.h"
#include "scenes/UiParts.h"

namespace vantor {

namespace {

// The box sits between the menu's top row and its bottom row, and its
// buttons lie only where the menu has none (under the title, above the
// bottom row), so a second tap of a double tap that opened it reaches
// nothing. Positions are local to the box; the box's centre is kBoxCentre
// from the canvas centre.
constexpr Vector3 kBoxCentre{0, -14, 0};
// With the centre at y -14 and y growing downwards, the box covers -240 to 212 from the canvas
// centre.
constexpr Vector2 kBoxSize{920, 452};
constexpr float kTopRowY = -184;      // the title and its two buttons
constexpr Vector2 kTopButton{176, 56};
// The button spans 262 to 438, so it clears the 480-wide title, which ends at 240, and the box
// edge at 460.
constexpr float kTopButtonX = 350;  // inside the box's corners
constexpr Vector2 kListSize{860, 312};
// The rows must not overlap: the top row ends at -156, the list runs from -146 to 166, and Retry
// from 178 to 222, just inside the box's lower edge at 226.
constexpr float kListY = 10;
constexpr Vector2 kRetrySize{200, 44};
constexpr float kRetryY = 200;
constexpr float kEntryWidth = 800;
constexpr float kEntryHeight = 100;
constexpr float kIconSize = 80;
// Gives -345, so the icon spans -385 to -305 and the texts start at -285.
constexpr float kIconX = -kEntryWidth / 2 + 55;
// The texts start clear of the icon and end inside the entry.
constexpr float kTextLeft = kIconX + kIconSize / 2 + 20;
constexpr float kTextRight = kEntryWidth / 2 - 20;
constexpr Color kHintColor = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kQuitColor = Color(0.45f, 0.2f, 0.18f, 1);
constexpr Color kStatusColor = Color(0.85f, 0.87f, 0.9f, 1);

}  // namespace

// The name is empty and the icon a placeholder; whoever calls this fills them in through the
// AppData fields set at the end.
std::unique_ptr<GameObject> MoreGamesPanel::makeEntry() {
    auto entry = GameObject::create("MoreGamesEntry");
    entry->transform().size = {kEntryWidth, kEntryHeight};
    auto* band = entry->addComponent<Image>();
    band->sprite = SpriteRegistry::get("ui/rounded_panel");
    band->type = ImageType::Sliced;
    band->color = Color(1, 1, 1, 0.1f);
    // Tells the layout the same height as the transform has, from one constant, so the two cannot
    // drift apart.
    entry->addComponent<LayoutElement>()->preferredHeight = kEntryHeight;
    auto* button = entry->addComponent<Button>();
    auto* app = entry->addComponent<AppData>();
    Ptr<AppData> target = app;
    button->onClick.addListener([target] {
        if (AppData* a = target.get()) a->OnClick();
    });

    auto* icon = UiParts::child(*entry, "Icon", {kIconX, 0, 0}, {kIconSize, kIconSize})->addComponent<Image>();
    icon->sprite = SpriteRegistry::get(kTemplateIcon);
    icon->preserveAspect = true;
    // Taps on the icon pass through to the band behind it, which belongs to the button.
    icon->raycastTarget = false;
    // The text rectangle is placed by its centre: from -285 to 380 that is x 47.5 and width 665.
    constexpr float textX = (kTextLeft + kTextRight) / 2;
    constexpr float textWidth = kTextRight - kTextLeft;
    Text* name = UiParts::label(*entry, "Name", {textX, -14, 0}, {textWidth, 44}, "", 30, TextAlignment::MiddleLeft);
    name->bold = true;
    name->wrap = false;
    name->fitWidth = true;  // a long name shrinks instead of running out of its place
    UiParts::label(*entry, "StoreHint", {textX, 24, 0}, {textWidth, 30}, "Tap to open it in the store", 20,
                   TextAlignment::MiddleLeft, kHintColor);

    app->appIcon = icon;
    app->appName = name;
    app->storeButton = button;
    return entry;
}

std::unique_ptr<GameObject> MoreGamesPanel::build(int sortingOrder) {
    auto root = UiParts::overlay("TryMoreAppsPopUp", sortingOrder);
    auto* group = root->addComponent<CanvasGroup>();
    // Alpha alone would leave an invisible overlay catching taps meant for the menu, so input is
    // switched off as well.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* moreGames = root->addComponent<MoreGames>();
    Ptr<MoreGames> self = moreGames;

    GameObject& box = UiParts::box(*root, "MoreGamesBox", kBoxCentre, kBoxSize)->gameObject();
    UiParts::label(box, "MoreGamesTitle", {0, kTopRowY, 0}, {480, 60}, "More Games", 42)->bold = true;

    GameObject* content =
        UiParts::scrollColumn(box, "MoreGamesList", "Content", {0, kListY, 0}, kListSize, 0.25f, 10, {20, 20, 12, 12})
            .content;

    GameObject* spinner = UiParts::child(box, "MoreGamesSpinner", {0, kListY - 20, 0}, {120, 120});
    auto* wheel = spinner->addComponent<Image>();
    wheel->sprite = SpriteRegistry::get("icon/spinner");
    wheel->raycastTarget = false;
    UiParts::label(*spinner, "SpinnerLabel", {0, 85, 0}, {300, 40}, "Loading...", 26);

    // Shares the list's centre and lies over it, hence no raycasts: drags still reach the list.
    Text* status = UiParts::label(box, "MoreGamesStatus", {0, kListY, 0}, {kListSize.x - 40, 80}, "", 30,
                                  TextAlignment::MiddleCenter, kStatusColor);
    status->raycastTarget = false;
    Button* retry = UiParts::button(box, "MoreGamesRetryButton", {0, kRetryY, 0}, kRetrySize, "Retry", 28, [self] {
        if (MoreGames* m = self.get()) m->Retry();
    });

    Panel::closedBy(*root, UiParts::button(box, "MoreGamesCloseButton", {kTopButtonX, kTopRowY, 0}, kTopButton,
                                           "Close", 28, [self] {
                                               if (MoreGames* m = self.get()) m->close();
                                           }));
    UiParts::button(box, "MoreGamesExitButton", {-kTopButtonX, kTopRowY, 0}, kTopButton, "Quit Game", 25,
                    [self] {
                        if (MoreGames* m = self.get()) m->Exit();
                    },
                    kQuitColor);

    // Both start inactive while the spinner stays active, so the first thing seen inside the list
    // area is the loading state.
    status->gameObject().setActive(false);
    retry->gameObject().setActive(false);
    moreGames->statusText = status;
    moreGames->retryButton = &retry->gameObject();
    moreGames->content = content;
    // A function rather than a built object: each call yields a new, separate entry.
    moreGames->appTemplate = &MoreGamesPanel::makeEntry;
    moreGames->spinner = spinner;
    moreGames->popUp = group;
    return root;
}

}  // namespace vantor
