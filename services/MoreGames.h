#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vantor {

class CanvasGroup;
class Text;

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
// stops the feed on this pop-up. A failed request (no connection, or an
// HTTP error) is retried after a pause that doubles from kFirstRetrySeconds
// up to kMaxRetrySeconds, with jitter, so a server that is down costs a few
// requests and log lines an hour. A list holds at most kMaxEntries entries.
// While waiting to start or to retry, a timed wait keeps the frame loop's
// deadlines, so an idle window sends its request on time. Without a feed
// address nothing is fetched, which the log says once per pop-up.
//
// The pop-up never stays blank: a failed or refused feed says "Could not
// load more games", a list with no usable entry "No games to show", and an
// offline device "More Games needs the network", each with a Retry button
// where retrying can help.
class MoreGames : public Component {
public:
    static constexpr std::string_view appName = "App_Name";
    static constexpr std::string_view packageName = "Package_Name";
    static constexpr std::string_view imageUrl = "Image";
    static constexpr const char* kDataFile = "App_Data";
    static constexpr std::size_t kMaxFeedBytes = 1u << 20;
    static constexpr int kMaxFeedDepth = 32;
    static constexpr int kEntriesPerFrame = 5;
    static constexpr std::size_t kMaxEntries = 100;
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kMaxRetrySeconds = 300;
    // How often a pop-up that may not start yet looks again.
    static constexpr double kStartPollSeconds = 0.25;

    Ptr<GameObject> content;  // where the entries go
    Template appTemplate;     // one entry, carrying an AppData
    Ptr<GameObject> spinner;  // shown while the request runs
    // The pop-up's group, for close(); the one on this object when unset.
    Ptr<CanvasGroup> popUp;
    // What the list area says instead of entries, and the button under it.
    Ptr<Text> statusText;
    Ptr<GameObject> retryButton;
    // Asks whether to leave the game (the menu's exit dialog). Without it
    // Exit() does nothing: leaving always asks first.
    std::function<void()> askToQuit;

    static constexpr const char* kFailedText = "Could not load more games";
    static constexpr const char* kEmptyText = "No games to show";
    static constexpr const char* kOfflineText = "More Games needs the network";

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
    // The pop-up's "Quit Game": asks through askToQuit, never quits by itself.
    void Exit();
    // Says why there is no list, with the Retry button or without.
    void showStatus(const std::string& text, bool retry);
    void hideStatus();
    // The Retry button: fetches now when the device can, else says why not.
    void Retry();
    // What the list area says now, "" while it shows entries or loads.
    std::string status() const;

    // Whether a text is a feed: a JSON object holding a "Sheet1" array, within
    // the size and nesting caps. Logs why not.
    static bool parseFeed(std::string_view body, nlohmann::json& out);

    // The pause after `failedTries` (1 or more) failed requests in a row;
    // `jitter` in [-1, 1] moves it by up to a fifth either way.
    static double retryDelaySeconds(int failedTries, double jitter);
    // Failed requests in a row, and when (unscaled seconds) the next may go.
    int failedTries() const { return failedTries_; }
    double nextTryAt() const { return nextTryAt_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    void setSpinner(bool shown);
    void makeEntry(int index, const nlohmann::json& app);
    bool mayStart() const;
    // Keeps a timed wait pending while the pop-up waits to start or to retry.
    Routine keepDeadlines();

    int failedTries_ = 0;
    double nextTryAt_ = 0;
    int entriesMade_ = 0;
    bool inFlight_ = false;

    static const bool resetRegistered;
};

}  // namespace vantor
