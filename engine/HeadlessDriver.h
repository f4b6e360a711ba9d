#pragma once

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Vector2.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantor {

class Selectable;

// Plays the game without a window: owns an Engine, steps it with a fixed dt
// and clicks, types and presses keys the way a person would, through the same
// pointer path as the mouse. Scene tests are written against it:
//
//   HeadlessDriver d;
//   SceneCatalog::registerAll(d.engine());
//   d.loadScene("Menu");
//   ASSERT_TRUE(d.click("PlayButton"));
//   d.runSeconds(1);
//
// Clicks and text are delivered between frames, as the front end delivers
// events before a frame; nothing steps unless a method says it does.
class HeadlessDriver {
public:
    explicit HeadlessDriver(EngineOptions options = {}, float dt = 1.0f / 60);

    Engine& engine() { return engine_; }
    float dt() const { return dt_; }

    void registerScene(std::string name, SceneBuilder builder);
    // Requests the scene and steps until it is loaded, then one frame more so
    // its objects have started and updated once. False (with the engine's
    // error line) when no such scene is registered.
    bool loadScene(const std::string& name);

    void step(int frames = 1);
    // Steps frames of dt until that much unscaled time has passed.
    void runSeconds(double seconds);
    // Steps until pred holds (checked before each frame); false if it still
    // does not after maxSeconds of unscaled time.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds);

    // Active objects, as Engine::find.
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findComponent(std::string_view name) const {
        GameObject* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Clicks the centre of the named object's rectangle. True only when the
    // click reached that object's control (its own, or the one it belongs to,
    // such as a button's label). A click that would be refused (no such
    // object, inactive, hidden, not a control, not interactable, or covered by
    // another object) does nothing, is logged as a warning, and returns false.
    bool click(std::string_view name);
    // Why click(name) would be refused, or "" when it would go through.
    std::string clickRefusal(std::string_view name);
    bool clickable(std::string_view name) { return clickRefusal(name).empty(); }
    // A pointer click at a canvas point, wherever it lands.
    bool clickAt(Vector2 point);

    // The Text on the named object, else its InputField's text, else "".
    std::string text(std::string_view name) const;

    // Report a key press or typed text and step one frame so components see it.
    void pressKey(Key key, unsigned mods = kModNone);
    void type(const std::string& text);

private:
    std::string refusal(std::string_view name, Vector2& point);

    Engine engine_;
    float dt_;
};

}  // namespace vantor
