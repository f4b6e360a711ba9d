#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Rect.h"
#include "engine/Sprite.h"
#include "engine/TextAlignment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Engine;
class GameObject;

// One picture or text to draw, read off the scene: everything the renderer
// needs, so drawing never touches the scene and two lists can be compared.
struct DrawItem {
    // Caret: the edit mark of an input field, placed in its text by the
    // renderer (which alone can measure text).
    enum class Kind { Image, Text, Caret };

    Kind kind = Kind::Image;
    Rect rect;         // canvas rectangle before rotation
    float angle = 0;   // degrees, clockwise on the canvas (y grows downwards)
    Color color;       // final colour: tint, control state and canvas-group alpha
    std::optional<Rect> clip;  // masks above the object

    // Images.
    SpritePtr sprite;  // may be null or without pixels: a flat rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    // Texts.
    std::string text;
    std::string font;
    int fontSize = 0;
    bool bold = false;
    bool wrap = true;
    bool fitWidth = false;
    TextAlignment alignment = TextAlignment::UpperLeft;

    // Carets: before which character of text, and whether all of it is marked.
    std::size_t caret = 0;
    bool markAll = false;
};

// What the loaded scene shows, in draw order: roots by sorting order, each
// tree depth first with children after their parent; inactive objects,
// disabled components, empty texts and fully transparent graphics are left
// out. The signature changes whenever anything drawn would change, so the
// frame loop redraws only then.
class DrawList {
public:
    void build(const Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    std::uint64_t signature() const { return signature_; }
    // The pictures it shows that have no pixels (yet, or any more).
    std::vector<SpritePtr> missingPictures() const;

private:
    void collect(const GameObject& object, bool masked);

    std::vector<DrawItem> items_;
    std::uint64_t signature_ = 0;
};

}  // namespace vantor
