/*
 * Turns the installation's settings into the address of the more-games feed. fromSettings picks
 * the source, the environment before the file, and hands the values to fromUrl or fromParts, which
 * check them and build the address. The first source that is set decides: if its values are
 * refused, the result is empty. Nothing is cached, so each call reads the settings again.
 */
#include "services/FeedAddress.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vantor {

namespace {

constexpr std::size_t kMaxSettingsFile = 64 * 1024;

bool isAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isIdentifier(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isAlnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Splits at the first colon: "localhost:8080" gives the name "localhost" and the port "8080".
// Without a colon the name is the whole text.
bool isHost(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    if (name.empty()) return false;
    for (char c : name)
        if (!isAlnum(c) && c != '.' && c != '-') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = text.substr(colon + 1);
    // A colon must be followed by one to five digits, so "host:" is refused.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return true;
}

// An unset variable and an empty one look the same to the caller.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A missing member or one that is not a string gives an empty text, which the checks in fromUrl
// and fromParts refuse.
std::string member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<FeedAddress> fromFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Having no file is normal and is not logged.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxSettingsFile) {
        Log::error("More games: " + file.string() + " is unreadable or too large; no feed address");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Parsing without exceptions gives a discarded value for bad JSON; that is no object either,
    // so the next test catches both cases.
    const nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
    if (!settings.is_object()) {
        Log::error("More games: " + file.string() + " is not a JSON object; no feed address");
        return std::nullopt;
    }
    // The mere presence of "url" decides, so a "url" that is not a string is refused even if the
    // three parts are there.
    if (settings.contains("url")) return FeedAddress::fromUrl(member(settings, "url"));
    return FeedAddress::fromParts(member(settings, "host"), member(settings, "deployment"),
                                  member(settings, "sheet"));
}

}  // namespace

std::optional<FeedAddress> FeedAddress::fromParts(std::string_view host, std::string_view deployment,
                                                  std::string_view sheet) {
    if (!isHost(host) || !isIdentifier(deployment) || !isIdentifier(sheet)) {
        Log::error("More games: the feed setting (host \"" + std::string(host) + "\", deployment \"" +
                   std::string(deployment) + "\", sheet \"" + std::string(sheet) +
                   "\") is refused: a host of letters, digits, '.', '-' and an optional port, and "
                   "identifiers of letters, digits, '-' and '_' are needed");
        return std::nullopt;
    }
    FeedAddress address;
    // The parts go in without escaping, which works because the checks above let through no '/',
    // '?' or '&'.
    address.API = "https://" + std::string(host) + "/macros/s/" + std::string(deployment) + "/exec?id=";
    address.ANDROID_ID = std::string(sheet);
    return address;
}

std::optional<FeedAddress> FeedAddress::fromUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    bool printable = !url.empty();
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) printable = false;
    // Unlike the scheme of an icon address, this one must be in lower case.
    if (!printable || !url.starts_with(kScheme) || url.size() == kScheme.size()) {
        Log::error("More games: the feed address \"" + std::string(url) +
                   "\" is refused: an https address without blanks is needed");
        return std::nullopt;
    }
    FeedAddress address;
    address.API = std::string(url);
    return address;
}

std::optional<FeedAddress> FeedAddress::fromSettings(const std::filesystem::path& dataFolder) {
    if (const std::string url = env("VANTOR_FEED_URL"); !url.empty()) return fromUrl(url);
    const std::string host = env("VANTOR_FEED_HOST");
    const std::string deployment = env("VANTOR_FEED_DEPLOYMENT");
    const std::string sheet = env("VANTOR_FEED_SHEET");
    // One of the three is enough to choose this source; the missing ones arrive empty and the
    // setting is refused.
    if (!host.empty() || !deployment.empty() || !sheet.empty()) return fromParts(host, deployment, sheet);
    if (auto address = fromFile(dataFolder / kFileName)) return address;
    return std::nullopt;
}

}  // namespace vantor
