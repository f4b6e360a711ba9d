/*
 * Holds the fixed list of games that HouseAdProvider::nextAdvert() turns to when its source is
 * missing or returns nothing.
 */
#include "platform/HouseAdvert.h"

namespace vantor {

std::vector<HouseAdvert> HouseAdvert::builtIn() {
    return {
        {"Vantor Solitaire", "com.vantorgames.solitaire", "Patience on a quiet green table"},
        {"Vantor Rummy", "com.vantorgames.rummy", "Melds, runs and a sharp computer opponent"},
        {"Vantor Dominoes", "com.vantorgames.dominoes", "Block, draw and score against friends"},
    };
}

}  // namespace vantor
