/*
 * Turns the phone's store links into web addresses and starts a URL opener on them. A link goes
 * through desktopAddress, which gives a checked address or nothing, and open hands the resulting
 * argument vector to the installed opener or, without one, to spawnDetached. How a started process
 * ended is known only later, on a detached thread, so a failure goes into a short queue behind a
 * mutex, from which takeFailure takes one entry per call.
 */
#include "platform/StoreLinks.h"

#include "engine/Log.h"
#include "engine/StaticRegistry.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace vantor {

namespace {

// The prefix ends in "id=", so whatever follows it must be the package name and nothing more: a
// link with a further "&x=1" fails the character check.
constexpr std::string_view kDetails = "market://details?id=";
constexpr std::string_view kSearch = "market://search?q=";

StoreLinks::Opener g_opener;

// Guards g_failures, which the waiting threads fill while another thread takes from it.
std::mutex g_failuresMutex;
std::deque<std::string> g_failures;
constexpr std::size_t kMaxFailures = 4;

// The constant is there for its initializer, which registers the reset during static
// initialization.
const bool g_resetRegistered = StaticRegistry::add([] {
    g_opener = nullptr;
    std::lock_guard lock(g_failuresMutex);
    g_failures.clear();
});

bool allCharsIn(std::string_view text, std::string_view extra) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

bool StoreLinks::isValidPackageName(std::string_view name) { return allCharsIn(name, "._"); }

std::optional<std::string> StoreLinks::desktopAddress(const std::string& marketLink) {
    const std::string_view link = marketLink;
    if (link.starts_with(kDetails)) {
        const std::string_view package = link.substr(kDetails.size());
        if (!isValidPackageName(package)) return std::nullopt;
        return "https://play.google.com/store/apps/details?id=" + std::string(package);
    }
    if (link.starts_with(kSearch)) {
        const std::string_view query = link.substr(kSearch.size());
        // '&', '#', '%' and spaces fail here, so the query can be joined below without escaping:
        // "card+games" passes as it is, "a&b" is refused.
        if (!allCharsIn(query, "._+:-")) return std::nullopt;
        return "https://play.google.com/store/search?q=" + std::string(query) + "&c=apps";
    }
    return std::nullopt;
}

bool StoreLinks::open(const std::string& marketLink) {
    const auto address = desktopAddress(marketLink);
    if (!address) {
        Log::error("StoreLinks: refused \"" + marketLink +
                   "\": not a store link, or a package name other than letters, digits, '.' and '_'");
        return false;
    }
    Log::info("StoreLinks: opening " + *address);
    const std::vector<std::string> argv{"xdg-open", *address};
    return g_opener ? g_opener(argv) : spawnDetached(argv);
}

bool StoreLinks::openAppPage(const std::string& packageName) {
    return open(std::string(kDetails) + packageName);
}

void StoreLinks::setOpener(Opener opener) { g_opener = std::move(opener); }

bool StoreLinks::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn call; the array must end with a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::error("StoreLinks: could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // The opener hands the address to the browser and exits; reap it so it
    // does not linger as a zombie, and pass on an exit that says it could not.
    std::thread([pid, program = argv[0]] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        const std::string how = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                                  : std::string("ended by a signal");
        Log::error("StoreLinks: " + program + " " + how);
        reportFailure(program + " " + how);
    }).detach();
    return true;
}

void StoreLinks::reportFailure(const std::string& why) {
    std::lock_guard lock(g_failuresMutex);
    // The oldest failure gives way: a fifth one pushes out the first.
    if (g_failures.size() >= kMaxFailures) g_failures.pop_front();
    g_failures.push_back(why);
}

std::optional<std::string> StoreLinks::takeFailure() {
    std::lock_guard lock(g_failuresMutex);
    if (g_failures.empty()) return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    std::string why = std::move(g_failures.front());
    g_failures.pop_front();
    return why;
}

}  // namespace vantor
