#pragma once

#include "engine/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace vantor {

// What a scene builder fills: the scene's root objects, in draw order. The
// engine wakes them all up after the builder has returned, so the builder can
// wire references between objects first.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    GameObject* add(std::unique_ptr<GameObject> root) {
        roots_.push_back(std::move(root));
        return roots_.back().get();
    }
    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace vantor
