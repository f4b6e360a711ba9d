/*
 * Keeps one text and one optional hook for the whole process. The text is stored before the hook
 * runs, so it can be read back even when the hook fails.
 */
#include "platform/Clipboard.h"

#include "engine/StaticRegistry.h"

namespace vantor {

namespace {
struct ClipboardState {
    std::string text;
    std::function<bool(const std::string&)> hook;
};

// Built on first use, so it doesn't depend on the order of static initialisation.
ClipboardState& state() {
    static ClipboardState s;
    return s;
}

const bool g_resetRegistered = StaticRegistry::add([] { state().text.clear(); });
}  // namespace

bool Clipboard::setText(const std::string& text) {
    state().text = text;
    return !state().hook || state().hook(text);
}

const std::string& Clipboard::text() { return state().text; }

void Clipboard::setHook(std::function<bool(const std::string&)> hook) { state().hook = std::move(hook); }

}  // namespace vantor
