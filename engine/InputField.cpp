/*
 * Keeps an editable line of UTF-8 text and its caret in step with the keyboard, the global focus
 * and the two display texts. Each frame a focused field copies its text, lets editKeys change the
 * copy, the caret and the selection, then hands the copy to apply, which setText also uses. Caret
 * positions count characters and are turned into byte offsets only where the string is cut. Edits
 * finish through endEdit, which releases the focus.
 */
#include "engine/InputField.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Text.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cstddef>

namespace vantor {

namespace {

// Keeps at most `limit` characters; a limit of 0 keeps everything.
void truncateToCodePoints(std::string& s, std::size_t limit) {
    if (limit > 0) s.resize(Utf8::offsetOf(s, limit));
}

void eraseCodePoint(std::string& s, std::size_t index) {
    const std::size_t from = Utf8::offsetOf(s, index);
    // With the caret after the last character there is nothing to remove, so Delete leaves the
    // text alone.
    if (from >= s.size()) return;
    s.erase(from, Utf8::at(s, from).length);
}

}  // namespace

void InputField::awake() {
    Selectable::awake();
    refreshDisplay();
}

void InputField::setText(std::string text) { apply(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { apply(std::move(text), false); }

void InputField::apply(std::string text, bool notify) {
    truncateToCodePoints(text, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0);
    // Unchanged text raises no event, so a handler that sets the same text again does not loop.
    if (text == text_) {
        refreshDisplay();
        return;
    }
    text_ = std::move(text);
    caret_ = std::min(caret_, Utf8::count(text_));
    refreshDisplay();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (focused_ || !acceptsInput()) return;
    if (InputField* other = EventSystem::focused(); other && other != this) other->deactivate();
    focused_ = true;
    caret_ = Utf8::count(text_);
    allSelected_ = false;
    EventSystem::setFocused(this);
}

void InputField::deactivate() { endEdit(true); }

void InputField::endEdit(bool notify) {
    if (!focused_) return;
    // Cleared before the handlers run, so one that calls deactivate() returns at once and
    // onEndEdit is not raised twice.
    focused_ = false;
    allSelected_ = false;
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
    editKeys(next);
    // Remembered because apply can run handlers that set the text and move caret_; afterwards it
    // is clamped to whatever text resulted.
    const std::size_t caret = caret_;
    apply(std::move(next), true);
    caret_ = std::min(caret, Utf8::count(text_));
    // Checked after apply, so onSubmit sees characters typed in the same frame.
    if (in.getKeyDown(Key::Enter)) {
        onSubmit.invoke(text_);
        deactivate();
    }
}

void InputField::editKeys(std::string& next) {
    const Input& in = Engine::current().input();
    if (in.getKeyDown(Key::A, kModCtrl)) allSelected_ = !next.empty();
    // Returns true when it removed the selection, which uses up a Backspace or Delete so that no
    // further character goes.
    auto dropSelection = [&] {
        if (!allSelected_) return false;
        next.clear();
        caret_ = 0;
        allSelected_ = false;
        return true;
    };

    const std::string& typed = in.typedText();
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    // Controls, invisible format characters and broken bytes never go in.
    const std::string inserted = Utf8::clean(typed);
    if (!inserted.empty()) {
        dropSelection();
        std::size_t count = Utf8::count(next);
        std::size_t at = Utf8::offsetOf(next, caret_);
        // Stops at the limit instead of letting apply cut the tail: with limit 5, "abcd", caret 2
        // and "xyz" typed, only x enters, giving "abxcd" with the caret at 3.
        for (std::size_t i = 0; i < inserted.size() && (limit == 0 || count < limit);) {
            const std::size_t bytes = Utf8::at(inserted, i).length;
            next.insert(at, inserted, i, bytes);
            at += bytes;
            ++caret_;
            ++count;
            i += bytes;
        }
    }
    if (in.getKeyDown(Key::Backspace) && !dropSelection() && caret_ > 0) {
        --caret_;
        eraseCodePoint(next, caret_);
    }
    if (in.getKeyDown(Key::Delete) && !dropSelection()) eraseCodePoint(next, caret_);

    const std::size_t length = Utf8::count(next);
    // Saved because the first move clears allSelected_, while Left and Right must still jump to
    // the ends of a selection.
    const bool wasSelected = allSelected_;
    auto move = [&](Key key, std::size_t to) {
        if (!in.getKeyDown(key)) return;
        allSelected_ = false;
        caret_ = to;
    };
    move(Key::Home, 0);
    move(Key::End, length);
    move(Key::Left, wasSelected ? 0 : (caret_ > 0 ? caret_ - 1 : 0));
    move(Key::Right, wasSelected ? length : std::min(caret_ + 1, length));
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Text* p = placeholder.get()) p->setVisible(text_.empty());
}

}  // namespace vantor
