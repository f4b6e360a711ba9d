#pragma once

// Small builders for user-interface tests: full-canvas roots and children
// placed by their canvas rectangle.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rect.h"

#include <memory>
#include <string>

namespace vantor::uitest {

inline GameObject* addCanvas(Engine& engine, std::string name = "Canvas", int sortingOrder = 0) {
    auto root = GameObject::create(std::move(name));
    root->transform().localPosition = {640, 360, 0};
    root->transform().size = {1280, 720};
    root->setSortingOrder(sortingOrder);
    return engine.addRoot(std::move(root));
}

// A child of `parent` covering the canvas rectangle r.
inline GameObject* addRect(GameObject& parent, std::string name, Rect r) {
    GameObject* o = parent.addChild(GameObject::create(std::move(name)));
    o->transform().size = {r.width, r.height};
    const Vector2 c = r.center();
    o->transform().setPosition({c.x, c.y, 0});
    return o;
}

}  // namespace vantor::uitest
