#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

#include <cstddef>
#include <string>

namespace vantor {

class Text;

// A one-line text entry. A click (or Return on it) focuses it, with the caret
// after the last character; while focused, the text typed each frame (a
// paste included) goes in at the caret, without controls, invisible format
// characters (direction overrides among them) and broken bytes.
// Backspace and Delete remove the character before and after the caret, Left
// and Right move it one character, Home and End to either end; Ctrl+A
// selects the whole text, which the next character typed, Backspace or
// Delete replaces (an arrow, Home or End just ends the selection). Enter
// ends the edit. An edit also ends when the field is
// deactivated, made non-interactable, or the pointer goes down anywhere else;
// ending it raises onEndEdit with the text. Disabling the field (hiding it,
// unloading its scene) drops the focus without onEndEdit. characterLimit counts characters (UTF-8
// code points), not bytes; 0 means no limit. The text is kept exactly as
// typed and never interpreted.
class InputField : public Selectable {
public:
    Ptr<Text> textComponent;  // shows the text
    Ptr<Text> placeholder;    // shown while the text is empty
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // Enter pressed in the field: the edit is confirmed (raised before
    // onEndEdit). A focus lost any other way confirms nothing.
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; raises onValueChanged when the text changes.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    // Focus: only one field is focused at a time.
    void activate();
    void deactivate();
    bool isFocused() const { return focused_; }
    // The caret, in characters from the start (the front end draws it).
    std::size_t caret() const { return caret_; }
    bool allSelected() const { return allSelected_; }

    void onPointerClick(Vector2 canvasPoint) override;
    bool isSelected() const override { return focused_; }

protected:
    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void apply(std::string text, bool notify);
    void endEdit(bool notify);
    void refreshDisplay();

    void editKeys(std::string& text);

    std::string text_;
    bool focused_ = false;
    std::size_t caret_ = 0;
    bool allSelected_ = false;
};

}  // namespace vantor
