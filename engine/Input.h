#pragma once

#include "engine/Vector2.h"

#include <set>
#include <string>

namespace vantor {

enum class Key { Escape, Enter, Backspace, Tab, Left, Right, Up, Down, F11 };

// Keys and text typed this frame. The front end (or a test) reports events;
// they are readable during the next frame and cleared at its end. Escape is
// also the phone's back key.
class Input {
public:
    void pressKey(Key key) { pending_.insert(key); }
    void typeText(const std::string& text) { pendingText_ += text; }
    void setPointer(Vector2 p) { pointer_ = p; }

    bool getKeyDown(Key key) const { return down_.count(key) != 0; }
    bool backPressed() const { return getKeyDown(Key::Escape); }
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
    std::set<Key> pending_;
    std::set<Key> down_;
    std::string pendingText_;
    std::string text_;
    Vector2 pointer_;
};

}  // namespace vantor
