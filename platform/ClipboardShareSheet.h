#pragma once

#include "platform/ShareSheet.h"

namespace vantor {

// The desktop's share sheet: the subject, a line break and the body go to
// the clipboard, ready to paste into a message.
class ClipboardShareSheet final : public ShareSheet {
public:
    bool share(const std::string& subject, const std::string& body) override;
    std::string confirmation() const override { return "Invitation copied to the clipboard"; }
};

}  // namespace vantor
