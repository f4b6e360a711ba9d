#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

// The DejaVu faces the game writes with, from the Debian package
// fonts-dejavu-core. One open font per face; the size is set per use, since
// rendered texts are cached anyway.
class FontLibrary {
public:
    static constexpr const char* kPackage = "fonts-dejavu-core";
    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";

    // Debian's folder, or the one in $VANTOR_FONT_DIR when that is set.
    static std::vector<std::filesystem::path> defaultFolders();

    // Opens the regular and the bold face from the first folder holding
    // both. On failure returns null and says in `error` what is missing and
    // which package brings it.
    static std::unique_ptr<FontLibrary> open(std::string& error,
                                             const std::vector<std::filesystem::path>& folders = defaultFolders());

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a pixel size. `name` is a DejaVu file name without ".ttf"
    // ("DejaVuSerif"); empty, or a face that is not installed, gives the
    // default one (logged once).
    TTF_Font* face(const std::string& name, bool bold, int pixelSize);

private:
    explicit FontLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    TTF_Font* load(const std::string& file);

    std::filesystem::path folder_;
    std::map<std::string, TTF_Font*, std::less<>> fonts_;  // null: tried and missing
};

}  // namespace vantor
