#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Where the more-games feed comes from: an HTTPS GET of a web-script
// endpoint, https://<host>/macros/s/<deployment>/exec?id=<sheet>. It is set
// per installation, first found wins:
//   1. VANTOR_FEED_URL: the whole https address of any source that returns
//      the same JSON;
//   2. VANTOR_FEED_HOST, VANTOR_FEED_DEPLOYMENT and VANTOR_FEED_SHEET, all
//      three;
//   3. the file "feed.json" in the data folder, an object holding either
//      "url", or "host", "deployment" and "sheet".
// A host is letters, digits, '.', '-' and an optional ":port"; identifiers
// are letters, digits, '-' and '_'. A setting that breaks these rules is
// logged and no address is used (a later source is not tried instead); with
// nothing set the feed stays empty.
struct FeedAddress {
    static constexpr std::string_view kFileName = "feed.json";

    std::string API;         // up to and including "exec?id=" (the whole address for a URL setting)
    std::string ANDROID_ID;  // the spreadsheet identifier (empty for a URL setting)

    std::string url() const { return API + ANDROID_ID; }

    // From the environment, else from <dataFolder>/feed.json. Nothing when
    // none is set or the one found is refused (logged).
    static std::optional<FeedAddress> fromSettings(const std::filesystem::path& dataFolder);

    static std::optional<FeedAddress> fromParts(std::string_view host, std::string_view deployment,
                                                std::string_view sheet);
    static std::optional<FeedAddress> fromUrl(std::string_view url);
};

}  // namespace vantor
