#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Store and publisher links. The game names them as the phone's store app
// does ("market://details?id=<package>", "market://search?q=<query>"); on the
// desktop they open as the store's web pages with the desktop's URL opener,
// started with an argument vector, never through a shell. A package name
// must match [A-Za-z0-9._]+ and a search query [A-Za-z0-9._+:-]+; anything
// else is logged and refused.
class StoreLinks {
public:
    // Starts a program from its argument vector; true when it was started.
    using Opener = std::function<bool(const std::vector<std::string>& argv)>;

    static bool open(const std::string& marketLink);
    // The page of one app: open("market://details?id=" + packageName).
    static bool openAppPage(const std::string& packageName);

    static bool isValidPackageName(std::string_view name);
    // The web address a store link opens on the desktop; nothing for a link
    // that is refused.
    static std::optional<std::string> desktopAddress(const std::string& marketLink);

    // Replaces the opener (tests record instead of starting a browser); an
    // empty one puts back the desktop's. A new Engine also puts it back.
    static void setOpener(Opener opener);
    // The desktop's opener: "xdg-open" with the address. Started is not
    // opened: an opener that then exits with an error (no browser) is
    // reported through reportFailure.
    static bool spawnDetached(const std::vector<std::string>& argv);

    // A failure learnt after open() answered, from any thread; the game
    // takes them on its own thread and tells the player. At most a few are
    // kept.
    static void reportFailure(const std::string& why);
    static std::optional<std::string> takeFailure();

    StoreLinks() = delete;
};

}  // namespace vantor
