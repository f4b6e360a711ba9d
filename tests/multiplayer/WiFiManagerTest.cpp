// The lobby's Wi-Fi and hotspot buttons over a recording switch, and the
// desktop switch when its tool is missing.

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "multiplayer/WiFiManager.h"
#include "platform/NmcliWifiSwitch.h"
#include "platform/WifiSwitch.h"
#include "scenes/ServiceObjects.h"
#include "tests/profile/ShownToasts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Stands in for the system's Wi-Fi. It fails in two ways: a refusal is recorded and answers false,
// while a broken service throws before anything is recorded or changed.
class RecordingWifi final : public WifiSwitch {
public:
    // Starts switched on, so the first press of the Wi-Fi button has to ask for off.
    bool wifi = true;
    bool refuse = false;
    bool broken = false;
    // Apart from broken, so that the hotspot call can throw while the step before it, switching
    // Wi-Fi off, still works.
    bool apBroken = false;
    std::string refusal;  // what the system says when it refuses
    std::vector<std::string> calls;
    bool isWifiEnabled() override {
        if (broken) throw std::runtime_error("no wifi service");
        return wifi;
    }
    bool setWifiEnabled(bool enabled) override {
        if (broken) throw std::runtime_error("no wifi service");
        // Recorded before the refusal is looked at: calls lists what was asked for, not what
        // succeeded.
        calls.push_back(enabled ? "wifi on" : "wifi off");
        if (refuse) return false;
        wifi = enabled;
        return true;
    }
    bool setWifiApEnabled(const std::string& ssid, const std::string& key, bool enabled) override {
        if (apBroken) throw std::runtime_error("no hotspot service");
        // Only the key's length goes into the record, which is enough to see that a key was
        // passed.
        calls.push_back("ap " + ssid + (enabled ? " on" : " off") + " key of " + std::to_string(key.size()));
        return !refuse;
    }
    std::string lastRefusal() const override { return refusal; }
};

class WiFiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        // The switch is shared by the whole process, so the one found here is kept for TearDown to
        // put back. Without that, later tests would still talk to this recorder.
        old_ = WifiSwitch::install(wifi_);
        registerMessageTemplate();
        object_ = GameObject::create("NetworkManager");
        manager_ = object_->addComponent<WiFiManager>();
    }
    void TearDown() override {
        WifiSwitch::install(old_);
        Log::removeSink(log_);
    }
    // The one toast on screen, or "" with none.
    std::string toast() {
        // More than one toast is a failure in itself, so a test that presses several buttons has
        // to call clearToasts() in between.
        const auto toasts = testsupport::shownToasts(driver_.engine());
        EXPECT_LE(toasts.size(), 1u);
        return toasts.empty() ? std::string() : toasts.back().text;
    }
    void clearToasts() {
        for (const auto& root : driver_.engine().roots())
            if (root->name() == "Message(Clone)") driver_.engine().destroy(root.get());
        // A frame is run after the removals, so that the next press starts from a screen without
        // toasts.
        driver_.step();
    }

    // Members are destroyed in reverse order, so the driver, declared first, outlives the object
    // and the switch below it.
    HeadlessDriver driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::shared_ptr<RecordingWifi> wifi_ = std::make_shared<RecordingWifi>();
    std::shared_ptr<WifiSwitch> old_;
    std::unique_ptr<GameObject> object_;
    WiFiManager* manager_ = nullptr;
};

TEST_F(WiFiManagerTest, TheWifiButtonSwitchesToTheOppositeState) {
    manager_->EnableWifi();
    manager_->EnableWifi();
    // The recorder starts on: the first press reads on and asks for off, the second reads the
    // stored off and asks for on.
    EXPECT_EQ(wifi_->calls, (std::vector<std::string>{"wifi off", "wifi on"}));
    EXPECT_TRUE(log_->contains("Trying to turn on Wi-Fi with setWifiEnabled"));
}

TEST_F(WiFiManagerTest, TheHotspotSwitchesWifiOffFirstAndKeepsItsKeyOutOfTheLog) {
    manager_->EnableHotSpot();
    // The order matters here: Wi-Fi has to be off before the hotspot is asked for.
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
    // refuse is still set from above, but the recorder throws before it looks at it, so this call
    // takes the exception's path.
    wifi_->apBroken = true;
    EXPECT_FALSE(manager_->setWifiApEnabled(true));
    EXPECT_TRUE(log_->contains("Exception in setAPEnabled no hotspot service"));
}

TEST_F(WiFiManagerTest, EachButtonSaysOnScreenWhatCameOfIt) {
    enum class Fault { None, Refused, RefusedWithReason, Broken };
    struct Case {
        const char* what;
        bool hotspot;
        Fault fault;
        const char* toast;
    };
    const Case cases[] = {
        {"wifi switched", false, Fault::None, "Wi-Fi is off"},
        {"wifi refused", false, Fault::Refused, "Wi-Fi could not be switched: the system refused"},
        {"wifi refused with a reason", false, Fault::RefusedWithReason,
         "Wi-Fi could not be switched: No Wi-Fi device found."},
        {"wifi service missing", false, Fault::Broken, "Wi-Fi could not be switched: no wifi service"},
        {"hotspot opened", true, Fault::None, "Hotspot \"VantorAP\" is open"},
        {"hotspot refused", true, Fault::Refused, "Could not open a hotspot: the system refused"},
        {"hotspot refused with a reason", true, Fault::RefusedWithReason,
         "Could not open a hotspot: No Wi-Fi device found."},
        {"hotspot service missing", true, Fault::Broken, "Could not open a hotspot: no hotspot service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearToasts();
        wifi_->wifi = true;
        // The same recorder serves every case, so each flag is set back first; otherwise one
        // case's fault would leak into the next.
        wifi_->broken = wifi_->apBroken = false;
        wifi_->refusal.clear();
        // Both kinds of refusal answer false and differ only in the system's words. With none, the
        // toast falls back on "the system refused".
        wifi_->refuse = c.fault == Fault::Refused || c.fault == Fault::RefusedWithReason;
        if (c.fault == Fault::RefusedWithReason) wifi_->refusal = "No Wi-Fi device found.";
        // The conditional picks which flag to set. For the hotspot only apBroken is set, so Wi-Fi
        // still goes off and the toast tells of the hotspot service.
        if (c.fault == Fault::Broken) (c.hotspot ? wifi_->apBroken : wifi_->broken) = true;
        if (c.hotspot)
            manager_->EnableHotSpot();
        else
            manager_->EnableWifi();
        EXPECT_EQ(toast(), c.toast);
    }
}

// nmcli itself, standing in for by a script that refuses as nmcli does:
// its last line, without "Error: ", is the reason on screen.
TEST_F(WiFiManagerTest, TheDesktopSwitchPassesOnWhatNmcliSaysWhenItRefuses) {
    test::TempDir dir;
    const std::string tool = (dir.path() / "nmcli").string();
    {
        // The inner block closes the stream before the script is run: until then its text may not
        // be written out, and a file open for writing may not be started.
        std::ofstream script(tool);
        // Asked for the state with exactly two arguments, the script answers "enabled". With a
        // third, as when switching, or with any other command, it writes two lines to the error
        // output and exits with 10.
        script << "#!/bin/sh\n"
                  "if [ \"$1 $2\" = \"radio wifi\" ] && [ $# -eq 2 ]; then echo enabled; exit 0; fi\n"
                  "echo 'Warning: something first' >&2\n"
                  "echo 'Error: No Wi-Fi device found.' >&2\n"
                  "exit 10\n";
    }
    // A file made by a stream isn't executable, and the rest of the test means nothing if the
    // script can't run.
    ASSERT_EQ(::chmod(tool.c_str(), 0700), 0);
    auto desktop = std::make_shared<NmcliWifiSwitch>();
    desktop->program = tool;
    // The recorder that this replaces is let go of here; old_ still holds the switch from before
    // the test, which TearDown puts back.
    WifiSwitch::install(desktop);

    EXPECT_FALSE(desktop->setWifiEnabled(false));
    EXPECT_EQ(desktop->lastRefusal(), "No Wi-Fi device found.");
    // The state query succeeds, so the button gets as far as switching, and the toast carries the
    // refusal of that step.
    manager_->EnableWifi();
    EXPECT_EQ(toast(), "Wi-Fi could not be switched: No Wi-Fi device found.");
    clearToasts();
    manager_->EnableHotSpot();
    EXPECT_EQ(toast(), "Could not open a hotspot: No Wi-Fi device found.");
}

TEST_F(WiFiManagerTest, TheDesktopSwitchWithoutItsToolFailsClearly) {
    auto desktop = std::make_shared<NmcliWifiSwitch>();
    desktop->program = "vantor-no-such-nmcli";
    WifiSwitch::install(desktop);
    EXPECT_FALSE(manager_->isWifiEnabled());
    EXPECT_TRUE(log_->contains("Exception in isWifiEnabled vantor-no-such-nmcli"));
    EXPECT_FALSE(manager_->setWifiApEnabled(true));
    EXPECT_TRUE(log_->contains("Exception in setAPEnabled"));
    manager_->EnableWifi();
    // toast() allows one toast at most, so the direct calls above must have left none on screen;
    // only the button speaks to the player.
    EXPECT_EQ(toast(), "Wi-Fi could not be switched: vantor-no-such-nmcli can't be started: No such file or directory");
}

}  // namespace
}  // namespace vantor
