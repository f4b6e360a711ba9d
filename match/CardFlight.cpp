/*
 * Moves card objects between deck, slots and trick as routines that end once the card is in place.
 * The motion itself is done by the scene's MoveObject; without one, cards are put at their goal at
 * once. fromDeckInTurn builds a whole deal out of fromDeck flights, and toTrick hands a played
 * card over from its slot object to the trick object.
 */
#include "match/CardFlight.h"

#include "cards/Card.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "motion/MoveObject.h"
#include "services/SoundManager.h"

#include <string>

namespace vantor {

void CardFlight::playSound(int index, const char* who) {
    GameObject* object = Engine::current().find("SoundManager");
    SoundManager* sound = object ? object->getComponent<SoundManager>() : nullptr;
    if (!sound) {
        Log::warning(std::string(who) + ": no \"SoundManager\" in the scene for sound " + std::to_string(index));
        return;
    }
    sound->Play(index);
}

Routine CardFlight::fromDeck(GameObject* g, const GameObject* deck, float seconds) {
    if (!g) co_return;
    // The goal is read before the card is moved to the deck, because the card's own position is
    // the one record of where its slot lies.
    const Vector3 slotPos = g->transform().position();
    const Vector3 deckPos = deck ? deck->transform().position() : slotPos;
    g->transform().setPosition(deckPos);
    playSound(6, "GameController");
    if (!MoveObject::use) {
        Log::error("GameController: no MoveObject in the scene; the card is put in place at once");
        g->transform().setPosition(slotPos);
        co_return;
    }
    co_await MoveObject::use->Translation(g->transform(), deckPos, slotPos, seconds, MoveObject::MoveType::Time);
}

Routine CardFlight::fromDeckInTurn(std::vector<Ptr<GameObject>> cards, GameObject* deck, float seconds, float stagger,
                                   bool turnUp) {
    const Ptr<GameObject> from = deck;
    const auto takeOff = [turnUp](GameObject& g) {
        Card* c = g.getComponent<Card>();
        if (!c) return;
        if (turnUp) c->isFaceUp = true;
        c->viewCard();
    };
    const Ptr<MoveObject> mover = MoveObject::use;
    if (stagger <= 0 || !mover) {
        for (const Ptr<GameObject>& card : cards) {
            GameObject* g = card.get();
            if (!g) continue;
            takeOff(*g);
            co_await fromDeck(g, from.get(), seconds);
        }
        co_return;
    }
    // The flights run on the mover, beside this routine; take-offs follow
    // game time, not frames, so a slow frame does not stretch the deal.
    std::vector<RoutineHandle> flights;
    std::size_t next = 0;
    double elapsed = 0;
    for (;;) {
        // Card n is due at n * stagger, so one slow frame may launch several: with a stagger of
        // 0.035 and 0.08 seconds elapsed, cards 0, 1 and 2 (due at 0, 0.035 and 0.07) may take off
        // together. A missing object is passed over and its moment stays empty.
        for (; next < cards.size() && elapsed >= static_cast<double>(next) * stagger; ++next) {
            GameObject* g = cards[next].get();
            if (!g || !mover) continue;
            takeOff(*g);
            flights.push_back(mover->startRoutine(fromDeck(g, from.get(), seconds)));
        }
        if (next == cards.size()) break;
        co_await NextFrame();
        elapsed += Engine::current().time().deltaTime();
    }
    const auto flying = [&flights] {
        // A flight counts for as long as the engine lists its routine as running, which keeps the
        // caller waiting until the last card has landed.
        for (RoutineHandle flight : flights)
            if (Engine::current().routines().isRunning(flight)) return true;
        return false;
    };
    while (flying()) co_await NextFrame();
}

Routine CardFlight::toTrick(GameObject* slot, GameObject* trick, float seconds) {
    if (!slot || !trick) co_return;
    // Removal happens at the end of this frame, so the slot still gives its
    // position now.
    const Vector3 from = slot->transform().position();
    Engine::current().destroy(slot);

    const Vector3 rest = trick->transform().position();
    // The trick object jumps to the slot's place before it is drawn, so the card seems to leave
    // from where it lay.
    trick->transform().setPosition(from);
    if (Card* card = trick->getComponent<Card>()) {
        card->isFaceUp = true;
        card->viewCard();
    }
    playSound(7, "GameController");
    if (MoveObject::use)
        co_await MoveObject::use->Translation(trick->transform(), from, rest, seconds, MoveObject::MoveType::Time);
    else
        trick->transform().setPosition(rest);
}

}  // namespace vantor
