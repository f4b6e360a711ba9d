#pragma once

#include <memory>
#include <string>

namespace vantor {

// The phone's share sheet. On the desktop the default one puts the text on
// the clipboard; an Android build installs one that sends a share intent.
class ShareSheet {
public:
    virtual ~ShareSheet();
    // True when the text was handed on.
    virtual bool share(const std::string& subject, const std::string& body) = 0;
    // What the game tells the player after a share went through; empty when
    // the sheet speaks for itself (the phone's own share dialog).
    virtual std::string confirmation() const { return {}; }

    static ShareSheet& current();
    // Installs a share sheet; null goes back to the default. Returns the one
    // installed before (null when it was the default).
    static std::shared_ptr<ShareSheet> install(std::shared_ptr<ShareSheet> sheet);
};

}  // namespace vantor
