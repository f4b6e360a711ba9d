/*
 * Builds the names of the two picture series by appending a running number to a fixed prefix, and
 * looks each name up in SpriteRegistry to get its picture. The sprite lists are made from the name
 * lists, so both have the same length and order.
 */
#include "shell/SlideDeck.h"

#include "engine/SpriteRegistry.h"

namespace vantor {

namespace {

std::vector<std::string> names(const char* prefix, int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<SpritePtr> sprites(const std::vector<std::string>& names) {
    std::vector<SpritePtr> out;
    out.reserve(names.size());
    for (const std::string& n : names) out.push_back(SpriteRegistry::get(n));
    return out;
}

}  // namespace

std::string SlideDeck::howToPlayName(int index) { return "slide/howto/" + std::to_string(index); }
std::string SlideDeck::aboutName(int index) { return "slide/about/" + std::to_string(index); }

// With a count of 8 the names run from "slide/howto/0" to "slide/howto/7".
std::vector<std::string> SlideDeck::howToPlayNames() { return names("slide/howto/", kHowToPlayCount); }
std::vector<std::string> SlideDeck::aboutNames() { return names("slide/about/", kAboutCount); }

std::vector<SpritePtr> SlideDeck::howToPlay() { return sprites(howToPlayNames()); }
std::vector<SpritePtr> SlideDeck::about() { return sprites(aboutNames()); }

}  // namespace vantor
