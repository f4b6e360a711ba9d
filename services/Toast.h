#pragma once

#include <string>

namespace vantor {

class GameObject;
class Transform;

// Short on-screen messages drawn by the game itself from the "Message"
// template: the template's first child is the message box holding the text.
// Each message is its own copy with its own timer, so several can be shown
// at once; the same message shown again at the same edge replaces the one
// already there.
class Toast {
public:
    enum POSITION : int { TOP = 0, BOTTOM = 1 };
    enum LENGTH : int { LONG = 0, MEDIUM = 1, SHORT = 2 };

    // Canvas the messages are placed on, and the box's distance from the edge.
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;
    static constexpr float kEdgeOffset = 100;
    static constexpr int kSortingOrder = 30000;  // above every panel of a scene
    // An active object of this name places the BOTTOM messages of its scene
    // (their box centred on it) away from buttons at the bottom edge.
    static constexpr const char* kPlaceName = "ToastPlace";

    static void ShowToast(const std::string& msg, POSITION position, LENGTH length);
    // The same, for a message said just before the scene changes (a lost
    // connection): it stays up on the next scene until its time is over.
    static void ShowToastOverSceneChange(const std::string& msg, POSITION position, LENGTH length);

    // Centres the message box on the middle of the top edge (TOP) or the
    // bottom edge (any other value), kEdgeOffset inside the canvas.
    static void SetPosition(Transform& rectTransform, POSITION position);
    // Removes the copy after the given real seconds, whatever the time scale.
    static void RemoveClone(GameObject* clone, float time);

    // Seconds on screen: 1 for SHORT, 2 for MEDIUM, 3 for LONG and any other value.
    static float secondsFor(LENGTH length);

    Toast() = delete;

private:
    static void show(const std::string& msg, POSITION position, LENGTH length, bool overSceneChange);
};

}  // namespace vantor
