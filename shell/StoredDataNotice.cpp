/*
 * Puts the settings store's start trouble into words and shows it in the menu's panel. Each
 * update() sets the coin caption, then, until the notice has been given, asks the store for
 * trouble and fills title and text from the two switch functions. The static shown_ makes one
 * notice serve every instance.
 */
#include "shell/StoredDataNotice.h"

#include "engine/Engine.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"

#include <filesystem>

namespace vantor {

bool StoredDataNotice::shown_ = false;
const bool StoredDataNotice::resetRegistered_ = StaticRegistry::add([] { shown_ = false; });

std::string StoredDataNotice::titleFor(const SettingsStore::StartTrouble& trouble) {
    using Kind = SettingsStore::StartTrouble::Kind;
    switch (trouble.kind) {
        case Kind::Recovered: return trouble.recovered > 0 ? "Your saved game was repaired" : "Your saved game was lost";
        case Kind::Unreadable: return "Playing without saving";
        case Kind::None: break;
    }
    return {};
}

std::string StoredDataNotice::messageFor(const SettingsStore::StartTrouble& trouble) {
    using Kind = SettingsStore::StartTrouble::Kind;
    switch (trouble.kind) {
        case Kind::Recovered:
            // The parentheses end the choice before the file name is added; without them + would
            // bind to the second text alone. With recovered at 12 the text says "(12 settings:
            // ..."; at 0 it speaks of a new game.
            return (trouble.recovered > 0
                        ? "The file of your saved game was damaged. What could still be read from it (" +
                              std::to_string(trouble.recovered) +
                              " settings: your coins, name and items, where they were whole) is kept."
                        : std::string("The file of your saved game was damaged and nothing in it could be "
                                      "read, so a new game was started.")) +
                   "\nThe damaged file is kept as\n" + trouble.file;
        case Kind::Unreadable:
            // trouble.file names a file while the advice concerns its folder: "data/save" gives
            // "data".
            return "The data folder\n" + std::filesystem::path(trouble.file).parent_path().string() +
                   "\ncan't be read, so your saved coins and progress can't be shown. They are left "
                   "as they are. The coins here are practice coins, and nothing of this session is saved. "
                   "Make the folder yours again, or start the game with --data-dir and another folder.";
        case Kind::None: break;
    }
    return {};
}

void StoredDataNotice::update() {
    SettingsStore& settings = Engine::current().settings();
    if (Text* caption = coinsCaption.get())
        caption->text = settings.storedValuesUnread() ? kPracticeCaption : kCoinsCaption;
    if (shown_) return;
    const SettingsStore::StartTrouble trouble = settings.startTrouble();
    if (trouble.kind == SettingsStore::StartTrouble::Kind::None) return;
    // Set even when panel or texts are missing, and left set by Close(), so the next update() does
    // not open the panel again.
    shown_ = true;
    if (Text* t = title.get()) t->text = titleFor(trouble);
    if (Text* m = message.get()) m->text = messageFor(trouble);
    if (panel) panel->setActive(true);
}

void StoredDataNotice::Close() {
    if (panel) panel->setActive(false);
}

}  // namespace vantor
