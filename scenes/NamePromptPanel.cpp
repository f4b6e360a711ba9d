/*
 * Builds the pop-up that asks a new player for a name and wires it to the NamePrompt component on
 * its root. OK and submitting the field both end in Confirm(), while the Skip button calls Skip().
 * The caller receives the finished tree and owns it.
 */
#include "scenes/NamePromptPanel.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Panel.h"
#include "engine/Text.h"
#include "scenes/UiParts.h"
#include "shell/NamePrompt.h"

namespace vantor {

namespace {
constexpr Color kGold = Color::rgb(255, 220, 120);
constexpr Color kQuiet = Color(1, 1, 1, 0.75f);
constexpr Color kSkipColor = Color(0.16f, 0.3f, 0.52f, 1);
}  // namespace

std::unique_ptr<GameObject> NamePromptPanel::build(int sortingOrder) {
    auto root = UiParts::overlay("NamePrompt", sortingOrder);
    auto* prompt = root->addComponent<NamePrompt>();
    // The callbacks outlive build(), so they capture this handle and test it before use.
    Ptr<NamePrompt> self = prompt;

    GameObject& box = UiParts::box(*root, "NamePromptBox", {}, {640, 380})->gameObject();
    Text* title = UiParts::label(box, "NamePromptTitle", {0, -135, 0}, {580, 56}, "Welcome to Vantor!", 40);
    title->bold = true;
    title->color = kGold;
    UiParts::label(box, "NamePromptText", {0, -78, 0}, {580, 40}, "What should the score card call you?", 26);
    InputField* field = UiParts::nameField(box, "FirstNameInput", {0, -12, 0}, {460, 60}, "Enter Your Name", 32);
    field->onSubmit.addListener([self](const std::string&) {
        if (self) self->Confirm();
    });
    UiParts::label(box, "NamePromptHint", {0, 42, 0}, {580, 30}, "You can change it later in your profile.", 20,
                   TextAlignment::MiddleCenter, kQuiet);
    // The button is kept in a variable because Panel::closedBy needs it below.
    Button* skip = UiParts::button(box, "NameSkipButton", {-125, 120, 0}, {210, 66}, "Skip", 30, [self] {
        if (self) self->Skip();
    }, kSkipColor);
    UiParts::button(box, "NameOkButton", {125, 120, 0}, {210, 66}, "OK", 30, [self] {
        if (self) self->Confirm();
    });
    // The back key skips.
    Panel::closedBy(*root, skip);

    // The panel is the very object that carries the NamePrompt. Returning root passes on ownership
    // without moving the object, so this pointer stays valid.
    prompt->panel = root.get();
    prompt->field = field;
    return root;
}

}  // namespace vantor
