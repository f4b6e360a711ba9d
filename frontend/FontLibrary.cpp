/*
 * Finds a folder holding the two default faces and opens fonts from it on demand. open() starts
 * SDL_ttf and settles the folder; face() then picks a face through load(), which keeps its result,
 * found or not, in fonts_. The handles are shared between callers and belong to the library, whose
 * destructor closes them.
 */
#include "frontend/FontLibrary.h"

#include "engine/Log.h"

#include <cstdlib>
#include <system_error>

namespace vantor {

namespace {
constexpr int kOpenSize = 24;  // any size; it is set again before each use
}

std::vector<std::filesystem::path> FontLibrary::defaultFolders() {
    if (const char* dir = std::getenv("VANTOR_FONT_DIR"); dir && *dir) return {dir};
    return {"/usr/share/fonts/truetype/dejavu"};
}

std::unique_ptr<FontLibrary> FontLibrary::open(std::string& error,
                                               const std::vector<std::filesystem::path>& folders) {
    // TTF_Init counts its callers; each library object quits once.
    if (TTF_Init() != 0) {
        error = std::string("can't start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    // From here on the library's destructor balances TTF_Init on each way out, failures included.
    std::unique_ptr<FontLibrary> library(new FontLibrary({}));
    std::string looked;
    for (const auto& folder : folders) {
        std::error_code ec;
        const bool both = std::filesystem::is_regular_file(folder / (std::string(kRegular) + ".ttf"), ec) &&
                          std::filesystem::is_regular_file(folder / (std::string(kBold) + ".ttf"), ec);
        if (!both) {
            looked += (looked.empty() ? "" : ", ") + folder.string();
            continue;
        }
        library->folder_ = folder;
        // Both faces stay cached in the library for face(); a file that is there but won't open
        // ends the search, without trying later folders.
        if (library->load(kRegular) && library->load(kBold)) return library;
        error = std::string("can't open the DejaVu fonts in ") + folder.string() + ": " + TTF_GetError() +
                " (reinstall the package " + kPackage + ")";
        return nullptr;
    }
    error = std::string("the fonts ") + kRegular + ".ttf and " + kBold + ".ttf are missing (looked in " + looked +
            "); install the package " + kPackage + " (sudo apt-get install " + kPackage + ")";
    return nullptr;
}

FontLibrary::~FontLibrary() {
    for (auto& [name, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontLibrary::load(const std::string& file) {
    // A null entry counts as found too, so a missing file is looked for once.
    if (auto it = fonts_.find(file); it != fonts_.end()) return it->second;
    const std::filesystem::path path = folder_ / (file + ".ttf");
    std::error_code ec;
    TTF_Font* font = std::filesystem::is_regular_file(path, ec) ? TTF_OpenFont(path.c_str(), kOpenSize) : nullptr;
    fonts_[file] = font;
    return font;
}

TTF_Font* FontLibrary::face(const std::string& name, bool bold, int pixelSize) {
    TTF_Font* font = nullptr;
    if (!name.empty()) {
        font = load(bold ? name + "-Bold" : name);
        // A bold "DejaVuSerif" tries DejaVuSerif-Bold, then DejaVuSerif, then the default bold.
        if (!font && bold) font = load(name);
        if (!font && !fonts_.count("!" + name)) {
            fonts_["!" + name] = nullptr;  // warn once
            Log::warning("No font '" + name + "' in " + folder_.string() + "; the default font is used");
        }
    }
    if (!font) font = load(bold ? kBold : kRegular);
    // Resizes the shared handle, so a pointer from an earlier call for the same face changes size
    // too; 0 or less becomes 1.
    if (font && TTF_SetFontSize(font, pixelSize < 1 ? 1 : pixelSize) != 0) return nullptr;
    return font;
}

}  // namespace vantor
