/*
 * Static factories that assemble styled interface objects from engine components. Most go through
 * child, which creates an object, hands it to its parent and sets its rectangle; box and label add
 * a component to that, button combines the two, and dialog stacks overlay, box, label and buttons.
 * Functions that return a unique_ptr make a root the caller owns, while the raw pointers refer to
 * parts that belong to the parent's tree. No state is kept here between calls.
 */
#include "scenes/UiParts.h"

#include "match/LevelChooser.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "profile/PlayerName.h"
#include "scenes/ContentHeightFitter.h"

#include <utility>

namespace vantor {

std::unique_ptr<GameObject> UiParts::canvas() {
    auto canvas = GameObject::create("Canvas");
    // Half the canvas size, (640, 360), because the rectangle extends equally to both sides of its
    // position.
    canvas->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    canvas->transform().size = {kCanvasWidth, kCanvasHeight};
    return canvas;
}

Image* UiParts::background(GameObject& canvas) {
    GameObject* background = child(canvas, "Background", {}, {kCanvasWidth, kCanvasHeight});
    background->setTag("Background");
    auto* image = background->addComponent<Image>();
    image->sprite = SpriteRegistry::get("background/0");  // the loader puts the chosen one in
    // The picture covers the whole canvas, so it must not count as a click target.
    image->raycastTarget = false;
    return image;
}

// The parent takes ownership through addChild; the returned pointer is only borrowed and must not
// be deleted. Names are not checked for duplicates.
GameObject* UiParts::child(GameObject& parent, const std::string& name, Vector3 position, Vector2 size) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    return o;
}

// The outer object is the visible window with the ScrollRect; the inner one holds the rows and is
// what moves. Rows must be added to the returned content, not to the list, or the layout group
// will not stack them.
UiParts::ScrollColumn UiParts::scrollColumn(GameObject& parent, const std::string& name,
                                             const std::string& contentName, Vector3 position, Vector2 size,
                                             float backAlpha, float spacing, RectOffset padding) {
    GameObject* list = child(parent, name, position, size);
    list->addComponent<Image>()->color = Color(0, 0, 0, backAlpha);
    ScrollColumn made;
    made.scroll = list->addComponent<ScrollRect>();
    made.scroll->horizontal = false;
    made.content = child(*list, contentName, {}, size);
    auto* column = made.content->addComponent<VerticalLayoutGroup>();
    column->spacing = spacing;
    column->padding = padding;
    column->childAlignment = TextAlignment::UpperCenter;
    made.fitter = made.content->addComponent<ContentHeightFitter>();
    // Keeps a short column as tall as its window: in a list 400 high, rows adding up to 150 still
    // give a content height of 400.
    made.fitter->minHeight = size.y;
    made.scroll->content = made.content;
    return made;
}

Text* UiParts::label(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, std::string text,
                     int fontSize, TextAlignment alignment, Color color) {
    auto* t = child(parent, name, position, size)->addComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

Image* UiParts::box(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, Color color) {
    auto* image = child(parent, name, position, size)->addComponent<Image>();
    image->sprite = SpriteRegistry::get("ui/rounded_panel");
    // Sliced drawing stretches the middle of the sprite and keeps its corners unscaled, so one
    // picture serves boxes of different sizes.
    image->type = ImageType::Sliced;
    image->color = color;
    return image;
}

// The Image and the Button sit on the same object, with the caption as a child of equal size.
// levelChooser depends on this when it reads the Image back from the button's object.
Button* UiParts::button(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, std::string text,
                        int fontSize, std::function<void()> onClick, Color color) {
    Image* face = box(parent, name, position, size, color);
    GameObject& o = face->gameObject();
    Text* caption = label(o, "Label", {}, size, std::move(text), fontSize);
    caption->bold = true;
    auto* b = o.addComponent<Button>();
    b->onClick.addListener(std::move(onClick));
    return b;
}

// The row is as wide as three buttons and two gaps. With buttons 150 wide and a gap of 10 that is
// 470, and the centres fall at x -160, 0 and 160.
LevelChooser* UiParts::levelChooser(GameObject& parent, Vector3 position, Vector2 buttonSize, float gap) {
    GameObject* row = child(parent, "LevelChooser", position, {3 * buttonSize.x + 2 * gap, buttonSize.y});
    auto* chooser = row->addComponent<LevelChooser>();
    Ptr<LevelChooser> target = chooser;
    // The order fixes both the place from left to right and the index in chooser->faces, so Easy
    // is face 0 and Hard is face 2.
    const ComputerLevel::Value levels[] = {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Hard};
    for (int i = 0; i < 3; ++i) {
        const ComputerLevel::Value level = levels[i];
        const std::string name = ComputerLevel::name(level);
        Button* b = button(*row, "Level" + name, {(i - 1) * (buttonSize.x + gap), 0, 0}, buttonSize, name, 24,
                           [target, level] { if (target) target->OnClickLevel(level); });
        chooser->faces[static_cast<std::size_t>(i)] = b->gameObject().getComponent<Image>();
    }
    return chooser;
}

// The root carries the shade itself, so whatever is added as its child lies on top of the dimming.
std::unique_ptr<GameObject> UiParts::overlay(const std::string& name, int sortingOrder, float dim) {
    auto root = GameObject::create(name);
    root->setSortingOrder(sortingOrder);
    root->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    root->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* shade = root->addComponent<Image>();
    shade->color = Color(0, 0, 0, dim);
    shade->raycastTarget = true;
    return root;
}

InputField* UiParts::nameField(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                               const std::string& hint, int fontSize) {
    GameObject* object = child(parent, name, position, size);
    auto* face = object->addComponent<Image>();
    face->sprite = SpriteRegistry::get("ui/rounded_panel");
    face->type = ImageType::Sliced;
    face->color = Color(1, 1, 1, 0.95f);
    auto* input = object->addComponent<InputField>();
    input->characterLimit = PlayerName::kMaxLength;
    // The text area is 30 narrower than the field and moved 10 to the right. In a field 300 wide
    // it spans x -125 to 145, leaving 25 free on the left and 5 on the right.
    const Vector2 inner{size.x - 30, size.y - 6};
    Text* typed = label(*object, "Text", {10, 0, 0}, inner, "", fontSize, TextAlignment::MiddleLeft,
                        Color::rgb(30, 30, 30));
    typed->wrap = false;
    typed->fitWidth = true;
    // Shares the typed text's position and size, so the hint stands exactly where the first
    // letters will appear.
    Text* placeholder = label(*object, "Placeholder", {10, 0, 0}, inner, hint, fontSize, TextAlignment::MiddleLeft,
                              Color::rgb(120, 120, 120));
    placeholder->wrap = false;
    input->textComponent = typed;
    input->placeholder = placeholder;
    return input;
}

// Clicking Yes only runs onYes, so any closing of the dialog on that answer is up to the callback.
// The caller owns the returned root and has to place it in a scene.
std::unique_ptr<GameObject> UiParts::dialog(const std::string& name, int sortingOrder, const std::string& question,
                                            const std::string& yesName, std::function<void()> onYes,
                                            const std::string& noName, std::function<void()> onNo) {
    auto root = overlay(name, sortingOrder);
    GameObject& panel = box(*root, "DialogBox", {}, {560, 280})->gameObject();
    label(panel, "Question", {0, -55, 0}, {500, 110}, question, 36)->bold = true;
    button(panel, yesName, {-120, 75, 0}, {200, 70}, "Yes", 32, std::move(onYes), Color(0.62f, 0.2f, 0.18f, 1));
    Button* no = button(panel, noName, {120, 75, 0}, {200, 70}, "No", 32, std::move(onNo));
    // The panel is tied to No, so that dismissing the dialog is never taken for agreement.
    Panel::closedBy(*root, no);
    return root;
}

}  // namespace vantor
