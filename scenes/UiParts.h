#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/RectOffset.h"
#include "engine/TextAlignment.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace vantor {

class Button;
class ContentHeightFitter;
class Image;
class InputField;
class LevelChooser;
class ScrollRect;
class Text;

// The pieces the menu-like screens are made of, in one look: labels,
// rounded buttons with a label, boxes, and the dimmed full-screen blocker
// behind a dialog. Positions are local to the parent, in canvas pixels.
class UiParts {
public:
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;

    static constexpr Color kButtonColor = Color(0.7f, 0.44f, 0.11f, 1);
    static constexpr Color kBoxColor = Color(0.09f, 0.11f, 0.14f, 1);

    // A scene's root canvas: the whole 1280 x 720 screen.
    static std::unique_ptr<GameObject> canvas();
    // The full-screen table picture under everything, tagged "Background"
    // so the loader can put the chosen one in.
    static Image* background(GameObject& canvas);

    static GameObject* child(GameObject& parent, const std::string& name, Vector3 position, Vector2 size);

    static Text* label(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                       std::string text, int fontSize, TextAlignment alignment = TextAlignment::MiddleCenter,
                       Color color = Color::white());

    // A rounded button with a centred white label (its child "Label").
    static Button* button(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                          std::string text, int fontSize, std::function<void()> onClick,
                          Color color = kButtonColor);

    // A one-line name field: a light rounded face with dark text ("Text")
    // and a grey hint ("Placeholder"), at most PlayerName::kMaxLength
    // characters.
    static InputField* nameField(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                                 const std::string& hint, int fontSize);

    // A rounded box that takes the clicks landing on it.
    static Image* box(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                      Color color = kBoxColor);

    // "LevelEasy", "LevelNormal" and "LevelHard" side by side around
    // position, choosing and storing the computer's level.
    static LevelChooser* levelChooser(GameObject& parent, Vector3 position, Vector2 buttonSize, float gap);

    // A list that scrolls up and down: a dimmed back (`name`) with a column
    // of rows (`contentName`) that grows with them, never shorter than the
    // list itself.
    struct ScrollColumn {
        ScrollRect* scroll = nullptr;
        GameObject* content = nullptr;
        ContentHeightFitter* fitter = nullptr;
    };
    static ScrollColumn scrollColumn(GameObject& parent, const std::string& name, const std::string& contentName,
                                     Vector3 position, Vector2 size, float backAlpha, float spacing,
                                     RectOffset padding);

    // A root covering the canvas, its rectangle centred, that dims what lies
    // under it and swallows the clicks meant for it.
    static std::unique_ptr<GameObject> overlay(const std::string& name, int sortingOrder, float dim = 0.55f);

    // A yes/no dialog box on an overlay: the question and two buttons.
    static std::unique_ptr<GameObject> dialog(const std::string& name, int sortingOrder, const std::string& question,
                                              const std::string& yesName, std::function<void()> onYes,
                                              const std::string& noName, std::function<void()> onNo);

    UiParts() = delete;
};

}  // namespace vantor
