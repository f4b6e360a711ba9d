/*
 * Builds one text from the live scene: the scene's name, then the table's turn, trump and cards
 * when a GameController exists, then the buttons. The helpers append to one shared stream, so the
 * order of calls is the order of lines. Nothing is cached between calls; each report reads the
 * objects as they stand.
 */
#include "modes/SceneReport.h"

#include "cards/Card.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "match/GameController.h"
#include "rules/CardNumbers.h"

#include <cmath>
#include <sstream>

namespace vantor {

namespace {

void place(std::ostringstream& out, const GameObject& o) {
    // The point is the rectangle's centre, not a corner, and values round to whole units: a centre
    // at 447.6 prints as 448.
    const Rect r = o.transform().worldRect();
    const Vector2 c = r.center();
    out << std::lround(c.x) << ',' << std::lround(c.y) << ' ' << std::lround(r.width) << 'x'
        << std::lround(r.height);
}

// A slot counts only while its image is visible too; null, a slot awaiting destruction or one
// under an inactive parent gives false.
bool shown(const GameObject* slot) {
    if (!slot || slot->pendingDestroy() || !slot->activeInHierarchy()) return false;
    const Image* image = slot->getComponent<Image>();
    return image && image->visible();
}

const char* rowOf(int cardNumber) { return rules::rowName(rules::rowOf(cardNumber)); }

void describeCards(std::ostringstream& out, const GameController& gc) {
    out << "turn " << gc.whoseTurn << '\n';
    out << "trump caller " << GameController::TrumpCaller << ", trump " << gc.TrumpSuite << '\n';
    for (int player = 1; player <= 2; ++player) {
        for (int n = 1; n <= 15; ++n) {
            GameObject* slot = player == 1 ? gc.getComputerSelectedCardObject(n) : gc.getPlayerSelectedCardObject(n);
            if (!shown(slot)) continue;
            const Card* card = slot->getComponent<Card>();
            out << "card " << slot->name() << ' ';
            place(out, *slot);
            // Numbers 1 to 15 fall into rows of five, so card 7 is place (7 - 1) % 5 + 1 = 2 of
            // its row.
            out << ' ' << (player == 1 ? "computer " : "person ") << rowOf(n) << ' ' << ((n - 1) % 5 + 1) << ": ";
            // The computer's face-down cards stay secret here too.
            if (card && card->isFaceUp)
                out << card->cardValue.suite << '-' << card->cardValue.rank << " face up";
            else
                out << "face down";
            // Playability is asked only on the person's turn; on the computer's turn the line ends
            // without either word.
            if (player == 2 && gc.whoseTurn == 2) out << (gc.isValidPlayerMove(n) ? ", playable" : ", not playable");
            out << '\n';
        }
    }
    // Cards in the trick are printed with their value without looking at isFaceUp; a slot without
    // a Card gets its rectangle alone.
    for (const Ptr<GameObject>* trick : {&gc.handOne, &gc.handTwo}) {
        const GameObject* slot = trick->get();
        if (!shown(slot)) continue;
        const Card* card = slot->getComponent<Card>();
        out << "trick " << slot->name() << ' ';
        place(out, *slot);
        if (card) out << ": " << card->cardValue.suite << '-' << card->cardValue.rank;
        out << '\n';
    }
}

}  // namespace

std::string SceneReport::describe(Engine& engine) {
    std::ostringstream out;
    out << "scene " << engine.activeSceneName() << '\n';
    if (const GameController* gc = engine.findObjectOfType<GameController>()) describeCards(out, *gc);
    for (Button* button : engine.findObjectsOfType<Button>()) {
        const GameObject& o = button->gameObject();
        // Card slots are listed with their cards.
        if (!button->acceptsInput() || !o.activeInHierarchy() || o.getComponent<Card>()) continue;
        // Only a button that a click at its centre would reach.
        if (EventSystem::selectableAt(engine, o.transform().worldRect().center()) != button) continue;
        out << "button " << o.name() << ' ';
        place(out, o);
        out << '\n';
    }
    return out.str();
}

}  // namespace vantor
