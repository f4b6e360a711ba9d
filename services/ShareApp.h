#pragma once

#include "engine/Component.h"

#include <string>

namespace vantor {

// The invite button: hands an invitation to the device's share sheet, and
// says so on screen when the sheet could not take it.
class ShareApp : public Component {
public:
    static constexpr const char* kShareFailed = "Could not share the invitation";

    // Application settings: the title, " by " and the maker's name.
    std::string subject = defaultSubject();
    // Three lines of invitation, then the game's store address.
    std::string body = defaultBody();

    void shareText();

    static std::string defaultSubject();
    static std::string defaultBody();
};

}  // namespace vantor
