// The page's fonts: the faces the game draws ship with it, preloaded into
// /fonts (VANTOR_FONT_DIR may name another folder). There is no fontconfig
// in a browser; a face that is missing is drawn in DejaVu Sans.

#include "frontend/FontLocator.h"

#include "engine/Log.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace vantor {

namespace {

constexpr const char* kPageFonts = "/fonts";
constexpr const char* kStandIn = "DejaVuSans";

// "SansMono" -> "Sans Mono": a space before each capital after a small letter.
std::string spaced(const std::string& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(words[i])) &&
            std::islower(static_cast<unsigned char>(words[i - 1])))
            out += ' ';
        out += words[i];
    }
    return out;
}

// Takes the part before the first dash, or the whole name if there is none. DejaVu is split off
// first because spaced() would break it in two: "DejaVuSansMono-Bold" gives "DejaVu Sans Mono",
// not "Deja Vu Sans Mono".
std::string familyOf(const std::string& face) {
    const std::string base = face.substr(0, face.find('-'));
    const std::string prefix = "DejaVu";
    if (base.rfind(prefix, 0) != 0) return spaced(base);
    return prefix + (base.size() > prefix.size() ? " " : "") + spaced(base.substr(prefix.size()));
}

}  // namespace

FontLocator::FontLocator(Options options) : options_(std::move(options)) {}

FontLocator::~FontLocator() = default;

FontLocator& FontLocator::shared() {
    // Built on the first call, so the environment variable is read once and a later change to it
    // has no effect. A variable that is set but empty counts as unset.
    static FontLocator locator([] {
        Options options;
        const char* dir = std::getenv("VANTOR_FONT_DIR");
        options.folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(kPageFonts);
        options.useFontconfig = false;
        return options;
    }());
    return locator;
}

// Family, then style: "DejaVuSans-BoldOblique" becomes "DejaVu Sans Bold Oblique". Without a dash
// the family stands alone.
std::string FontLocator::displayName(const std::string& face) {
    const std::size_t dash = face.find('-');
    const std::string family = familyOf(face);
    return dash == std::string::npos ? family : family + " " + spaced(face.substr(dash + 1));
}

// The lock is held through the search as well as the lookup, so two threads asking for the same
// new face can't both log it and add it to replaced_.
std::optional<FontLocator::Found> FontLocator::find(const std::string& face) {
    std::lock_guard lock(mutex_);
    if (auto it = found_.find(face); it != found_.end()) return it->second;
    std::optional<Found> found = look(face);
    if (!found) {
        Log::error("Fonts: no font for " + displayName(face) + " in the page's fonts; its texts are not drawn.");
        replaced_.push_back(displayName(face) + ", its texts not drawn");
    } else if (found->substitute) {
        Log::warning("Fonts: " + displayName(face) + " is missing; drawing its texts in " + found->name);
        replaced_.push_back(displayName(face) + ", drawn in " + found->family);
    }
    // A failed search is stored too, as an empty optional, so a missing face is looked for and
    // reported only once.
    found_.emplace(face, found);
    return found;
}

std::optional<FontLocator::Found> FontLocator::look(const std::string& face) {
    if (!options_.folder) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path file = *options_.folder / (face + ".ttf");
    if (std::filesystem::is_regular_file(file, ec)) return Found{file, 0, false, displayName(face), familyOf(face)};
    return fromFontconfig(face);
}

// No fontconfig here: the stand-in face from the same folder.
std::optional<FontLocator::Found> FontLocator::fromFontconfig(const std::string& face) {
    std::error_code ec;
    // Dereferencing the folder relies on look() having returned already when none is set.
    const std::filesystem::path file = *options_.folder / (std::string(kStandIn) + ".ttf");
    if (face == kStandIn || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return Found{file, 0, true, displayName(kStandIn), familyOf(kStandIn)};
}

std::string FontLocator::takeNotice() {
    std::lock_guard lock(mutex_);
    // The flag is set only when there is something to tell, so a call made before any face was
    // replaced doesn't use up the notice. Once it is taken, later replacements reach only the log.
    if (noticeTaken_ || replaced_.empty()) return {};
    noticeTaken_ = true;
    if (replaced_.size() > 1)
        return std::to_string(replaced_.size()) + " fonts are missing from the page; their texts are drawn in others.";
    return "Font missing: " + replaced_.front() + ".";
}

}  // namespace vantor
