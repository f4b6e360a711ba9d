#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

// Where the font files are: the one place the menus' texts, the card faces'
// artwork and the help slides ask. Faces are named by their DejaVu file
// name without ".ttf" ("DejaVuSerif-Bold"). A folder given by
// $VANTOR_FONT_DIR is looked in first; otherwise fontconfig finds the face
// wherever the system keeps it. A face it does not have is replaced by the
// closest font that draws every printable ASCII character (the game's own
// texts), and the replacement is noted for the player once.
//
// Safe to call from any thread.
class FontLocator {
public:
    struct Options {
        // Looked in first for "<face>.ttf"; none: fontconfig only.
        std::optional<std::filesystem::path> folder;
        // Fontconfig's own configuration (FONTCONFIG_FILE and the system's)
        // when empty; otherwise a configuration holding only these folders,
        // with its cache in fontconfigCache.
        std::vector<std::filesystem::path> fontconfigFolders;
        std::filesystem::path fontconfigCache;
        bool useFontconfig = true;
    };

    struct Found {
        std::filesystem::path file;
        int index = 0;            // the face within a collection file
        bool substitute = false;  // not the face asked for
        std::string name;         // "DejaVu Serif Bold", or the substitute's
        std::string family;       // "DejaVu Serif"
    };

    static constexpr const char* kPackage = "fonts-dejavu-core";

    explicit FontLocator(Options options);
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    // The one the game uses, made from $VANTOR_FONT_DIR and the system's
    // fontconfig on first use.
    static FontLocator& shared();

    // The file for a face; none when neither the folder nor fontconfig has
    // any font with the glyphs (logged once per face).
    std::optional<Found> find(const std::string& face);

    // The player's note about faces that were replaced or are missing, once:
    // empty when there is none, or it was taken already.
    std::string takeNotice();

    // "DejaVuSansMono-Bold" -> "DejaVu Sans Mono Bold".
    static std::string displayName(const std::string& face);

private:
    std::optional<Found> look(const std::string& face);
    std::optional<Found> fromFontconfig(const std::string& face);

    Options options_;
    std::mutex mutex_;
    void* config_ = nullptr;  // FcConfig*, null when fontconfig is not used or failed
    std::map<std::string, std::optional<Found>, std::less<>> found_;
    std::vector<std::string> replaced_;  // what the notice says
    bool noticeTaken_ = false;
};

}  // namespace vantor
