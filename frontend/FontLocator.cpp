/*
 * Turns a face name into a font file, and remembers each answer so that a face is searched for and
 * logged once. A search tries the folder first, then walks fontconfig's sorted list for the face
 * itself or the nearest font with the needed letters. Replaced and missing faces are collected on
 * the way, and takeNotice() later makes one message of them. The answers, that list and the notice
 * flag are shared between threads under one mutex.
 */
#include "frontend/FontLocator.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace vantor {

namespace {

// What a face name asks for: "DejaVuSansMono-Bold" is the family
// "DejaVu Sans Mono" in bold.
struct Wanted {
    std::string family;
    std::string generic;  // fontconfig's alias for the kind of face
    bool bold = false;
    bool slanted = false;
    bool condensed = false;
};

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes beyond
// ASCII can be.
bool equalNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together, so "DejaVu" does not equal "DejaVu Sans".
    return i == a.size() && !b[i];
}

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

// "DejaVuSansCondensed-BoldOblique" splits at the dash: the first part gives the family "DejaVu
// Sans Condensed", the condensed flag and "sans-serif", the second gives bold and slanted. Without
// a dash the style is empty and the face is regular and upright.
Wanted wantedOf(const std::string& face) {
    Wanted w;
    const std::size_t dash = face.find('-');
    const std::string base = face.substr(0, dash);
    const std::string style = dash == std::string::npos ? "" : face.substr(dash + 1);
    // "DejaVu" is one word with a capital inside.
    const std::string prefix = "DejaVu";
    // Spacing the whole name would give "Deja Vu Sans", which matches no installed family, so the
    // prefix is kept apart.
    w.family = base.rfind(prefix, 0) == 0
                   ? prefix + (base.size() > prefix.size() ? " " : "") + spaced(base.substr(prefix.size()))
                   : spaced(base);
    w.bold = style.find("Bold") != std::string::npos;
    w.slanted = style.find("Oblique") != std::string::npos || style.find("Italic") != std::string::npos;
    w.condensed = base.find("Condensed") != std::string::npos;
    w.generic = base.find("Mono") != std::string::npos    ? "monospace"
                : base.find("Serif") != std::string::npos ? "serif"
                                                          : "sans-serif";
    return w;
}

// Every printable ASCII character: all the game's own texts use.
bool drawsTheGamesText(FcPattern* font) {
    FcCharSet* chars = nullptr;
    // The character set still belongs to the pattern and is not freed here.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
    for (FcChar32 c = 0x20; c < 0x7F; ++c)
        if (!FcCharSetHasChar(chars, c)) return false;
    return true;
}

// A font can carry several family names, and one match is enough. Properties it does not state
// keep the regular, upright and normal defaults set below.
bool isTheFace(FcPattern* font, const Wanted& w) {
    bool family = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        family = family || equalNoCase(w.family, reinterpret_cast<const char*>(name));
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    // Bold takes bold and heavier. Regular takes book up to just below demibold, so medium passes
    // while light and demibold count as neither.
    const bool weightOk = w.bold ? weight >= FC_WEIGHT_BOLD : weight >= FC_WEIGHT_BOOK && weight < FC_WEIGHT_DEMIBOLD;
    const bool slantOk = w.slanted == (slant != FC_SLANT_ROMAN);
    // Anything narrower than normal counts as condensed, not just the semicondensed width the
    // search asks for.
    const bool widthOk = w.condensed == (width < FC_WIDTH_NORMAL);
    return family && weightOk && slantOk && widthOk;
}

std::string familyOf(FcPattern* font) {
    FcChar8* family = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch ? reinterpret_cast<const char*>(family)
                                                                            : "another font";
}

std::string nameOf(FcPattern* font) {
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    std::string name = FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
                           ? reinterpret_cast<const char*>(family)
                           : "a font";
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch)
        name += std::string(" ") + reinterpret_cast<const char*>(style);
    return name;
}

// Folder paths go into XML text, where a bare ampersand or angle bracket would break the parsing:
// "a&b" has to become "a&amp;b".
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

}  // namespace

FontLocator::FontLocator(Options options) : options_(std::move(options)) {
    // config_ stays null, so fromFontconfig() finds nothing and only the folder is used.
    if (!options_.useFontconfig) return;
    FcConfig* config = nullptr;
    if (options_.fontconfigFolders.empty()) {
        config = FcInitLoadConfigAndFonts();
    } else {
        std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
        for (const auto& folder : options_.fontconfigFolders) xml += "<dir>" + escaped(folder.string()) + "</dir>";
        xml += "<cachedir>" + escaped(options_.fontconfigCache.string()) + "</cachedir></fontconfig>";
        config = FcConfigCreate();
        // Parsing only records the folders; building the fonts scans them. If either fails, the
        // configuration is destroyed and nulled here, so the destructor does not destroy it again.
        if (config && (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
                       !FcConfigBuildFonts(config))) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    if (!config) Log::error("Fonts: fontconfig did not start; only the folder in VANTOR_FONT_DIR is looked in");
    config_ = config;
}

FontLocator::~FontLocator() {
    if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

FontLocator& FontLocator::shared() {
    // The static is made once even if threads race for it, and the variable is read only then;
    // changing it later has no effect. Set but empty counts as unset.
    static FontLocator locator([] {
        Options options;
        if (const char* dir = std::getenv("VANTOR_FONT_DIR"); dir && *dir) options.folder = dir;
        return options;
    }());
    return locator;
}

std::string FontLocator::displayName(const std::string& face) {
    const Wanted w = wantedOf(face);
    const std::size_t dash = face.find('-');
    return dash == std::string::npos ? w.family : w.family + " " + spaced(face.substr(dash + 1));
}

std::optional<FontLocator::Found> FontLocator::find(const std::string& face) {
    // Held through the whole search, so two threads asking for a new face search and log once, and
    // fontconfig is not used by both at a time.
    std::lock_guard lock(mutex_);
    if (auto it = found_.find(face); it != found_.end()) return it->second;
    std::optional<Found> found = look(face);
    if (!found) {
        Log::error("Fonts: no font for " + displayName(face) + " and none that has its letters; install the package " +
                   kPackage + ". Its texts are not drawn.");
        // Worded to follow "Font missing: " in takeNotice().
        replaced_.push_back(displayName(face) + ", its texts not drawn");
    } else if (found->substitute) {
        Log::warning("Fonts: " + displayName(face) + " is missing; drawing its texts in " + found->name + " (" +
                     found->file.string() + ")");
        replaced_.push_back(displayName(face) + ", drawn in " + found->family);
    }
    // A failed search is stored as well, so it is not repeated.
    found_.emplace(face, found);
    return found;
}

std::optional<FontLocator::Found> FontLocator::look(const std::string& face) {
    if (options_.folder) {
        const std::filesystem::path file = *options_.folder / (face + ".ttf");
        std::error_code ec;
        // The error code overload keeps an unreadable path from throwing; it counts as missing. A
        // file found here is taken without checking its letters.
        if (std::filesystem::is_regular_file(file, ec))
            return Found{file, 0, false, displayName(face), wantedOf(face).family};
        Log::warning("Fonts: " + file.string() + " is missing (VANTOR_FONT_DIR); asking fontconfig for " +
                     displayName(face));
    }
    return fromFontconfig(face);
}

std::optional<FontLocator::Found> FontLocator::fromFontconfig(const std::string& face) {
    auto* config = static_cast<FcConfig*>(config_);
    if (!config) return std::nullopt;
    const Wanted w = wantedOf(face);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(w.family.c_str()));
    // The generic family comes second, so that when the named one is not installed, fonts of the
    // same kind sort ahead.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(w.generic.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, w.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, w.slanted ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, w.condensed ? FC_WIDTH_SEMICONDENSED : FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules and then the defaults have to be applied before sorting, as
    // fontconfig's matching expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops fonts that add no new characters, which could
    // remove the very face asked for behind another with the same letters.
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts) return std::nullopt;

    // The face itself where it is installed, else the best-sorted font that
    // has the letters; SDL_ttf draws outlines only.
    std::optional<Found> exact, closest;
    // Stops at the exact face but not at a substitute: if the second font has the letters and the
    // fifth is the face, the fifth wins.
    for (int i = 0; i < fonts->nfont && !exact; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !drawsTheGamesText(font)) continue;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The path and names are copied into strings, since the font's own are freed with the set
        // below.
        Found f{reinterpret_cast<const char*>(file), index, false, displayName(face), w.family};
        if (isTheFace(font, w)) {
            exact = f;
        } else if (!closest) {
            f.substitute = true;
            f.name = nameOf(font);
            f.family = familyOf(font);
            closest = f;
        }
    }
    FcFontSetDestroy(fonts);
    return exact ? exact : closest;
}

std::string FontLocator::takeNotice() {
    std::lock_guard lock(mutex_);
    // An empty list does not use up the notice, so a face replaced later can still be told. Once
    // it is taken, further ones appear only in the log.
    if (noticeTaken_ || replaced_.empty()) return {};
    noticeTaken_ = true;
    // Short enough for a toast; the log names every face and file.
    const std::string install = std::string(" Install ") + kPackage + ".";
    if (replaced_.size() > 1)
        return std::to_string(replaced_.size()) + " fonts are missing; their texts are drawn in others or not at all." +
               install;
    // For a single face this reads "Font missing: DejaVu Sans Mono, its texts not drawn. Install
    // fonts-dejavu-core."
    return "Font missing: " + replaced_.front() + "." + install;
}

}  // namespace vantor
