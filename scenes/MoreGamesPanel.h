#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The more-games pop-up as one root for the menu: a full-screen overlay with
// a CanvasGroup (it comes closed: transparent, click-through) and MoreGames,
// a box with the title, the scrolling list, the spinner, what the list says
// when it has nothing to show and three buttons. None of its buttons lies
// over a button of the menu.
//
// Placing it in the menu:
//   auto moreGames = MoreGamesPanel::build(kMoreGamesOrder);
//   menu->TryMoreAppsPopUp = moreGames->getComponent<CanvasGroup>();
//   scene.add(std::move(moreGames));
// MenuBehavior::showTryMoreAppPopUp then opens and closes it.
//
// Object names, for tests and tools:
//   "TryMoreAppsPopUp"      the root: CanvasGroup, MoreGames
//   "MoreGamesBox"          the box, with "MoreGamesTitle"
//   "MoreGamesList"         the scroll view; its "Content" holds the entries
//   "MoreGamesSpinner"      shown while the feed is requested
//   "MoreGamesStatus"       why there is no list (MoreGames::showStatus)
//   "MoreGamesRetryButton"  MoreGames::Retry(), shown with the status
//   "MoreGamesCloseButton"  MoreGames::close()
//   "MoreGamesExitButton"   MoreGames::Exit(), asks whether to leave
//   entries "MoreGamesEntry" (AppData and its Button), each with "Icon",
//   "Name" and "StoreHint"
class MoreGamesPanel {
public:
    static constexpr const char* kTemplateIcon = "icon/app";

    static std::unique_ptr<GameObject> build(int sortingOrder);
    // One entry, unfilled: the list's template.
    static std::unique_ptr<GameObject> makeEntry();

    MoreGamesPanel() = delete;
};

}  // namespace vantor
