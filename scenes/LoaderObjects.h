#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The scene loader every scene carries: the root "SceneController" (tagged
// "SceneController", drawn above every panel) with its SceneController, the
// table backgrounds, and the hidden full-screen "LoadingScreen" that swallows
// clicks while it is shown, with the text "LoadingText". Only the first
// loader of a run stays; the others remove themselves.
class LoaderObjects {
public:
    static std::unique_ptr<GameObject> makeLoader();

    LoaderObjects() = delete;
};

inline std::unique_ptr<GameObject> makeLoader() { return LoaderObjects::makeLoader(); }

}  // namespace vantor
