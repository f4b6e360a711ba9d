#include "engine/InputField.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Text.h"

#include <cstddef>

namespace vantor {

namespace {

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t codePointCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuationByte(c)) ++n;
    return n;
}

// Keeps at most `limit` code points; a limit of 0 keeps everything.
void truncateToCodePoints(std::string& s, std::size_t limit) {
    if (limit == 0) return;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuationByte(static_cast<unsigned char>(s[i]))) continue;
        if (seen == limit) {
            s.resize(i);
            return;
        }
        ++seen;
    }
}

void popCodePoint(std::string& s) {
    while (!s.empty() && isContinuationByte(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

void InputField::awake() {
    Selectable::awake();
    refreshDisplay();
}

void InputField::setText(std::string text) { apply(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { apply(std::move(text), false); }

void InputField::apply(std::string text, bool notify) {
    truncateToCodePoints(text, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0);
    if (text == text_) {
        refreshDisplay();
        return;
    }
    text_ = std::move(text);
    refreshDisplay();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (focused_ || !acceptsInput()) return;
    if (InputField* other = EventSystem::focused(); other && other != this) other->deactivate();
    focused_ = true;
    EventSystem::setFocused(this);
}

void InputField::deactivate() { endEdit(true); }

void InputField::endEdit(bool notify) {
    if (!focused_) return;
    focused_ = false;
    if (EventSystem::focused() == this) EventSystem::setFocused(nullptr);
    if (notify) onEndEdit.invoke(text_);
}

void InputField::onPointerClick(Vector2) { activate(); }

// Hidden with its panel or unloaded with its scene: the focus goes quietly,
// so no end-of-edit handler runs against a scene that is going away.
void InputField::onDisable() { endEdit(false); }

void InputField::update() {
    if (!focused_) return;
    if (!isInteractable()) {
        deactivate();
        return;
    }
    const Input& in = Engine::current().input();
    std::string next = text_;
    const std::string& typed = in.typedText();
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    std::size_t count = codePointCount(next);
    for (std::size_t i = 0; i < typed.size();) {
        // One character: a lead byte and its continuation bytes.
        std::size_t end = i + 1;
        while (end < typed.size() && isContinuationByte(static_cast<unsigned char>(typed[end]))) ++end;
        const bool control = isControlByte(static_cast<unsigned char>(typed[i]));
        if (!control && (limit == 0 || count < limit)) {
            next.append(typed, i, end - i);
            ++count;
        }
        i = end;
    }
    if (in.getKeyDown(Key::Backspace)) popCodePoint(next);
    apply(std::move(next), true);
    if (in.getKeyDown(Key::Enter)) deactivate();
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Text* p = placeholder.get()) p->setVisible(text_.empty());
}

}  // namespace vantor
