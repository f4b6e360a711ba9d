/*
 * Draws the state of a card table onto scene objects, finding each object from a player number and
 * a card number, and choosing the bottom or top side by comparing the player with the bottom
 * player set in the objects. Quick changes are plain methods; flights and pauses are routines that
 * the controller awaits or starts. The card objects' own face-up flags carry state between steps:
 * the automatic choice sets them, and the later turning of the open rows reads them to skip cards
 * already up. Hiding the trick bumps a counter that a running trick display checks after each
 * wait.
 */
#include "match/TablePresenter.h"

#include "cards/Card.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "match/CardFlight.h"
#include "match/TableTexts.h"
#include "motion/MoveObject.h"
#include "rules/CardNumbers.h"
#include "services/GamePreferences.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vantor {

namespace {

// Only the picture is switched: the object, its card value and its place stay as they are, so a
// hidden card can be shown again later.
void setPictureVisible(GameObject* object, bool visible) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setVisible(visible);
}

void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void setVisible(const Ptr<Text>& text, bool visible) {
    if (text) text->setVisible(visible);
}

// An object already marked for destruction counts as gone, so a repeated redraw neither touches it
// nor destroys it again.
bool present(GameObject* slot) { return slot && !slot->pendingDestroy(); }

// The won card stands out a little while the trick is on show, and the trick
// shrinks on its way into the winner's count.
constexpr float kWonScale = 1.14f;
constexpr float kGatheredScale = 0.45f;

}  // namespace

// Any player other than 1 or 2, or a number that is no card number, gives null before a row is
// indexed. The result can also be null for a valid number when that place holds no object, so
// callers test it in both cases.
GameObject* TablePresenter::slot(int player, int cardNumber) const {
    if ((player != 1 && player != 2) || !rules::isCardNumber(cardNumber)) return nullptr;
    const Rows& rows = rowsOf(player);
    const Row& row = rules::isHandCard(cardNumber) ? rows.hand : rules::isClosedCard(cardNumber) ? rows.closed : rows.open;
    return row[static_cast<std::size_t>(rules::placeInRow(cardNumber))].get();
}

// The player check matters to showTrickWon: with no completed trick its winner is 0, and both 0
// and 3 - 0 = 3 give null here instead of falling through to the top slot.
GameObject* TablePresenter::trickSlot(int player) const {
    if (player != 1 && player != 2) return nullptr;
    return (player == objects.bottomPlayer ? objects.bottomTrick : objects.topTrick).get();
}

Card* TablePresenter::card(int player, int cardNumber) const {
    GameObject* s = slot(player, cardNumber);
    return s ? s->getComponent<Card>() : nullptr;
}

// Changes only what is drawn for the top hand; closed and open cards, and the bottom hand, follow
// the state's own flag.
bool TablePresenter::faceShown(int player, int cardNumber, bool faceUp) const {
    // A hand is face up to the rules, but the top one is drawn for the bottom player's eyes.
    if (rules::isHandCard(cardNumber) && player != objects.bottomPlayer && objects.topHandHidden) return false;
    return faceUp;
}

// ---- the deal ----------------------------------------------------------------

void TablePresenter::hideAll() {
    for (int player = 1; player <= 2; ++player)
        for (int n = 1; n <= rules::kCardsEach; ++n) setPictureVisible(slot(player, n), false);
}

void TablePresenter::showDeck(bool shown) { setPictureVisible(objects.deck.get(), shown); }

Routine TablePresenter::dealCard(int player, int cardNumber, CardValue value) {
    std::vector<DealtCard> one{{player, cardNumber, value}};
    co_await dealCards(std::move(one));
}

// Values are written to all the cards before the first flight starts, so the data is complete even
// while cards are still in the air. A card without an object is logged and skipped, and the rest
// of the deal goes on.
Routine TablePresenter::dealCards(std::vector<DealtCard> cards) {
    std::vector<Ptr<GameObject>> flying;
    for (const DealtCard& dealt : cards) {
        GameObject* s = slot(dealt.player, dealt.cardNumber);
        Card* c = s ? s->getComponent<Card>() : nullptr;
        if (!c) {
            Log::error("TablePresenter: no card object for card " + std::to_string(dealt.cardNumber) + " of player " +
                       std::to_string(dealt.player));
            continue;
        }
        c->cardValue = dealt.value;
        // Open cards take their values now and stay hidden until the trump is known.
        if (!rules::isOpenCard(dealt.cardNumber)) flying.push_back(s);
    }
    co_await flyInTurn(std::move(flying), false);
}

// The durations are paced here, when the flight begins, so callers pass no timings and a row uses
// the same animation speed for flight and stagger.
Routine TablePresenter::flyInTurn(std::vector<Ptr<GameObject>> cards, bool turnUp) {
    co_await CardFlight::fromDeckInTurn(std::move(cards), objects.deck.get(), GamePreferences::paced(timings.dealFlight),
                                        GamePreferences::paced(timings.dealStagger), turnUp);
}

// Runs in one of two ways. With a stagger, the faces are set first and the whole row flies
// together; without one, each card is turned, flown and paused on before the next. With first 1
// and second 3, places 1 and 3 end face up and the others face down, which is what
// faceDownOpenCards later relies on.
Routine TablePresenter::showAutomaticChoice(int caller, int first, int second) {
    showDeck(true);
    if (timings.dealStagger > 0) {
        // Several cards in the air at once, as in the deal: the two cards are
        // on show soon enough for the first move to follow quickly.
        std::vector<Ptr<GameObject>> row;
        for (int place = 0; place < rules::kRowLength; ++place) {
            GameObject* s = slot(caller, rules::cardNumber(rules::TableRow::Open, place));
            Card* c = s ? s->getComponent<Card>() : nullptr;
            if (!c) continue;
            c->isFaceUp = place == first || place == second;
            row.push_back(s);
        }
        // The faces were chosen in the loop above, so the flight must not turn cards up itself;
        // passing true would reveal the whole row.
        co_await flyInTurn(std::move(row), false);
        showDeck(false);
        co_return;
    }
    for (int place = 0; place < rules::kRowLength; ++place) {
        GameObject* s = slot(caller, rules::cardNumber(rules::TableRow::Open, place));
        Card* c = s ? s->getComponent<Card>() : nullptr;
        if (!c) continue;
        const bool shown = place == first || place == second;
        c->isFaceUp = shown;
        c->viewCard();
        co_await CardFlight::fromDeck(s, objects.deck.get(), GamePreferences::paced(timings.dealFlight));
        // The pause depends on the card just landed, so a shown card can stay in view longer than
        // one passed over.
        co_await Wait(GamePreferences::paced(shown ? timings.automaticShown : timings.automaticPassed));
    }
    showDeck(false);
}

Routine TablePresenter::flyOpenRow(int player) {
    showDeck(true);
    co_await flyInTurn(faceDownOpenCards(player), true);
    showDeck(false);
}

// The position is set again at each showing, so the picture appears at its configured place even
// if it was moved in between.
void TablePresenter::showAutomaticPicture() {
    GameObject* picture = objects.automaticPicture.get();
    if (!picture) return;
    picture->transform().localPosition = objects.automaticPosition;
    setPictureVisible(picture, true);
}

void TablePresenter::hideAutomaticPicture() { setPictureVisible(objects.automaticPicture.get(), false); }

std::vector<Ptr<GameObject>> TablePresenter::faceDownOpenCards(int player) {
    std::vector<Ptr<GameObject>> turned;
    for (int place = 0; place < rules::kRowLength; ++place) {
        GameObject* s = slot(player, rules::cardNumber(rules::TableRow::Open, place));
        Card* c = s ? s->getComponent<Card>() : nullptr;
        // The automatic choice's two cards are already up and must not fly in again.
        if (!c || c->isFaceUp) continue;
        turned.push_back(s);
    }
    return turned;
}

// The caller's cards are gathered first, then the other player's: 3 - caller turns 1 into 2 and 2
// into 1. The table is read only before the first wait, so the flight itself works from the
// gathered list.
Routine TablePresenter::turnOpenRows(const rules::TableState& table, bool fly) {
    std::vector<Ptr<GameObject>> turned = faceDownOpenCards(table.trumpCaller());
    for (Ptr<GameObject>& s : faceDownOpenCards(3 - table.trumpCaller())) turned.push_back(std::move(s));
    // Without flight the cards turn at once and the routine ends without waiting; the deck picture
    // is left untouched.
    if (!fly) {
        for (const Ptr<GameObject>& s : turned)
            if (Card* c = s ? s->getComponent<Card>() : nullptr) {
                c->isFaceUp = true;
                c->viewCard();
            }
        co_return;
    }
    showDeck(true);
    co_await flyInTurn(std::move(turned), true);
    showDeck(false);
}

// ---- play --------------------------------------------------------------------

void TablePresenter::turnClosed(int player, int cardNumber) {
    Card* c = card(player, cardNumber);
    if (!c) return;
    c->isFaceUp = true;
    c->viewCard();
}

// Both the card's slot and the trick slot must exist, otherwise nothing is changed and the routine
// ends with a log entry. The trick slot receives the value before the flight, so it holds the
// played card from then on.
Routine TablePresenter::flyToTrick(int player, int cardNumber, CardValue value) {
    GameObject* s = slot(player, cardNumber);
    GameObject* trick = trickSlot(player);
    if (!s || !trick) {
        Log::error("TablePresenter: card " + std::to_string(cardNumber) + " of player " + std::to_string(player) +
                   " can't be moved to the trick");
        co_return;
    }
    if (Card* c = trick->getComponent<Card>()) c->cardValue = value;
    // The resting position is stored once per trick slot, in the first free entry, and before
    // showTrickWon can move the slot. Storing it on a later flight could record a displaced
    // position, and hideTrick would then put the slot back in the wrong place.
    if (!restOf(trick))
        for (TrickRest& rest : trickRest_)
            if (!rest.slot) {
                rest = {trick, trick->transform().position()};
                break;
            }
    co_await CardFlight::toTrick(s, trick, GamePreferences::paced(timings.playFlight));
}

Routine TablePresenter::showTrickWon(const rules::TableState& table, float seconds) {
    // Nobody is to play while the trick is settled.
    hideTurn();
    // The counter's value identifies this trick. If it differs after a wait, hideTrick has run and
    // the slots may already serve the next trick, so this routine must stop without touching them.
    const std::uint64_t trick = tricksHidden_;
    const int winner = table.completedTricks().empty() ? 0 : table.completedTricks().back().winner;
    const Ptr<GameObject> won(trickSlot(winner));
    const Ptr<GameObject> lost(trickSlot(3 - winner));
    if (!won || !lost) {
        Log::error("TablePresenter: no won trick to show");
        co_return;
    }
    won->transform().localScale = {kWonScale, kWonScale, 1};
    if (auto* image = lost->getComponent<Image>()) image->color = TableTexts::kDimmedCard;

    // The gathering is taken out of the given time, not added to it: with 1.5 seconds and a paced
    // gathering of 0.4, the cards stand for 1.1 and then move for 0.4. A gathering longer than the
    // whole time is cut to it, leaving no standing time.
    const float gathered = std::clamp(GamePreferences::paced(timings.trickGathered), 0.0f, seconds);
    co_await Wait(seconds - gathered);
    if (trick != tricksHidden_ || !won || !lost || gathered <= 0) co_return;
    // Into the winner's trick count; without one, off the winner's side of the table.
    const Ptr<Text>& count = winner == objects.bottomPlayer ? objects.bottomTricksText : objects.topTricksText;
    // Start points are taken once, after the wait, so each frame interpolates from a fixed place
    // instead of from the last frame's position.
    const Vector3 from[2] = {won->transform().position(), lost->transform().position()};
    const Vector3 into = count ? count->gameObject().transform().position()
                               : from[0] + Vector3{0, winner == objects.bottomPlayer ? 300.0f : -300.0f, 0};
    const float scale[2] = {kWonScale, 1};
    float elapsed = 0;
    while (elapsed < gathered) {
        elapsed += Engine::current().time().deltaTime();
        // Capping at 1 makes the last frame land exactly on the target, however long that frame
        // took.
        const float k = MoveObject::smoothstep(std::min(elapsed / gathered, 1.0f));
        GameObject* cards[2] = {won.get(), lost.get()};
        for (int i = 0; i < 2; ++i) {
            cards[i]->transform().setPosition(Vector3::lerp(from[i], into, k));
            // Each card shrinks from its own starting size to the same end size. Halfway, at k =
            // 0.5, the won card is at 1.14 - 0.69 * 0.5 = 0.795 and the other at 0.725.
            const float size = scale[i] + (kGatheredScale - scale[i]) * k;
            cards[i]->transform().localScale = {size, size, 1};
        }
        co_await NextFrame();
        if (trick != tricksHidden_ || !won || !lost) co_return;
    }
    // Only the pictures are hidden here. The slots stay shrunk, displaced and, for the loser,
    // dimmed until hideTrick restores them, so the controller still has to call it before the next
    // trick.
    setPictureVisible(won.get(), false);
    setPictureVisible(lost.get(), false);
}

// Size, scale and colour are read at the start and written back at the end, so one text should
// have one run at a time: a second run begun midway would take the swollen, gold look as the one
// to restore.
Routine TablePresenter::celebrateWin(Ptr<Text> text) {
    if (!text) co_return;
    Transform& t = text->gameObject().transform();
    const Vector3 scale = t.localScale;
    const Color color = text->color;
    // Text is drawn at its font size: the size swells with the box.
    const int fontSize = text->fontSize;
    text->color = kCelebrationGold;
    // Two swells, the second smaller: sin over [0, 2 pi] per swell.
    float elapsed = 0;
    while (elapsed < kCelebration) {
        elapsed += Engine::current().time().deltaTime();
        const float k = std::min(elapsed / kCelebration, 1.0f);
        // The absolute sine peaks at k = 0.25 and k = 0.75, and is zero at 0.5, so the change of
        // strength there causes no jump. A font size of 40 reaches 54 at the first peak and 47 at
        // the second.
        const float swell = std::abs(std::sin(k * 2 * 3.14159265f)) * (k < 0.5f ? 0.35f : 0.18f);
        t.localScale = {scale.x * (1 + swell), scale.y * (1 + swell), scale.z};
        text->fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * (1 + swell)));
        co_await NextFrame();
        if (!text) co_return;
    }
    t.localScale = scale;
    text->fontSize = fontSize;
    text->color = color;
}

// The null test is needed because unused entries hold a null slot, and a null argument would
// otherwise match one of them.
const TablePresenter::TrickRest* TablePresenter::restOf(const GameObject* slot) const {
    for (const TrickRest& rest : trickRest_)
        if (slot && rest.slot == slot) return &rest;
    return nullptr;
}

void TablePresenter::hideTrick() {
    // Raised before the slots are reset, and on every call, so a showTrickWon still waiting gives
    // up when it resumes and cannot move the slots again.
    ++tricksHidden_;
    for (GameObject* slot : {objects.bottomTrick.get(), objects.topTrick.get()}) {
        if (!slot) continue;
        setPictureVisible(slot, false);
        slot->transform().localScale = Vector3::one();
        if (auto* image = slot->getComponent<Image>()) image->color = Color::white();
        // A slot that has not yet received a card has no stored rest and keeps its present
        // position.
        if (const TrickRest* rest = restOf(slot)) slot->transform().setPosition(rest->at);
    }
}

// Covers the whole bottom side each time, so earlier dimming is cleared as well as set. When the
// bottom player is not to play, the legal cards are not asked for and each card found goes back to
// white.
void TablePresenter::markPlayable(const rules::TableState& table, bool bottomToPlay) {
    const int player = objects.bottomPlayer;
    const std::vector<int> playable = bottomToPlay ? table.legalCards(player) : std::vector<int>{};
    for (int n = 1; n <= rules::kCardsEach; ++n) {
        GameObject* s = slot(player, n);
        Image* image = s ? s->getComponent<Image>() : nullptr;
        Card* c = s ? s->getComponent<Card>() : nullptr;
        if (!image || !c) continue;
        // A face-down card is plainly not playable; only face-up ones are dimmed,
        // and never made see-through.
        const bool dim = bottomToPlay && c->isFaceUp && std::find(playable.begin(), playable.end(), n) == playable.end();
        image->color = dim ? TableTexts::kDimmedCard : Color::white();
    }
}

// Not a coroutine itself: the texts are set during the call, and only the blinking is left to the
// returned routine. The reason is therefore used before the call returns and need not outlive it.
Routine TablePresenter::refuse(const std::string& reason, std::function<bool()> keepGoing) {
    setText(objects.statusText, "Illegal Move");
    setVisible(objects.statusText, true);
    setText(objects.reasonText, reason);
    setVisible(objects.reasonText, true);
    if (objects.refusalBox) objects.refusalBox->setVisible(true);
    return TableTexts::blinkIllegalMove(objects.statusText, std::move(keepGoing));
}

void TablePresenter::clearRefusal() {
    setVisible(objects.statusText, false);
    setVisible(objects.reasonText, false);
    if (objects.refusalBox) objects.refusalBox->setVisible(false);
}

void TablePresenter::showTurn(const std::string& text) {
    setText(objects.turnText, text);
    setVisible(objects.turnText, true);
}

void TablePresenter::hideTurn() { setVisible(objects.turnText, false); }

// Without a valid trump caller the targets cannot be assigned, so the texts keep what they showed.
void TablePresenter::showTrickCounts(int playerOneCount, int playerTwoCount, int trumpCaller) {
    if (trumpCaller != 1 && trumpCaller != 2) return;
    for (int player = 1; player <= 2; ++player)
        TableTexts::showTricks(player == objects.bottomPlayer ? objects.bottomTricksText : objects.topTricksText,
                               player == 1 ? playerOneCount : playerTwoCount, player == trumpCaller ? 8 : 7);
}

void TablePresenter::showTrickCounts(const rules::TableState& table) {
    showTrickCounts(table.tricksWon(1), table.tricksWon(2), table.trumpCaller());
}

// Writes into the same two texts as the trick counts, so a later showTrickCounts replaces the
// scores.
void TablePresenter::showFinalScores(const rules::RoundResult& result) {
    for (int player = 1; player <= 2; ++player)
        TableTexts::showFinalScore(player == objects.bottomPlayer ? objects.bottomTricksText : objects.topTricksText,
                                   player == 1 ? result.playerOneScore : result.playerTwoScore);
}

// Brings the objects in line with the state without any flight. Cards no longer in the state are
// destroyed, not hidden, so this cannot bring a played card back from a later, fuller state.
void TablePresenter::showTable(const rules::TableState& table) {
    for (int player = 1; player <= 2; ++player)
        for (int n = 1; n <= rules::kCardsEach; ++n) {
            GameObject* s = slot(player, n);
            Card* c = s ? s->getComponent<Card>() : nullptr;
            if (!c || !present(s)) continue;
            const rules::TableSlot& at = table.slot(player, n);
            if (!at.present) {
                Engine::current().destroy(s);
                continue;
            }
            c->cardValue = at.card;
            c->isFaceUp = faceShown(player, n, at.faceUp);
            // Open cards lie hidden until the trump is known.
            const bool dealtOpen = rules::isOpenCard(n) && !at.faceUp;
            setPictureVisible(s, !dealtOpen);
            if (!dealtOpen) c->viewCard();
        }
    // Comes before the led card is drawn: hiding resets both slots' size, colour and place, and
    // done afterwards it would hide the card again.
    hideTrick();
    if (!table.leading()) {
        GameObject* trick = trickSlot(table.leader());
        if (Card* c = trick ? trick->getComponent<Card>() : nullptr) {
            c->cardValue = table.ledCard();
            c->isFaceUp = true;
            c->viewCard();
        }
    }
    if (table.trumpSuite() != 0 || table.phase() == rules::TablePhase::Play) showTrickCounts(table);
    // Comes last because the dimming reads the face-up flags that the loop above has just set.
    markPlayable(table, table.phase() == rules::TablePhase::Play && table.whoseTurn() == objects.bottomPlayer);
}

}  // namespace vantor
