/*
 * Shares by handing subject and body to Clipboard as one text; there is no failure path.
 */
#include "platform/ClipboardShareSheet.h"

#include "engine/Log.h"
#include "platform/Clipboard.h"

namespace vantor {

bool ClipboardShareSheet::share(const std::string& subject, const std::string& body) {
    Clipboard::setText(subject + "\n" + body);
    Log::info("Share: invitation copied to the clipboard");
    return true;
}

}  // namespace vantor
