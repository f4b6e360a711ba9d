#pragma once

#include <functional>
#include <string>

namespace vantor {

// The desktop's clipboard as the game sees it. The text is kept here so
// headless runs can read it back; the front end adds a hook that hands each
// new text to the real clipboard.
class Clipboard {
public:
    static void setText(const std::string& text);
    static const std::string& text();

    // Called with every text set after it is installed; an empty function
    // removes it. Not reset by an Engine restart (the text is).
    static void setHook(std::function<void(const std::string&)> hook);

    Clipboard() = delete;
};

}  // namespace vantor
