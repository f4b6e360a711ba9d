#pragma once

#include "engine/GameObject.h"

#include <functional>
#include <memory>

namespace vantor {

// The fortune wheel for the menu: a root that carries the FortuneWheelManager
// and stays active, and under it the wheel panel, which comes hidden.
//
// Placing it:
//   auto wheel = FortuneWheelPanel::build([] { /* AdManager::instance->ShowAd(1) */ });
//   chips->Spinner = FortuneWheelPanel::spinnerCanvas(*wheel);  // the panel, not the root
//   scene.add(std::move(wheel));
// A menu button of its own opens it with FortuneWheelManager::ShowWheel(true).
// watchVideoForSpin, when given, is the offer's button: a rewarded video
// whose reward calls FortuneWheelManager::instance->AvailSpin(). Without it
// the panel has no video offer.
//
// Object names, for tests and tools:
//   "FortuneWheel"       the root (FortuneWheelManager), drawn at kSortingOrder
//   "SpinnerCanvas"      the panel: a full-screen shade over the menu
//   "WheelBox"           the box holding the rest:
//   "WheelTitle"         "Lucky Wheel"
//   "Circle"             the turning wheel picture "wheel/wheel"
//   "Pointer"            "wheel/pointer", above the wheel's top
//   "SpinButton"         TurnWheel(); interactable while a spin is available
//   "WonCaption", "RewardedCoinText" ("0", then the coins counted up),
//                        "CoinsCaption"
//   "WheelHint"          a line on the daily spin
//   "SpinVideoButton"    only with watchVideoForSpin; shown while the day's
//                        spin is used
//   "WheelCloseButton"   ShowWheel(false)
class FortuneWheelPanel {
public:
    static constexpr int kSortingOrder = 400;  // over the menu and its add-chips panel

    static std::unique_ptr<GameObject> build(std::function<void()> watchVideoForSpin = {});
    // The panel under a root made by build(): what ChipsManager::Spinner shows.
    static GameObject* spinnerCanvas(GameObject& root);

    FortuneWheelPanel() = delete;
};

}  // namespace vantor
