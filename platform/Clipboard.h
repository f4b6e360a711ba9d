#pragma once

#include <functional>
#include <string>

namespace vantor {

// The desktop's clipboard as the game sees it. The text is kept here so
// headless runs can read it back; the front end adds a hook that hands each
// new text to the real clipboard.
class Clipboard {
public:
    // False when the hook could not hand the text to the real clipboard.
    static bool setText(const std::string& text);
    static const std::string& text();

    // Called with every text set after it is installed, answering whether
    // the text got there; an empty function removes it. Not reset by an
    // Engine restart (the text is).
    static void setHook(std::function<bool(const std::string&)> hook);

    Clipboard() = delete;
};

}  // namespace vantor
