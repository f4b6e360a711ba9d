/*
 * Builds the default invitation from AppSettings and hands the component's subject and body to the
 * current share sheet, then reports the outcome in a two-second toast at the bottom edge.
 */
#include "services/ShareApp.h"

#include "engine/Log.h"
#include "platform/ShareSheet.h"
#include "services/AppSettings.h"
#include "services/Toast.h"

namespace vantor {

std::string ShareApp::defaultSubject() { return AppSettings::gameTitle + " by " + AppSettings::publisherName; }

std::string ShareApp::defaultBody() {
    return "The childhood card game you know and love is now available as an app!\n"
           "Play it against the computer and win as many tricks as possible.\n"
           "Download the app now!\n" +
           AppSettings::storeUrl;
}

void ShareApp::shareText() {
    ShareSheet& sheet = ShareSheet::current();
    if (!sheet.share(subject, body)) {
        Log::warning("Share: the invitation was not handed on");
        Toast::ShowToast(kShareFailed, Toast::BOTTOM, Toast::MEDIUM);
        return;
    }
    // The sheet words its own success message; an empty one means the share ends without a toast.
    const std::string confirmation = sheet.confirmation();
    if (!confirmation.empty()) Toast::ShowToast(confirmation, Toast::BOTTOM, Toast::MEDIUM);
}

}  // namespace vantor
