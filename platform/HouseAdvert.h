#pragma once

#include <string>
#include <vector>

namespace vantor {

// One of the maker's other games, as a house advert shows it.
struct HouseAdvert {
    std::string name;
    std::string packageName;  // its store identifier
    std::string tagline;

    // The games the house adverts fall back on when no more-games list is
    // stored.
    static std::vector<HouseAdvert> builtIn();
};

}  // namespace vantor
