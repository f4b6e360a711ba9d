#pragma once

#include "engine/Component.h"

#include <string>

namespace vantor {

// The invite button: hands an invitation to the device's share sheet.
class ShareApp : public Component {
public:
    // Application settings: the title, " by " and the maker's name.
    std::string subject = defaultSubject();
    // Three lines of invitation, then the game's store address.
    std::string body = defaultBody();

    void shareText();

    static std::string defaultSubject();
    static std::string defaultBody();
};

}  // namespace vantor
