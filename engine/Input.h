#pragma once

#include "engine/Vector2.h"

#include <map>
#include <string>

namespace vantor {

enum class Key {
    Escape,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F11,
    Space,
    Home,
    End,
    Delete,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
};

// Modifier keys held with a key press, as a bit set.
enum KeyMod : unsigned { kModNone = 0, kModShift = 1, kModCtrl = 2 };

// Keys and text typed this frame. The front end (or a test) reports events;
// they are readable during the next frame and cleared at its end. Escape is
// also the phone's back key. A key that one part of the game has acted on is
// used up (useKey), so nothing after it in the frame acts on it again.
class Input {
public:
    void pressKey(Key key, unsigned mods = kModNone) { pending_[key] |= mods; }
    void typeText(const std::string& text) { pendingText_ += text; }
    void setPointer(Vector2 p) { pointer_ = p; }

    bool getKeyDown(Key key) const { return down_.count(key) != 0; }
    // Whether the key went down this frame with at least these modifiers.
    bool getKeyDown(Key key, unsigned mods) const {
        auto it = down_.find(key);
        return it != down_.end() && (it->second & mods) == mods;
    }
    unsigned modsOf(Key key) const {
        auto it = down_.find(key);
        return it == down_.end() ? kModNone : it->second;
    }
    bool backPressed() const { return getKeyDown(Key::Escape); }
    void useKey(Key key) { down_.erase(key); }
    const std::map<Key, unsigned>& keysDown() const { return down_; }
    const std::string& typedText() const { return text_; }
    Vector2 pointer() const { return pointer_; }

    // Engine: makes the reported events current at the start of a frame and
    // drops them at its end.
    void beginFrame() {
        down_ = std::move(pending_);
        pending_.clear();
        text_ = std::move(pendingText_);
        pendingText_.clear();
    }
    void endFrame() {
        down_.clear();
        text_.clear();
    }

private:
    std::map<Key, unsigned> pending_;
    std::map<Key, unsigned> down_;
    std::string pendingText_;
    std::string text_;
    Vector2 pointer_;
};

}  // namespace vantor
