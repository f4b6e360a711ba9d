#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// Fixed values read across the game.
class Constants {
public:
    // Keys of the stored settings that hold the chosen themes.
    static constexpr std::string_view cardFace = "card_Face";
    static constexpr std::string_view cardBack = "card_Back";
    static constexpr std::string_view background = "bg";

    static constexpr std::int32_t INIT_CHIPS = 10000;  // balance of a new player
    static constexpr std::int32_t AD_REWARD = 1000;    // coins for one watched rewarded video

    // Advertising identifiers come from the advertising account and differ per
    // build: the environment variables VANTOR_ANDROID_APP_ID,
    // VANTOR_ANDROID_INTERSTITIAL_ADUNIT_ID and VANTOR_ANDROID_REWARDED_ADUNIT_ID
    // override them; unset or empty, the advertising package's public test
    // identifiers are used, so a development build never serves live adverts.
    static std::string ANDROID_APP_ID();
    static std::string ANDROID_INTERSTITIAL_ADUNIT_ID();
    static std::string ANDROID_REWARDED_ADUNIT_ID();

    Constants() = delete;
};

}  // namespace vantor
