/*
 * While focused, a field turns each frame's keys and typed text into an edited copy of its text.
 * That copy takes the same path as text set from code: cut to the limit, compared with the old
 * text, stored, displayed and announced. The caret counts code points while strings are indexed by
 * byte, so the helpers at the top convert between the two. Focus is recorded both in the field and
 * in EventSystem, and starting or ending an edit keeps the two in step.
 */
#include "engine/InputField.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Text.h"

#include <algorithm>
#include <cstddef>

namespace vantor {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; the mask keeps those top
// two bits. Counting all other bytes therefore counts code points.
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
        // The cut falls on the first byte of the first character too many, so no character is
        // split: with a limit of 2, "aéb" (4 bytes) is cut at byte 3 and leaves "aé".
        if (seen == limit) {
            s.resize(i);
            return;
        }
        ++seen;
    }
}

// The byte offset of code point `index` (the end for an index past it).
std::size_t byteOffset(const std::string& s, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuationByte(static_cast<unsigned char>(s[i]))) continue;
        if (seen == index) return i;
        ++seen;
    }
    return s.size();
}

void eraseCodePoint(std::string& s, std::size_t index) {
    const std::size_t from = byteOffset(s, index);
    if (from >= s.size()) return;
    // The next character's offset less this one's gives the bytes to erase; for the last character
    // that offset is the string's size.
    s.erase(from, byteOffset(s, index + 1) - from);
}

// Bytes of multi-byte characters are 0x80 or above, so they are never taken for control bytes.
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
    // A focused field comes through here every frame, edited or not, so equal text must not raise
    // onValueChanged.
    if (text == text_) {
        refreshDisplay();
        return;
    }
    text_ = std::move(text);
    caret_ = std::min(caret_, codePointCount(text_));
    refreshDisplay();
    // Raised last, so a handler that reads the field finds the new text, caret and display.
    if (notify) onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (focused_ || !acceptsInput()) return;
    // The other field finishes first, so its onEndEdit handlers run before this field takes the
    // focus.
    if (InputField* other = EventSystem::focused(); other && other != this) other->deactivate();
    focused_ = true;
    caret_ = codePointCount(text_);
    allSelected_ = false;
    EventSystem::setFocused(this);
}

void InputField::deactivate() { endEdit(true); }

// The focus is dropped before onEndEdit is raised, so a handler that calls deactivate() returns at
// the first check instead of raising the event again.
void InputField::endEdit(bool notify) {
    if (!focused_) return;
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
    // An onValueChanged handler may itself set another text, so the caret is saved here and then
    // fitted to whatever text_ holds afterwards.
    const std::size_t caret = caret_;
    apply(std::move(next), true);
    caret_ = std::min(caret, codePointCount(text_));
    // Checked after the edit is applied, so onSubmit includes characters typed in the same frame
    // as Enter.
    if (in.getKeyDown(Key::Enter)) {
        onSubmit.invoke(text_);
        deactivate();
    }
}

void InputField::editKeys(std::string& next) {
    const Input& in = Engine::current().input();
    if (in.getKeyDown(Key::A, kModCtrl)) allSelected_ = !next.empty();
    // Returns whether a selection was removed, so that Backspace and Delete take either the whole
    // text or one character, not both.
    auto dropSelection = [&] {
        if (!allSelected_) return false;
        next.clear();
        caret_ = 0;
        allSelected_ = false;
        return true;
    };

    const std::string& typed = in.typedText();
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    std::string inserted;
    for (std::size_t i = 0; i < typed.size();) {
        // One character: a lead byte and its continuation bytes.
        std::size_t end = i + 1;
        while (end < typed.size() && isContinuationByte(static_cast<unsigned char>(typed[end]))) ++end;
        if (!isControlByte(static_cast<unsigned char>(typed[i]))) inserted.append(typed, i, end - i);
        i = end;
    }
    if (!inserted.empty()) {
        dropSelection();
        std::size_t count = codePointCount(next);
        std::size_t at = byteOffset(next, caret_);
        // Stopping at the limit here keeps the text after the caret. With limit 5, "abcd", the
        // caret at 1 and "xy" typed, the result is "axbcd"; leaving the cut to apply would give
        // "axybc" and lose the "d".
        for (std::size_t i = 0; i < inserted.size() && (limit == 0 || count < limit);) {
            std::size_t end = i + 1;
            while (end < inserted.size() && isContinuationByte(static_cast<unsigned char>(inserted[end]))) ++end;
            next.insert(at, inserted, i, end - i);
            at += end - i;
            ++caret_;
            ++count;
            i = end;
        }
    }
    // Runs after the insertion, so a Backspace in the same frame removes the last character just
    // typed.
    if (in.getKeyDown(Key::Backspace) && !dropSelection() && caret_ > 0) {
        --caret_;
        eraseCodePoint(next, caret_);
    }
    if (in.getKeyDown(Key::Delete) && !dropSelection()) eraseCodePoint(next, caret_);

    const std::size_t length = codePointCount(next);
    // Saved because move() clears allSelected_, while Left and Right both need to know whether the
    // whole text was selected: Left then goes to the start and Right to the end.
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
