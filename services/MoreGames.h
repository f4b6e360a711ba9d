#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

class CanvasGroup;

// The more-games pop-up's list: fetched once per run from the feed address
// (FeedAddress), saved as "App_Data" through StorageHandler, and built from
// that file on later openings and offline. Nothing happens until the feed may
// start (startLoading, or the daily reward's DailyRewardManager
// ::moreGamesMayStart); then each fixed step either sends the request, builds
// the list, or waits.
//
// A fresh feed is built five entries a frame; a stored one in one go. A body
// that is not a JSON object with a "Sheet1" array (also one larger than
// kMaxFeedBytes, or nested deeper than kMaxFeedDepth) builds nothing and
// stops the feed on this pop-up. A failed request is retried at the next
// fixed step. Without a feed address nothing is fetched, which the log says
// once per pop-up.
class MoreGames : public Component {
public:
    static constexpr std::string_view appName = "App_Name";
    static constexpr std::string_view packageName = "Package_Name";
    static constexpr std::string_view imageUrl = "Image";
    static constexpr const char* kDataFile = "App_Data";
    static constexpr std::size_t kMaxFeedBytes = 1u << 20;
    static constexpr int kMaxFeedDepth = 32;
    static constexpr int kEntriesPerFrame = 5;

    Ptr<GameObject> content;  // where the entries go
    Template appTemplate;     // one entry, carrying an AppData
    Ptr<GameObject> spinner;  // shown while the request runs
    // The pop-up's group, for close(); the one on this object when unset.
    Ptr<CanvasGroup> popUp;

    std::string API;         // the feed address up to "exec?id="
    std::string ANDROID_ID;  // the spreadsheet identifier
    std::string url;         // API + ANDROID_ID, empty when no feed is set

    nlohmann::json appData;  // the last feed received
    bool isRequested = false;
    bool isVisible = false;

    static bool isLoaded;      // the feed is in the file
    static bool startLoading;  // the feed may be fetched and shown

    // Whether opening the pop-up now could fetch the feed: a feed address is
    // set and the network is reachable. When not, the menu takes its offline
    // path (the stored file, else the exit dialog).
    static bool canFetch();

    Routine GetRequest(std::string uri);
    Routine SetupGames();
    // The pop-up becomes fully transparent, takes no input, lets clicks through.
    void close();
    // Quits the application.
    void Exit();

    // Whether a text is a feed: a JSON object holding a "Sheet1" array, within
    // the size and nesting caps. Logs why not.
    static bool parseFeed(std::string_view body, nlohmann::json& out);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    void setSpinner(bool shown);
    void makeEntry(int index, const nlohmann::json& app);

    static const bool resetRegistered;
};

}  // namespace vantor
