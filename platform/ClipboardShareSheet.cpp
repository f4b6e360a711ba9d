/*
 * Joins subject and body into one clipboard text; success is logged and reported only when
 * Clipboard::setText succeeds.
 */
#include "platform/ClipboardShareSheet.h"

#include "engine/Log.h"
#include "platform/Clipboard.h"

namespace vantor {

bool ClipboardShareSheet::share(const std::string& subject, const std::string& body) {
    if (!Clipboard::setText(subject + "\n" + body)) return false;
    Log::info("Share: invitation copied to the clipboard");
    return true;
}

}  // namespace vantor
