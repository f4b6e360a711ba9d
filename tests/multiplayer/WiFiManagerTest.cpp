// The lobby's Wi-Fi and hotspot buttons over a recording switch, and the
// desktop switch when its tool is missing.

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "multiplayer/WiFiManager.h"
#include "platform/NmcliWifiSwitch.h"
#include "platform/WifiSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Stands in for the platform's Wi-Fi so that tests can read back the order of requests and choose
// how each one fails. A refusal returns false, while the two broken flags throw, because the
// manager has to cope with both.
class RecordingWifi final : public WifiSwitch {
public:
    bool wifi = true;
    bool refuse = false;
    bool broken = false;
    bool apBroken = false;
    std::vector<std::string> calls;
    bool isWifiEnabled() override {
        if (broken) throw std::runtime_error("no wifi service");
        return wifi;
    }
    bool setWifiEnabled(bool enabled) override {
        // Recorded before the refusal check, so a refused request still shows up in calls while
        // the stored state stays as it was.
        calls.push_back(enabled ? "wifi on" : "wifi off");
        if (refuse) return false;
        wifi = enabled;
        return true;
    }
    bool setWifiApEnabled(const std::string& ssid, const std::string& key, bool enabled) override {
        // Throws before recording, so a broken hotspot leaves no entry in calls.
        if (apBroken) throw std::runtime_error("no hotspot service");
        // Only the key's length goes into the entry, which lets a test check the key's size
        // without comparing its random letters.
        calls.push_back("ap " + ssid + (enabled ? " on" : " off") + " key of " + std::to_string(key.size()));
        return !refuse;
    }
};

class WiFiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        old_ = WifiSwitch::install(wifi_);
        object_ = GameObject::create("NetworkManager");
        manager_ = object_->addComponent<WiFiManager>();
    }
    void TearDown() override {
        // Puts back the switch that SetUp replaced, even when a test has installed a third one in
        // between, so later tests do not inherit it.
        WifiSwitch::install(old_);
        Log::removeSink(log_);
    }
    HeadlessDriver driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::shared_ptr<RecordingWifi> wifi_ = std::make_shared<RecordingWifi>();
    std::shared_ptr<WifiSwitch> old_;
    std::unique_ptr<GameObject> object_;
    WiFiManager* manager_ = nullptr;
};

TEST_F(WiFiManagerTest, TheWifiButtonSwitchesToTheOppositeState) {
    // The fake starts with Wi-Fi on, so the first press asks for off and the second, reading the
    // stored false, asks for on.
    manager_->EnableWifi();
    manager_->EnableWifi();
    EXPECT_EQ(wifi_->calls, (std::vector<std::string>{"wifi off", "wifi on"}));
    EXPECT_TRUE(log_->contains("Trying to turn on Wi-Fi with setWifiEnabled"));
}

TEST_F(WiFiManagerTest, TheHotspotSwitchesWifiOffFirstAndKeepsItsKeyOutOfTheLog) {
    manager_->EnableHotSpot();
    EXPECT_EQ(wifi_->calls, (std::vector<std::string>{"wifi off", "ap VantorAP on key of 10"}));
    const std::string key = WiFiManager::hotspotKey();
    EXPECT_EQ(key.size(), 10u);
    for (char c : key) EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(WiFiManager::hotspotKey(), key);  // made once, then kept
    EXPECT_FALSE(log_->contains(key));
}

TEST_F(WiFiManagerTest, FailuresAreLoggedWithTheirPrefixAndAnswerFalse) {
    wifi_->refuse = true;
    EXPECT_FALSE(manager_->setWifiApEnabled(true));
    wifi_->broken = true;
    EXPECT_FALSE(manager_->isWifiEnabled());
    EXPECT_TRUE(log_->contains("Exception in isWifiEnabled no wifi service"));
    wifi_->apBroken = true;
    EXPECT_FALSE(manager_->setWifiApEnabled(true));
    // The logged prefix says setAPEnabled although the method is setWifiApEnabled, so a search of
    // the log must use the shorter word.
    EXPECT_TRUE(log_->contains("Exception in setAPEnabled no hotspot service"));
}

TEST_F(WiFiManagerTest, TheDesktopSwitchWithoutItsToolFailsClearly) {
    auto desktop = std::make_shared<NmcliWifiSwitch>();
    // A program name that should not exist on the machine makes starting the tool fail, and the
    // manager must turn that into false plus a log line.
    desktop->program = "vantor-no-such-nmcli";
    WifiSwitch::install(desktop);
    EXPECT_FALSE(manager_->isWifiEnabled());
    EXPECT_TRUE(log_->contains("Exception in isWifiEnabled vantor-no-such-nmcli"));
    EXPECT_FALSE(manager_->setWifiApEnabled(true));
    EXPECT_TRUE(log_->contains("Exception in setAPEnabled"));
}

}  // namespace
}  // namespace vantor
