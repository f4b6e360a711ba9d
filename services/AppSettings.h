#pragma once

#include <string>

namespace vantor {

// Application settings fixed per build, in one place. The store address and
// the maker's name can be overridden from the environment (VANTOR_STORE_URL,
// VANTOR_PUBLISHER) for builds published elsewhere.
class AppSettings {
public:
    static std::string gameTitle;
    static std::string publisherName;
    static std::string storeUrl;

    // Back to the built-in values and the environment's overrides; also run
    // whenever an Engine starts.
    static void reload();

    AppSettings() = delete;
};

}  // namespace vantor
