/*
 * Builds the pop-up as a detached object tree and hands its ownership to the caller, who adds it
 * to a scene. The root carries MoreGames, which is given pointers to the parts it works on: the
 * list's content, the spinner and the CanvasGroup. No rows are made here; MoreGames receives
 * makeEntry as a function, and a call to it returns one fresh row whose AppData holds its own
 * icon, name and button.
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

constexpr Vector2 kBoxSize{920, 580};
constexpr Vector2 kListSize{860, 380};
// Leaves (860 - 800) / 2 = 30 units free on either side of an entry inside the list.
constexpr float kEntryWidth = 800;
constexpr float kEntryHeight = 100;
constexpr Color kHintColor = Color(1.0f, 0.84f, 0.35f, 1);
constexpr Color kQuitColor = Color(0.45f, 0.2f, 0.18f, 1);

}  // namespace

std::unique_ptr<GameObject> MoreGamesPanel::makeEntry() {
    auto entry = GameObject::create("MoreGamesEntry");
    entry->transform().size = {kEntryWidth, kEntryHeight};
    auto* band = entry->addComponent<Image>();
    band->sprite = SpriteRegistry::get("ui/rounded_panel");
    band->type = ImageType::Sliced;
    band->color = Color(1, 1, 1, 0.1f);
    entry->addComponent<LayoutElement>()->preferredHeight = kEntryHeight;
    auto* button = entry->addComponent<Button>();
    auto* app = entry->addComponent<AppData>();
    // The listener keeps a handle rather than the raw pointer, so a tap does nothing once the
    // handle is empty.
    Ptr<AppData> target = app;
    button->onClick.addListener([target] {
        if (AppData* a = target.get()) a->OnClick();
    });

    auto* icon = UiParts::child(*entry, "Icon", {-kEntryWidth / 2 + 55, 0, 0}, {80, 80})->addComponent<Image>();
    icon->sprite = SpriteRegistry::get(kTemplateIcon);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    Text* name = UiParts::label(*entry, "Name", {-40, -14, 0}, {560, 44}, "", 30, TextAlignment::MiddleLeft);
    name->bold = true;
    // The name takes y -36 to 8 and the hint starts at 9, so a second line would land on the hint.
    name->wrap = false;
    UiParts::label(*entry, "StoreHint", {-40, 24, 0}, {560, 30}, "Tap to open it in the store", 20,
                   TextAlignment::MiddleLeft, kHintColor);

    app->appIcon = icon;
    app->appName = name;
    app->storeButton = button;
    return entry;
}

std::unique_ptr<GameObject> MoreGamesPanel::build(int sortingOrder) {
    auto root = UiParts::overlay("TryMoreAppsPopUp", sortingOrder);
    auto* group = root->addComponent<CanvasGroup>();
    // All three go together: with alpha 0 alone the invisible overlay would still catch the taps
    // meant for the menu.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* moreGames = root->addComponent<MoreGames>();
    Ptr<MoreGames> self = moreGames;

    GameObject& box = UiParts::box(*root, "MoreGamesBox", {}, kBoxSize)->gameObject();
    UiParts::label(box, "MoreGamesTitle", {0, -245, 0}, {600, 60}, "More Games", 42)->bold = true;

    // With its centre at -10 the list spans y -200 to 180, between the title, which ends at -215,
    // and the buttons, which start at 209.
    GameObject* content =
        UiParts::scrollColumn(box, "MoreGamesList", "Content", {0, -10, 0}, kListSize, 0.25f, 10, {20, 20, 12, 12})
            .content;

    GameObject* spinner = UiParts::child(box, "MoreGamesSpinner", {0, -10, 0}, {120, 120});
    auto* wheel = spinner->addComponent<Image>();
    wheel->sprite = SpriteRegistry::get("icon/spinner");
    wheel->raycastTarget = false;
    UiParts::label(*spinner, "SpinnerLabel", {0, 85, 0}, {300, 40}, "Loading...", 26);

    Panel::closedBy(*root, UiParts::button(box, "MoreGamesCloseButton", {-130, 240, 0}, {220, 62}, "Close", 30, [self] {
        if (MoreGames* m = self.get()) m->close();
    }));
    UiParts::button(box, "MoreGamesExitButton", {130, 240, 0}, {220, 62}, "Quit Game", 30,
                    [self] {
                        if (MoreGames* m = self.get()) m->Exit();
                    },
                    kQuitColor);

    moreGames->content = content;
    moreGames->appTemplate = &MoreGamesPanel::makeEntry;
    moreGames->spinner = spinner;
    moreGames->popUp = group;
    return root;
}

}  // namespace vantor
