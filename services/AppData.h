#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantor {

class Button;
class Image;
class Text;

// One entry of the more-games list: the app's name, its icon and a button
// that opens its page in the store.
//
// Icons are cached by position: entry `id` shows <data folder>/app<id>.png
// when it exists, otherwise it downloads the picture at `appIconUrl` (https
// only, a PNG of at most kMaxIconBytes and kMaxIconPixels), shows it and
// stores it there. A cached file that does not decode as a PNG is removed
// and downloaded afresh; when a download fails the template's icon stays and
// no file is written, so the next building of the list tries again. At most
// kMaxDownloads icons are fetched at a time; the others wait their turn.
class AppData : public Component {
public:
    static constexpr std::size_t kMaxIconBytes = 512 * 1024;
    static constexpr std::uint64_t kMaxIconPixels = 2048ull * 2048ull;
    static constexpr int kMaxDownloads = 4;
    // Icon downloads under way in this process.
    static int downloadsRunning();

    std::int32_t id = 0;
    Ptr<Image> appIcon;
    Ptr<Text> appName;
    SpritePtr iconSprite;
    std::string packageName;
    std::string appIconUrl;
    // The entry's button, wired to OnClick; not interactable when the package
    // name would be refused by the store (the entry is shown without a link).
    Ptr<Button> storeButton;

    void SetupApp(std::int32_t id, std::string App_Name, std::string Package_Name, std::string Image);
    void SetAppIcon();
    // The icon download.
    Routine GetText();
    // Opens the app's page in the store.
    void OnClick();

    bool hasStoreLink() const { return hasStoreLink_; }

    // <data folder>/app<id>.png
    static std::filesystem::path iconFile(std::int32_t id);

private:
    void showPicture(int width, int height, std::vector<std::uint8_t> rgba);

    bool hasStoreLink_ = false;
};

}  // namespace vantor
