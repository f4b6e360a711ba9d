#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"

#include <string>

namespace vantor {

class Text;

// Tells the player in the menu, once a run, what the settings store ran
// into at start: a damaged saved game kept aside and what was recovered
// from it, or a data folder that cannot be read, with where it is. While
// the session's values are not the stored ones (that folder), the menu's
// coins are captioned as practice coins: they are not the player's balance
// and are not saved.
class StoredDataNotice : public Component {
public:
    static constexpr const char* kCoinsCaption = "Coins";
    static constexpr const char* kPracticeCaption = "Practice";

    Ptr<GameObject> panel;  // hidden until there is something to say
    Ptr<Text> title;
    Ptr<Text> message;
    Ptr<Text> coinsCaption;

    // What the notice says about `trouble` (nothing for Kind::None).
    static std::string titleFor(const SettingsStore::StartTrouble& trouble);
    static std::string messageFor(const SettingsStore::StartTrouble& trouble);

    void Close();

protected:
    void update() override;

private:
    static bool shown_;
    static const bool resetRegistered_;
};

}  // namespace vantor
