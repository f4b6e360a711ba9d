/*
 * Runs the pop-up in a headless engine whose feed and icons come from a local server, with helpers
 * to prepare the answers and read back what was built. A test usually registers answers with
 * serveApps, writes feed.json with setSheet, calls openPopUp, and then steps frames until the
 * entries it waits for appear. SetUp puts the data folder, CA file and log sink in place before
 * the engine starts, and TearDown drops the engine before undoing them.
 */
#pragma once

// The more-games pop-up against the tests' own HTTPS server: a feed address
// pointing at it (feed.json in a fresh data folder), its certificate trusted
// through the extra CA file, the network reported reachable, and store links
// recorded instead of opened.

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Png.h"
#include "engine/WebRequest.h"
#include "platform/NetworkReachability.h"
#include "platform/StoreLinks.h"
#include "profile/StorageHandler.h"
#include "scenes/MoreGamesPanel.h"
#include "services/AppData.h"
#include "services/MoreGames.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestHttpsServer.h"
#include "tests/support/WorkerWait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::test {

class MoreGamesFixture : public ::testing::Test {
protected:
    static constexpr const char* kDeployment = "AKfy-test_1";
    // At 0.02 s a frame, step(50) plays one second.
    static constexpr float kDt = 0.02f;  // one fixed step a frame

    // The certificate's file goes into keys_ and the server is given the certificate, so the
    // members must stay declared in the order keys_, certificate_, server_; they are initialised
    // in that order, whatever this list says.
    MoreGamesFixture() : certificate_("127.0.0.1", keys_.path() / "server.pem"), server_(certificate_) {}

    void SetUp() override {
        for (const char* name : kFeedVariables) {
            const char* value = std::getenv(name);
            // One slot is pushed for each variable, set or not, so that slot i matches
            // kFeedVariables[i] in TearDown; nullopt keeps an unset variable apart from one set to
            // an empty text.
            savedEnvironment_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        StorageUtilities::StorageHandler::setDataFolder(data_.path());
        WebRequest::setExtraCaFile(certificate_.pemFile());
        Log::addSink(log_);
        startEngine();
    }

    void TearDown() override {
        driver_.reset();
        Log::removeSink(log_);
        WebRequest::setExtraCaFile({});
        StorageUtilities::StorageHandler::setDataFolder({});
        for (std::size_t i = 0; i < std::size(kFeedVariables); ++i) {
            if (savedEnvironment_[i]) setenv(kFeedVariables[i], savedEnvironment_[i]->c_str(), 1);
            else unsetenv(kFeedVariables[i]);
        }
    }

    // A new run of the application: process-wide fields start afresh.
    void startEngine() {
        popUp_ = nullptr;
        // The old driver has to go first: the assignment below would otherwise construct the new
        // engine while the old one still exists, and free the old one only afterwards.
        driver_.reset();
        driver_ = std::make_unique<HeadlessDriver>(EngineOptions{}, kDt);
        NetworkReachability::setReachable(true);
        StoreLinks::setOpener([this](const std::vector<std::string>& argv) {
            opened_.push_back(argv);
            return true;
        });
    }

    HeadlessDriver& d() { return *driver_; }
    Engine& engine() { return driver_->engine(); }
    void step(int frames = 1) { driver_->step(frames); }
    bool stepUntil(const std::function<bool()>& pred) { return test::stepUntil(engine(), pred, kDt); }
    // As the menu shows it: opaque and taking clicks.
    void showPopUp() {
        auto* group = popUp_->getComponent<CanvasGroup>();
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }

    // The feed address as an installation sets it: host, deployment, sheet.
    void setSheet(const std::string& sheet) {
        std::ofstream(data_.path() / "feed.json")
            << nlohmann::json{{"host", "127.0.0.1:" + std::to_string(server_.port())},
                              {"deployment", kDeployment},
                              {"sheet", sheet}}
                   .dump();
    }
    // The path and query under which the server must register the feed, spelled as FeedAddress
    // joins them: sheet twelve gives /macros/s/AKfy-test_1/exec?id=twelve.
    static std::string feedTarget(const std::string& sheet) {
        return std::string("/macros/s/") + kDeployment + "/exec?id=" + sheet;
    }

    // A fresh pop-up in the scene; a previous one is removed.
    MoreGames* openPopUp() {
        // A frame runs between destroying the old pop-up and adding the new one. The new one has
        // not been through a frame when this returns, so a test can look at it before its first
        // step.
        if (popUp_) engine().destroy(popUp_.get());
        step();
        popUp_ = engine().addRoot(MoreGamesPanel::build(600));
        return moreGames();
    }
    MoreGames* moreGames() { return popUp_ ? popUp_->getComponent<MoreGames>() : nullptr; }
    // Needs an open pop-up: moreGames() gives nullptr before openPopUp, and content, entries,
    // entry and spinnerShown follow it unchecked.
    GameObject* content() { return moreGames()->content.get(); }
    std::size_t entries() { return content()->childCount(); }
    AppData* entry(std::size_t i) { return content()->child(i)->getComponent<AppData>(); }
    bool spinnerShown() { return moreGames()->spinner->activeSelf(); }
    SpritePtr templateIcon() { return MoreGamesPanel::makeEntry()->getComponent<AppData>()->appIcon->sprite; }

    // Icon i: 4 x 4 pixels of its own colour.
    static PngImage iconPicture(int i) {
        PngImage image;
        image.width = 4;
        image.height = 4;
        // Red carries the number: icon 3 is (35, 100, 200, 255) in all 16 pixels. 10 * i + 5 fits
        // a byte up to i = 25.
        for (int p = 0; p < 16; ++p) image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(10 * i + 5), 100, 200, 255});
        return image;
    }
    static std::string iconTarget(int i) { return "/icons/" + std::to_string(i) + ".png"; }
    void serveIcon(int i) {
        const auto png = *Png::encode(iconPicture(i));
        TestResponse r;
        r.body.assign(png.begin(), png.end());
        r.contentType = "image/png";
        server_.answer(iconTarget(i), r);
    }

    nlohmann::json app(int i) {
        return {{"App_Name", "Game " + std::to_string(i)},
                {"Package_Name", "com.maker.game" + std::to_string(i)},
                {"Image", server_.url(iconTarget(i))}};
    }
    static TestResponse feed(const nlohmann::json& apps) {
        TestResponse r;
        r.body = nlohmann::json{{"Sheet1", apps}, {"Sheet2", "ignored"}}.dump();
        return r;
    }
    // A sheet of n apps, with all their icons.
    void serveApps(const std::string& sheet, int n) {
        nlohmann::json apps = nlohmann::json::array();
        for (int i = 0; i < n; ++i) {
            apps.push_back(app(i));
            serveIcon(i);
        }
        server_.answer(feedTarget(sheet), feed(apps));
    }

    static std::filesystem::path iconFile(int i) { return AppData::iconFile(i); }
    // Gives nothing both for an absent file and for one that does not decode, so it can be polled
    // while downloads are still under way.
    static std::optional<PngImage> iconOnDisk(int i) {
        std::ifstream in(iconFile(i), std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto decoded = Png::decode(bytes);
        if (!decoded) return std::nullopt;
        return decoded.image;
    }
    // Whether entry i shows icon picture `picture`.
    bool shows(std::size_t i, int picture) {
        // The sprite on the image must be the very one held in iconSprite, and its size and every
        // byte must match, so another entry's picture fails.
        const SpritePtr& s = entry(i)->appIcon->sprite;
        return s && s == entry(i)->iconSprite && s->width == 4 && s->height == 4 &&
               s->pixels == iconPicture(picture).rgba;
    }

    static constexpr const char* kFeedVariables[] = {"VANTOR_FEED_URL", "VANTOR_FEED_HOST", "VANTOR_FEED_DEPLOYMENT",
                                                     "VANTOR_FEED_SHEET"};

    TempDir keys_;
    TempDir data_;
    TestCertificate certificate_;
    TestHttpsServer server_;
    std::unique_ptr<HeadlessDriver> driver_;
    Ptr<GameObject> popUp_;
    std::vector<std::vector<std::string>> opened_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::vector<std::optional<std::string>> savedEnvironment_;
};

}  // namespace vantor::test
