/*
 * Turns "NAME@S" text into a timed key press and puts key and text input at the end of SDL's event
 * queue. parse yields the scancode and modifiers that push takes, while scancodeOf serves callers
 * that start from the game's own Key. The functions share no state, and none of them waits: the
 * caller compares the parsed time with its clock and pushes when it is due.
 */
#include "modes/window/ScriptedKey.h"

#include "engine/Utf8.h"
#include "frontend/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace vantor {

namespace {

// from_chars stops at the first character it cannot use, so the end test is what rejects "2.5x".
// It also reads "inf" and "nan" without an error, which isfinite turns away.
bool number(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

std::optional<ScriptedKey> ScriptedKey::parse(std::string_view text) {
    // Only the last '@' splits the text, so the part after it must be a plain number.
    const auto at = text.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    double seconds = 0;
    if (!number(text.substr(at + 1), seconds) || seconds < 0) return std::nullopt;
    ScriptedKey key;
    // The report keeps the name with its prefixes; the view below is shortened while they are
    // read.
    key.name = std::string(text.substr(0, at));
    key.at = seconds;
    std::string_view name = text.substr(0, at);
    // Prefixes may come in either order: "Ctrl+Shift+Tab@2" sets both modifier bits and leaves
    // "Tab".
    for (;;) {
        if (startsWithNoCase(name, "Shift+")) {
            key.mod |= KMOD_LSHIFT;
            name.remove_prefix(6);
        } else if (startsWithNoCase(name, "Ctrl+")) {
            key.mod |= KMOD_LCTRL;
            name.remove_prefix(5);
        } else {
            break;
        }
    }
    if (name.empty()) return std::nullopt;
    std::string base(name);
    if (startsWithNoCase(base, "Enter") && base.size() == 5) base = "Return";
    // The length test makes this a whole-word match; without it "Backspace" would become Escape.
    if (startsWithNoCase(base, "Back") && base.size() == 4) base = "Escape";
    key.code = SDL_GetScancodeFromName(base.c_str());
    // KMOD_CTRL covers the left and right Ctrl bits. Ctrl+V is let through without asking keyOf.
    const bool paste = key.code == SDL_SCANCODE_V && (key.mod & KMOD_CTRL);
    if (key.code == SDL_SCANCODE_UNKNOWN || (!paste && !InputRouter::keyOf(key.code))) return std::nullopt;
    return key;
}

SDL_Scancode ScriptedKey::scancodeOf(Key key) {
    switch (key) {
        case Key::Escape: return SDL_SCANCODE_ESCAPE;
        case Key::Enter: return SDL_SCANCODE_RETURN;
        case Key::Backspace: return SDL_SCANCODE_BACKSPACE;
        case Key::Tab: return SDL_SCANCODE_TAB;
        case Key::Left: return SDL_SCANCODE_LEFT;
        case Key::Right: return SDL_SCANCODE_RIGHT;
        case Key::Up: return SDL_SCANCODE_UP;
        case Key::Down: return SDL_SCANCODE_DOWN;
        case Key::F11: return SDL_SCANCODE_F11;
        case Key::Space: return SDL_SCANCODE_SPACE;
        case Key::Home: return SDL_SCANCODE_HOME;
        case Key::End: return SDL_SCANCODE_END;
        case Key::Delete: return SDL_SCANCODE_DELETE;
        case Key::A: return SDL_SCANCODE_A;
        case Key::Digit0: return SDL_SCANCODE_0;
        default: break;
    }
    // Needs Digit1 to Digit9 to be consecutive in Key, as SDL's scancodes for 1 to 9 are: Digit4
    // gives 3, and SDL_SCANCODE_1 + 3 is the 4 key. SDL puts 0 after 9, so Digit0 has its own case
    // above.
    const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    if (digit >= 0 && digit < 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit);
    return SDL_SCANCODE_UNKNOWN;
}

void ScriptedKey::push(SDL_Window* window, SDL_Scancode code, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.windowID = window ? SDL_GetWindowID(window) : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        // The modifier travels inside this event only; no press of Shift or Ctrl is queued for it.
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
}

void ScriptedKey::pushText(SDL_Window* window, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Never split a character (a broken byte goes on its own).
        const std::string_view rest = std::string_view(text).substr(at);
        // The max guarantees progress when no whole character fits. One byte of SDL's 32 stays
        // free for the end mark, so 40 ASCII letters go out as 31 and 9.
        const std::size_t end = at + std::max<std::size_t>(1, Utf8::prefixWithin(rest, sizeof(SDL_TextInputEvent::text) - 1));
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window ? SDL_GetWindowID(window) : 0;
        // copy writes no terminating zero; the zeroed event supplies it.
        text.copy(e.text.text, end - at, at);
        SDL_PushEvent(&e);
        at = end;
    }
}

}  // namespace vantor
