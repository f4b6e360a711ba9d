/*
 * Fetches a JSON list of apps, checks it, saves it and builds one entry per app in a pop-up.
 * fixedUpdate drives it: once starting is allowed it sends GetRequest, which passes a usable
 * answer to SetupGames to save and show. The static isLoaded outlasts the pop-up, so a later one
 * builds its list from the saved file without a request. isRequested, failedTries_ and nextTryAt_
 * tie the parts together: GetRequest sets them after a failure, fixedUpdate obeys them,
 * keepDeadlines wakes the loop for them and Retry resets the first and last.
 */
#include "services/MoreGames.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "engine/WebRequest.h"
#include "platform/NetworkReachability.h"
#include "profile/DailyRewardManager.h"
#include "profile/StorageHandler.h"
#include "services/AppData.h"
#include "services/FeedAddress.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace vantor {

bool MoreGames::isLoaded = false;
bool MoreGames::startLoading = false;
// The bool exists so that its initializer registers this function; both flags are static and would
// otherwise keep their values from one pop-up to the next without end.
const bool MoreGames::resetRegistered = StaticRegistry::add([] {
    isLoaded = false;
    startLoading = false;
});

namespace {

constexpr std::size_t kLoggedFeedChars = 2000;

std::string forLog(std::string text, std::size_t shown) {
    if (text.size() > shown) text = text.substr(0, shown) + "...";
    return text;
}

// Values are taken as text; a number (or a true/false) in its JSON form.
std::string textOf(const nlohmann::json& app, std::string_view member) {
    // A missing member, a null, an array or an object all give an empty text, while the number 42
    // gives "42". SetupApp can thus be called for any object.
    auto it = app.find(member);
    if (it == app.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

// The deepest nesting of arrays and objects, stopping once past the cap, so
// nothing recursive ever sees a hostile body.
bool nestingWithin(std::string_view text, int cap) {
    // Brackets inside strings do not count, so quotes and backslashes are followed too: after \"
    // the string is still open. With a cap of 2, "[[1]]" passes and "[[[1]]]" stops at the third
    // bracket. Whether brackets match is left to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > cap) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool MoreGames::canFetch() {
    // The address is tested first; without one the network is not asked at all.
    return FeedAddress::fromSettings(StorageUtilities::StorageHandler::dataFolder()).has_value() &&
           NetworkReachability::isReachable();
}

// The checks run from cheap to costly, size, then nesting, then parsing, so the parser sees only a
// body within both caps. On refusal `out` is left untouched.
bool MoreGames::parseFeed(std::string_view body, nlohmann::json& out) {
    const char* problem = nullptr;
    nlohmann::json value;
    if (body.size() > kMaxFeedBytes) {
        problem = "it is larger than the cap";
    } else if (!nestingWithin(body, kMaxFeedDepth)) {
        problem = "it is nested too deeply";
    } else {
        // The last argument turns exceptions off; a body that is not JSON comes back as a
        // discarded value instead.
        value = nlohmann::json::parse(body, nullptr, false);
        if (value.is_discarded()) problem = "it is not JSON";
        else if (!value.is_object()) problem = "it is not a JSON object";
        else if (!value.contains("Sheet1") || !value["Sheet1"].is_array()) problem = "it has no \"Sheet1\" array";
    }
    if (problem) {
        Log::error(std::string("More games: the feed is refused, ") + problem + " (" + std::to_string(body.size()) +
                   " bytes); no list on this pop-up");
        return false;
    }
    out = std::move(value);
    return true;
}

void MoreGames::awake() {
    const auto address = FeedAddress::fromSettings(StorageUtilities::StorageHandler::dataFolder());
    // The url set here is what start, fixedUpdate and Retry test: while it is empty, none of them
    // sends or schedules a request.
    if (address) {
        API = address->API;
        ANDROID_ID = address->ANDROID_ID;
        url = address->url();
    } else {
        Log::info(std::string("More games: no feed address is set (VANTOR_FEED_URL; or VANTOR_FEED_HOST, "
                              "VANTOR_FEED_DEPLOYMENT and VANTOR_FEED_SHEET; or ") +
                  std::string(FeedAddress::kFileName) + " in the data folder); the list is not fetched");
    }
}

void MoreGames::start() {
    setSpinner(false);
    hideStatus();
    if (!url.empty()) startRoutine(keepDeadlines());
}

// startLoading is static, so a Retry on one pop-up also lets later pop-ups start.
bool MoreGames::mayStart() const { return startLoading || DailyRewardManager::moreGamesMayStart; }

// Doubles the first delay for each further failure up to the maximum, then shifts it by up to a
// fifth either way. The third failure gives four times the first delay if that is under the
// maximum, and a jitter of 0.5 makes it 1.1 times that. As the shift comes last, the result can
// exceed the maximum by a fifth.
double MoreGames::retryDelaySeconds(int failedTries, double jitter) {
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < failedTries && delay < kMaxRetrySeconds; ++i) delay *= 2;
    delay = std::min(delay, kMaxRetrySeconds);
    return delay * (1.0 + 0.2 * std::clamp(jitter, -1.0, 1.0));
}

// Sends nothing itself; it only wakes the loop at the right moments so that fixedUpdate gets to
// run and finds the request due.
Routine MoreGames::keepDeadlines() {
    // Fixed steps do not wake a sleeping window; a timed wait does.
    for (;;) {
        const double now = Engine::current().time().unscaledTime();
        // Ends once there is nothing left to time: the list is loaded, or the request is out and
        // none has failed. GetRequest starts the routine again on a first failure.
        if (isLoaded || (mayStart() && isRequested && failedTries_ == 0)) co_return;
        double wait = kStartPollSeconds;
        // With the next try at 12.0 and the clock at 9.5 it sleeps 2.5 seconds. In other cases it
        // looks again after kStartPollSeconds.
        if (mayStart() && failedTries_ > 0 && !isRequested) wait = std::max(0.0, nextTryAt_ - now);
        // The floor of 0.02 seconds keeps the loop from spinning when the try is already due but
        // not yet sent.
        co_await WaitRealtime(static_cast<float>(std::max(wait, 0.02)));
    }
}

void MoreGames::fixedUpdate() {
    if (!mayStart()) return;
    if (!isLoaded && !isRequested) {
        if (url.empty()) return;
        if (failedTries_ > 0 && Engine::current().time().unscaledTime() < nextTryAt_) return;
        if (!NetworkReachability::isReachable()) {
            Log::info("No Internet Available");
            // This runs at every fixed step while offline, so the text is set only when it is not
            // already showing. Being offline is not counted as a failure and adds no pause.
            if (status() != kOfflineText) showStatus(kOfflineText, true);
            return;
        }
        Log::info("Requesting data");
        // Set before the routine starts, so the next fixed step does not send a second request.
        isRequested = true;
        inFlight_ = true;
        setSpinner(true);
        startRoutine(GetRequest(url));
    } else if (isLoaded && !isVisible) {
        startRoutine(SetupGames());
    }
}

// The address is taken by value because the routine outlives the call; its frame needs a copy of
// its own.
Routine MoreGames::GetRequest(std::string uri) {
    WebRequest::Options options;
    options.maxBodyBytes = kMaxFeedBytes;
    std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(uri), options);
    co_await WaitUntil([&request] { return request->isDone(); });
    inFlight_ = false;
    setSpinner(false);

    const WebRequest::Result result = request->result();
    if (result == WebRequest::Result::ConnectionError || result == WebRequest::Result::ProtocolError) {
        // Asked again after a pause that grows with every failure in a row.
        static std::minstd_rand jitterSource{std::random_device{}()};
        // Spreads the retries, so that many players cut off at the same moment do not all ask
        // again together.
        const double jitter = std::uniform_real_distribution<double>(-1.0, 1.0)(jitterSource);
        ++failedTries_;
        const double delay = retryDelaySeconds(failedTries_, jitter);
        // Uses the same unscaled clock that fixedUpdate and keepDeadlines compare with; the three
        // must stay on one clock.
        nextTryAt_ = Engine::current().time().unscaledTime() + delay;
        // Lets fixedUpdate send the next request once nextTryAt_ is reached.
        isRequested = false;
        Log::error("Error: " + request->error() + "; asking again in " + std::to_string(std::lround(delay)) + " s");
        showStatus(kFailedText, true);
        // The earlier run of keepDeadlines may have ended while the request was out. On later
        // failures it is still looping, since failedTries_ is above zero.
        if (failedTries_ == 1) startRoutine(keepDeadlines());
        co_return;
    }
    failedTries_ = 0;  // an answer came
    if (result == WebRequest::Result::BodyTooLarge) {
        // An answer, just not one to use: stop here like any other bad body.
        Log::error("More games: the feed is refused, " + request->error() + "; no list on this pop-up");
        showStatus(kFailedText, true);
        co_return;
    }
    nlohmann::json feed;
    const bool usable = parseFeed(request->text(), feed);
    // The body has been parsed into its own value, so it is freed before the entries are built.
    request.reset();
    if (!usable) {
        // isRequested stays set: nothing more is sent from this pop-up
        // unless the player asks for it again.
        showStatus(kFailedText, true);
        co_return;
    }
    appData = std::move(feed);
    Log::info("More games feed: " + forLog(appData.dump(), kLoggedFeedChars));
    startRoutine(SetupGames());
}

Routine MoreGames::SetupGames() {
    Log::info("Setting Up More Games");
    // Set first, so that fixedUpdate does not start a second build of a loaded list.
    isVisible = true;
    hideStatus();

    if (isLoaded) {
        std::optional<nlohmann::json> stored;
        try {
            stored = StorageUtilities::StorageHandler::LoadData(kDataFile);
        } catch (const std::exception& e) {
            Log::error(std::string("Exception :") + e.what());
            co_return;
        }
        if (!stored) {
            Log::warning("More games: there is no stored list to show");
            showStatus(kEmptyText, !url.empty());
            co_return;
        }
        const std::size_t shown = std::min(stored->size(), kMaxEntries);
        if (shown < stored->size())
            Log::warning("More games: the stored list has " + std::to_string(stored->size()) + " entries; the first " +
                         std::to_string(kMaxEntries) + " are shown");
        // The position in the list is the entry's number in both branches, so the same app gets
        // the same icon file when the list is read back.
        for (std::size_t i = 0; i < shown; ++i) makeEntry(static_cast<int>(i), (*stored)[i]);
        if (entriesMade_ == 0) showStatus(kEmptyText, !url.empty());
        co_return;
    }

    if (!appData.is_object() || !appData.contains("Sheet1") || !appData["Sheet1"].is_array()) {
        Log::error("More games: no feed to build the list from");
        showStatus(kFailedText, !url.empty());
        co_return;
    }
    // A copy, so cutting it to kMaxEntries leaves appData whole. The cut comes before saving, so
    // the file never holds more entries than are shown.
    nlohmann::json apps = appData["Sheet1"];
    if (apps.size() > kMaxEntries) {
        Log::warning("More games: the feed has " + std::to_string(apps.size()) + " entries; the first " +
                     std::to_string(kMaxEntries) + " are kept");
        apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(kMaxEntries), apps.end());
    }
    bool saved = false;
    try {
        StorageUtilities::StorageHandler::SaveData(apps, kDataFile);
        saved = true;
    } catch (const std::exception& e) {
        Log::error(std::string("Exception :") + e.what());
    }
    // A long list must not stall a frame.
    for (std::size_t i = 0; i < apps.size(); ++i) {
        makeEntry(static_cast<int>(i), apps[i]);
        // No pause follows the last entry: with 10 entries and 5 per frame it waits once, after
        // the fifth.
        if ((i + 1) % kEntriesPerFrame == 0 && i + 1 < apps.size()) co_await NextFrame();
    }
    if (entriesMade_ == 0) showStatus(kEmptyText, true);
    // Without the file a later pop-up would find nothing; it fetches again.
    // An empty list is not kept as loaded: a Retry asks the feed again.
    if (saved && entriesMade_ > 0) isLoaded = true;
}

// entriesMade_ grows only when an entry was really set up, as SetupGames and Retry take zero to
// mean that there is no list to see. An entry left out still uses up its index, so the others keep
// their numbers.
void MoreGames::makeEntry(int index, const nlohmann::json& app) {
    if (!app.is_object()) {
        Log::warning("More games: entry " + std::to_string(index) + " of the list is not an object; it is left out");
        return;
    }
    GameObject* parent = content.get();
    if (!parent) {
        Log::error("More games: no content to place the entries in");
        return;
    }
    GameObject* entry = Engine::current().instantiate(appTemplate, parent);
    AppData* data = entry ? entry->getComponent<AppData>() : nullptr;
    if (!data) {
        Log::error("More games: the entry template made no AppData");
        // Removes the half-made object, which would otherwise stay in the list as an empty row.
        if (entry) Engine::current().destroy(entry);
        return;
    }
    data->SetupApp(index, textOf(app, appName), textOf(app, packageName), textOf(app, imageUrl));
    ++entriesMade_;
}

void MoreGames::setSpinner(bool shown) {
    if (GameObject* s = spinner.get()) s->setActive(shown);
    // The spinner and the status text with its Retry button exclude each other. A caller that
    // wants a message after loading must turn the spinner off and then call showStatus, as
    // GetRequest does.
    if (shown) hideStatus();
}

void MoreGames::showStatus(const std::string& text, bool retry) {
    if (Text* t = statusText.get()) {
        t->text = text;
        t->gameObject().setActive(true);
    }
    if (GameObject* b = retryButton.get()) b->setActive(retry);
}

void MoreGames::hideStatus() {
    if (Text* t = statusText.get()) {
        t->text.clear();
        t->gameObject().setActive(false);
    }
    if (GameObject* b = retryButton.get()) b->setActive(false);
}

// Reads the text back from the screen, so a hidden or missing text counts as no status.
std::string MoreGames::status() const {
    const Text* t = statusText.get();
    return t && t->gameObject().activeSelf() ? t->text : std::string();
}

// Asks for the list again at the player's wish, skipping the pause after a failure. Starting is
// allowed from here on, even if it was not before.
void MoreGames::Retry() {
    if (url.empty()) {
        showStatus(kEmptyText, false);
        return;
    }
    if (!NetworkReachability::isReachable()) {
        Log::info("More games: Retry while offline");
        showStatus(kOfflineText, true);
        return;
    }
    hideStatus();
    startLoading = true;
    // Comes before the flags are reset; clearing isRequested with a request still out would let
    // fixedUpdate send another beside it.
    if (inFlight_) return;  // the answer to the last request is on its way
    Log::info("More games: Retry");
    // Only when nothing is on screen: with entries present, building again would add them a second
    // time.
    if (entriesMade_ == 0) {
        // A refused or empty list is asked for again, not read back.
        isLoaded = false;
        isVisible = false;
    }
    isRequested = false;
    nextTryAt_ = 0;  // now; failedTries_ still sets the pause after another failure
    // The earlier run may have ended, and without one a sleeping window would not wake to send the
    // request.
    startRoutine(keepDeadlines());
}

void MoreGames::close() {
    CanvasGroup* group = popUp ? popUp.get() : gameObject().getComponent<CanvasGroup>();
    if (!group) {
        Log::error("More games: no pop-up group to close");
        return;
    }
    // Alpha alone would only make the pop-up invisible while it still caught clicks, so the other
    // two are cleared as well. The object is not deactivated or destroyed here.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
}

void MoreGames::Exit() {
    // The decision lies with the callback; nothing here ends the game, with or without it.
    if (askToQuit) {
        askToQuit();
        return;
    }
    Log::warning("More games: no dialog to ask whether to leave; the game goes on");
}

}  // namespace vantor
