/*
 * Fills one entry of a list of apps and gets its icon on screen. SetupApp stores the entry's data,
 * decides whether its button may work, then calls SetAppIcon, which either shows the picture kept
 * on disk or starts the routine GetText to fetch it. Both ways end in showPicture, and a fetched
 * picture is also written to disk for the next time. The entries share one count of running
 * downloads, so an entry may wait for others before its own request goes out.
 */
#include "services/AppData.h"

#include "services/AdManager.h"
#include "services/Toast.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/Text.h"
#include "engine/StaticRegistry.h"
#include "engine/WebRequest.h"
#include "platform/StoreLinks.h"
#include "profile/StorageHandler.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace vantor {

namespace {

// Feed texts can be anything; a log line shows only the start of one.
std::string forLog(const std::string& text) {
    // A text of 120 characters is logged whole; one of 121 becomes its first 120 and three dots.
    constexpr std::size_t kShown = 120;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

bool isHttps(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

// The size is asked for before anything is read, so a file over the cap is never loaded into
// memory. A file that is missing, too large or cannot be opened gives nothing rather than an
// exception.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file, std::size_t cap) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > cap) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that became shorter after its size was taken counts as unreadable, so the caller
    // never gets a buffer with an unfilled tail.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

// Beside the target and renamed over it, so a reader never sees half a file.
bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // The result is not looked at here: if the folder is still missing, opening the temporary file
    // fails and that is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below, so the file is complete and
        // no longer held open by then.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Written bytes may still sit in the stream's buffer; flushing first lets the check below
        // see a full disk too.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path AppData::iconFile(std::int32_t id) {
    return StorageUtilities::StorageHandler::dataFolder() / ("app" + std::to_string(id) + ".png");
}

// The id and the icon address must be set before SetAppIcon runs, as it and the download read them
// from the members.
void AppData::SetupApp(std::int32_t newId, std::string App_Name, std::string Package_Name, std::string Image) {
    id = newId;
    packageName = std::move(Package_Name);
    appIconUrl = std::move(Image);
    if (Text* label = appName.get()) label->text = App_Name;

    // Decided once and kept, so the button's state and the check in OnClick always agree.
    hasStoreLink_ = StoreLinks::isValidPackageName(packageName);
    if (!hasStoreLink_)
        Log::error("More games: entry " + std::to_string(id) + " (\"" + forLog(App_Name) +
                   "\") has the package name \"" + forLog(packageName) +
                   "\", which is not letters, digits, '.' and '_'; it is shown without a store link");
    if (Button* button = storeButton.get()) button->interactable = hasStoreLink_;

    SetAppIcon();
}

void AppData::SetAppIcon() {
    const std::filesystem::path file = iconFile(id);
    std::error_code ec;
    // An error while looking counts as "not there" and leads to a download.
    if (!std::filesystem::exists(file, ec)) {
        startRoutine(GetText());
        return;
    }
    // A cached icon can be no larger than a downloaded one.
    const auto bytes = readFile(file, kMaxIconBytes);
    // A failed read leaves this empty with its own error text, so an unreadable file and a bad PNG
    // share the branch below.
    Png::Decoded decoded;
    if (bytes) decoded = Png::decode(*bytes, kMaxIconPixels);
    else decoded.error = "unreadable or larger than " + std::to_string(kMaxIconBytes) + " bytes";
    if (!decoded) {
        Log::warning("More games: the icon file " + file.string() + " is not a usable PNG (" + decoded.error +
                     "); it is downloaded again");
        std::filesystem::remove(file, ec);
        startRoutine(GetText());
        return;
    }
    showPicture(decoded.image.width, decoded.image.height, std::move(decoded.image.rgba));
}

namespace {

// Shared by all entries, since the limit holds for the whole process and not per entry.
int runningDownloads = 0;
const bool downloadsResetRegistered = StaticRegistry::add([] { runningDownloads = 0; });

// Holds one of the download slots for as long as it lives, however the
// routine ends (finished, or dropped with its entry).
class DownloadSlot {
public:
    DownloadSlot() { ++runningDownloads; }
    ~DownloadSlot() { --runningDownloads; }
    DownloadSlot(const DownloadSlot&) = delete;
    DownloadSlot& operator=(const DownloadSlot&) = delete;
};

}  // namespace

int AppData::downloadsRunning() { return runningDownloads; }

// The address is checked before the wait, so a refused entry never takes a slot. The slot is then
// held through fetching, decoding and storing, and each co_return gives it back.
Routine AppData::GetText() {
    if (!isHttps(appIconUrl)) {
        Log::warning("More games: the icon address \"" + forLog(appIconUrl) + "\" of entry " + std::to_string(id) +
                     " is not https; it is not fetched");
        co_return;
    }
    co_await WaitUntil([] { return runningDownloads < kMaxDownloads; });
    // Taken straight after the wait with no other co_await between; a pause here would let other
    // routines pass the same test and exceed the limit.
    const DownloadSlot slot;
    WebRequest::Options options;
    options.maxBodyBytes = kMaxIconBytes;
    std::unique_ptr<WebRequest> request = WebRequest::Get(appIconUrl, options);
    co_await WaitUntil([&request] { return request->isDone(); });

    if (!request->succeeded()) {
        Log::error("More games: the icon of entry " + std::to_string(id) + " could not be fetched: " +
                   request->error());
        co_return;
    }
    Png::Decoded decoded = Png::decode(request->bytes(), kMaxIconPixels);
    // The downloaded bytes are not needed after decoding, so they are freed before the picture is
    // encoded.
    request.reset();
    if (!decoded) {
        Log::error("More games: the icon of entry " + std::to_string(id) + " is not usable: " + decoded.error);
        co_return;
    }
    std::string error;
    // Must come before showPicture, which moves the pixels out of the decoded image. The stored
    // file is therefore a fresh encoding, not the bytes the server sent.
    const auto png = Png::encode(decoded.image, &error);
    showPicture(decoded.image.width, decoded.image.height, std::move(decoded.image.rgba));
    // By now the picture is on screen, so a failure to encode or write costs only the stored copy.
    if (!png || !writeFile(iconFile(id), *png, error))
        Log::error("More games: the icon of entry " + std::to_string(id) + " is not stored: " + error);
}

// Takes the pixels by value so that callers can move them in without a copy. The sprite is kept in
// iconSprite even when there is no Image to show it.
void AppData::showPicture(int width, int height, std::vector<std::uint8_t> rgba) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "moregames/app" + std::to_string(id);
    sprite->width = width;
    sprite->height = height;
    sprite->pixels = std::move(rgba);
    iconSprite = sprite;
    if (Image* image = appIcon.get()) image->sprite = iconSprite;
}

void AppData::OnClick() {
    // Checked again here because OnClick is public and can be called without going through the
    // button.
    if (!hasStoreLink_) {
        Log::warning("More games: entry " + std::to_string(id) + " has no store link");
        return;
    }
    if (!StoreLinks::openAppPage(packageName)) Toast::ShowToast(AdManager::kNoBrowser, Toast::BOTTOM, Toast::MEDIUM);
}

}  // namespace vantor
