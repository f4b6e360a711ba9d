#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantor {

class InputField;

// Asks a new player for his name, once, over the first menu: a small panel
// with the name field, OK and Skip. Whatever the answer, it is never asked
// again (the stored flag kAskedKey, 1 once asked); a player who started
// before (UserProfileManager::isFirstStart false) is not asked at all. A skipped or blank answer leaves the player
// unnamed, which the score card shows as PlayerName::shown does.
class NamePrompt : public Component {
public:
    static constexpr const char* kAskedKey = "NameAsked";

    Ptr<GameObject> panel;
    Ptr<InputField> field;

    // OK, or Enter in the field: the typed name, when there is one, becomes
    // the player's; the panel goes.
    void Confirm();
    // Skip, or the back key: the player stays unnamed; the panel goes.
    void Skip();
    bool isOpen() const;

    // Whether the question is still to be asked in this data folder.
    static bool shouldAsk();

protected:
    void start() override;

private:
    void finish();
};

}  // namespace vantor
