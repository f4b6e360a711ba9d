/*
 * Builds a small scene around UserProfileManager and UserDP for the profile tests. build() makes
 * two object trees, connects the components' fields to the objects they show, and hands both trees
 * to the scene, which owns them from then on. The struct keeps plain pointers into those trees, so
 * a test can read a label or press a part without searching for it by name.
 */
#pragma once

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "profile/AvatarItem.h"
#include "profile/UserDP.h"
#include "profile/UserProfileManager.h"

#include <memory>

namespace vantor::testsupport {

// A main menu reduced to the profile: the avatar chooser and the profile
// panel with every label wired, as the menu scene wires them.
struct ProfileScene {
    // None of these pointers owns anything. All are null until build() has run, and a second
    // build() points them at the newer scene.
    UserProfileManager* profile = nullptr;
    UserDP* pictures = nullptr;
    GameObject* panel = nullptr;
    GameObject* avatarList = nullptr;
    Image* panelPicture = nullptr;
    Image* menuPicture = nullptr;
    Text* nameText = nullptr;
    Text* menuName = nullptr;
    Text* menuCoins = nullptr;
    Text* totalCoins = nullptr;
    Text* totalMatches = nullptr;
    Text* totalWins = nullptr;
    Text* totalCollected = nullptr;
    InputField* nameInput = nullptr;

    // Adds a named child and puts one component of type T on it. The parent owns the child; the
    // caller gets only the component's address.
    template <class T>
    static T* addLabelled(GameObject& parent, const char* name) {
        return parent.addChild(GameObject::create(name))->addComponent<T>();
    }

    // Makes one entry of the avatar list. It is passed to UserDP as a function, so each call
    // yields a fresh, separate object that the caller owns.
    static std::unique_ptr<GameObject> avatarEntry() {
        auto entry = GameObject::create("Avatar");
        entry->addComponent<Image>();
        entry->addComponent<Button>();
        entry->addComponent<AvatarItem>();
        return entry;
    }

    // Fills a scene; the pointers stay valid while the scene is loaded.
    void build(Scene& scene) {
        auto chooser = GameObject::create("Avatars");
        pictures = chooser->addComponent<UserDP>();
        pictures->avatars = UserDP::builtInAvatars();
        pictures->avatarTemplate = avatarEntry;
        avatarList = chooser->addChild(GameObject::create("AvatarList"));
        pictures->list = avatarList;
        // Moving the owner does not move the object it points to, so pictures and avatarList stay
        // correct after this line.
        scene.add(std::move(chooser));

        auto root = GameObject::create("Profile");
        profile = root->addComponent<UserProfileManager>();
        menuPicture = addLabelled<Image>(*root, "MenuDP");
        menuName = addLabelled<Text>(*root, "MenuName");
        menuCoins = addLabelled<Text>(*root, "MenuCoins");

        panel = root->addChild(GameObject::create("UserProfile"));
        // The panel starts closed, and everything added under it is hidden with it.
        panel->setActive(false);
        panelPicture = addLabelled<Image>(*panel, "PanelDP");
        nameText = addLabelled<Text>(*panel, "NameText");
        totalCoins = addLabelled<Text>(*panel, "TotalCoins");
        totalMatches = addLabelled<Text>(*panel, "TotalMatches");
        totalWins = addLabelled<Text>(*panel, "TotalWins");
        totalCollected = addLabelled<Text>(*panel, "TotalCollected");
        nameInput = addLabelled<InputField>(*panel, "NameInput");
        // The input is switched off on its own as well, so opening the panel shows the labels but
        // not the name field until that is activated too.
        nameInput->gameObject().setActive(false);

        // From here on the manager's fields are filled. Two sets of labels exist: those in the
        // panel, and the MainCanvas ones that stay visible on the menu while the panel is closed.
        profile->userProfile = panel;
        profile->dp = panelPicture;
        profile->nameText = nameText;
        profile->totalCoins = totalCoins;
        profile->totalMatchs = totalMatches;
        profile->totalWins = totalWins;
        profile->totalCollectedCoin = totalCollected;
        profile->nameInput = nameInput;
        profile->MainCanvas_DP = menuPicture;
        profile->MainCanvas_UserName = menuName;
        profile->MainCanvas_CoinsProfile = menuCoins;
        // The tree is handed over last, once every field is wired, so the manager is never in the
        // scene with missing labels.
        scene.add(std::move(root));
    }
};

}  // namespace vantor::testsupport
