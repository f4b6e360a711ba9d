/*
 * Drives name editing in the menu's profile panel through simulated clicks and keys, and checks
 * the PlayerName rules directly. The fixture stores a name before opening the menu and the panel,
 * so its tests begin with the panel open and no edit under way. Typing changes the field first;
 * Enter or Save then carries the text to the settings, where the tests compare it with what the
 * panel and the menu show.
 */
#include "engine/InputField.h"
#include "profile/PlayerName.h"
#include "tests/shell/ShellFixture.h"

#include <functional>
#include <string>

namespace vantor {
namespace {

// The tests count on these three letters: three Backspaces empty the field, and the expected
// results "Adbert" and "Adalovelace" are built on them.
constexpr const char* kStored = "Ada";

// The profile panel of the real menu, with a stored name.
class ProfileNameTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine().settings().setInt("isFirstGameLaunch", 1);
        engine().settings().setInt("coins", 10000);
        engine().settings().setString("UeserName", kStored);
        openMenu();
        ASSERT_TRUE(d().click("ProfileButton"));
        d().step();
    }

    std::string stored() { return engine().settings().getString("UeserName"); }
    InputField* field() { return d().findComponent<InputField>("NameInput"); }

    // Editing begins behind the last letter of the stored name, so Backspace removes from its end
    // and typed text is appended.
    void startEditing() {
        ASSERT_TRUE(d().click("EditNameButton"));
        d().step();
        ASSERT_NE(field(), nullptr);
        ASSERT_TRUE(field()->isFocused());
    }
};

TEST_F(ProfileNameTest, TheFieldStartsWithTheStoredName) {
    startEditing();
    EXPECT_EQ(field()->text(), kStored);
    EXPECT_TRUE(active("SaveNameButton"));
    EXPECT_FALSE(active("EditNameButton"));
}

// Every way out of an edit but Enter and Save leaves the stored name alone.
TEST_F(ProfileNameTest, LeavingAnEditAnyOtherWayKeepsTheStoredName) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool panelStaysOpen;
    };
    const Case cases[] = {
        {"Back", [this] { ASSERT_TRUE(d().click("ProfileBackButton")); }, false},
        {"a tap elsewhere", [this] { d().clickAt({640, 60}); }, true},
        {"Escape", [this] { d().pressKey(Key::Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp opened the panel for the first case; later cases find it closed, because each pass
        // ends with the panel shut.
        if (!active("UserProfile")) {
            ASSERT_TRUE(d().click("ProfileButton"));
            d().step();
        }
        startEditing();
        // Makes the unsaved text differ from the stored name ("Ada" less one letter, plus "bert");
        // otherwise the checks for an unchanged name would prove nothing.
        d().pressKey(Key::Backspace);
        d().type("bert");
        ASSERT_EQ(field()->text(), "Adbert");
        c.leave();
        d().step(2);
        EXPECT_EQ(stored(), kStored);
        EXPECT_EQ(active("UserProfile"), c.panelStaysOpen);
        if (c.panelStaysOpen) {
            EXPECT_FALSE(field()->isFocused());
        }
        // Closing the panel after the tap elsewhere also shows that the abandoned text is not
        // stored later, on the way out.
        if (active("UserProfile")) {
            ASSERT_TRUE(d().click("ProfileBackButton"));
            d().step();
        }
        EXPECT_EQ(d().text("MenuUserName"), kStored);
        EXPECT_EQ(stored(), kStored);
    }
}

TEST_F(ProfileNameTest, EnterWithALongPasteStoresTheBoundedName) {
    startEditing();
    for (int i = 0; i < 3; ++i) d().pressKey(Key::Backspace);
    std::string paste;
    // The letters run in alphabetical order, so a cut at the wrong place shows: with a bound of 20
    // the name must be "a" to "t". Being ASCII, the paste can be cut by bytes with substr.
    for (int i = 0; i < 200; ++i) paste += static_cast<char>('a' + i % 26);
    d().type(paste);
    d().pressKey(Key::Enter);
    d().step();
    EXPECT_EQ(stored(), paste.substr(0, PlayerName::kMaxLength));
    EXPECT_EQ(d().text("ProfileName"), paste.substr(0, PlayerName::kMaxLength));
    EXPECT_EQ(d().text("MenuUserName"), paste.substr(0, PlayerName::kMaxLength));
}

// What the keyboard (or a paste) brings that could hide or turn the text
// around never reaches the field, the stored name or the menu.
TEST_F(ProfileNameTest, HiddenControlsAndBrokenBytesTypedAreLeftOut) {
    startEditing();
    for (int i = 0; i < 3; ++i) d().pressKey(Key::Backspace);
    // The literal is split before "Eve" because a \x escape takes in every hex digit that follows,
    // and "E" is one.
    d().type("\xE2\x80\xAE" "Eve\xC2\x85\xE2\x81\xA6" "lyn\xFF\xC3");
    // Checked before Enter, so the filtering must happen in the field itself and not just when the
    // name is stored.
    EXPECT_EQ(field()->text(), "Evelyn");
    d().pressKey(Key::Enter);
    d().step();
    EXPECT_EQ(stored(), "Evelyn");
    EXPECT_EQ(d().text("MenuUserName"), "Evelyn");
}

TEST_F(ProfileNameTest, SaveStoresAndAnEmptyNameIsNotStored) {
    startEditing();
    d().type("lovelace");
    ASSERT_TRUE(d().click("SaveNameButton"));
    d().step();
    EXPECT_EQ(stored(), "Adalovelace");
    EXPECT_FALSE(active("NameInput"));

    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        startEditing();
        // Eleven is the length of "Adalovelace". It fits both passes, since the refused blank of
        // the first leaves that name stored.
        for (int i = 0; i < 11; ++i) d().pressKey(Key::Backspace);
        d().type(blank);
        d().pressKey(Key::Enter);
        d().step();
        EXPECT_EQ(stored(), "Adalovelace");
        EXPECT_EQ(d().text("ProfileName"), "Adalovelace");
    }
}

TEST(PlayerNameTest, BoundedKeepsWholeCharactersAndDropsControlAndBrokenBytes) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // The bound counts characters: 19 "x" and two two-byte characters are 23 bytes, of which 20
    // characters in 21 bytes remain. Dropping comes before counting, so 20 control characters
    // ahead of "Ada" use up none of the bound.
    const Case cases[] = {
        {"short", "Ada", "Ada"},
        {"exactly the bound", std::string(20, 'x'), std::string(20, 'x')},
        {"cut at the bound", std::string(25, 'x'), std::string(20, 'x')},
        {"characters, not bytes", std::string(19, 'x') + "\xC3\xA9\xC3\xA9", std::string(19, 'x') + "\xC3\xA9"},
        {"control characters", "A\nd\ta\x7F", "Ada"},
        {"a broken sequence", "A\xC3" "da\xFF", "Ada"},
        {"C1 controls", "\xC2\x80" "Ada\xC2\x9F", "Ada"},
        {"direction overrides and marks", "\xE2\x80\xAE" "adA\xE2\x80\x8F\xD8\x9C", "adA"},
        {"invisible format characters", "A\xE2\x80\x8B" "d\xC2\xAD" "a\xEF\xBB\xBF", "Ada"},
        {"hidden characters do not count", std::string(20, '\x01') + "Ada", "Ada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerName::bounded(c.in), c.out);
    }
    EXPECT_FALSE(PlayerName::isStorable(""));
    EXPECT_FALSE(PlayerName::isStorable(" \t "));
    EXPECT_TRUE(PlayerName::isStorable(" a "));
}

TEST_F(ProfileNameTest, ADamagedStoredNameIsShownCutAndLogged) {
    // Written straight to the settings to get round the field's bound; 5000 letters and the
    // newline make the 5001 bytes the warning must report, which is the size before the cut.
    engine().settings().setString("UeserName", std::string(5000, 'N') + "\n");
    ASSERT_TRUE(d().loadScene("Menu"));
    EXPECT_EQ(d().text("MenuUserName"), std::string(PlayerName::kMaxLength, 'N'));
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "the stored name (5001 bytes)"));
    EXPECT_EQ(engine().settings().getInt("coins"), 10000) << "nothing else is touched";
}

}  // namespace
}  // namespace vantor
