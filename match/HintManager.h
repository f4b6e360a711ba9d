#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "match/ComputerLevel.h"

#include <memory>
#include <string>

namespace vantor {

class GameObject;
class Text;

namespace ai {
class InformationSet;
class SearchTask;
struct CardChoice;
struct TrumpChoice;
}  // namespace ai

// The "Hint" button of the table. On the person's turn it lights for a short
// while the card that the computer's level of this game would play in the
// person's seat; during the person's trump choice, the suit button (or
// "Auto") that level's trump rule would choose. Both are worked out from the
// person's own view alone: at the trump choice that is the hand, every other
// card still face down. A game has perGame() hints (a stored setting, 3 by
// default, 0 for none); the button shows how many are left and says so once
// none are.
class HintManager : public Component {
public:
    static constexpr float kShowSeconds = 2.0f;
    static constexpr const char* kPerGameKey = "HintsPerGame";
    static constexpr int kDefaultPerGame = 3;
    static constexpr int kMostPerGame = 15;

    // The button's caption.
    Ptr<Text> label;

    HintManager();
    ~HintManager() override;

    void OnClickHint();
    // The game is over: nothing is left to hint at, so the button goes
    // rather than lie on the result.
    void gameOver();
    // The card number lit up now, 0 when none.
    int shownCard() const { return shownCard_; }
    // The suit button lit up now: 1 to 4, 0 for "Auto", -1 when none.
    int shownSuit() const { return shownSuit_; }
    bool thinking() const { return static_cast<bool>(search_); }
    int hintsLeft() const { return left_; }

    // Hints a game as stored; a stored value out of range is logged and the
    // default used.
    static int perGame();
    // The caption with `left` of `perGame` hints left: "Hint (2)".
    static std::string caption(int left, int perGame);
    // What a Hard hint shows for a search's answer: its card when it solved
    // at least one deal and the card may be played, else Normal's card for
    // the view (a search out of time answers only the first legal card).
    static int cardFrom(const ai::CardChoice& searched, const ai::InformationSet& view);
    // The same for the trump: the search's suit, else Normal's rule's.
    static int trumpFrom(const ai::TrumpChoice& searched, const ai::InformationSet& view);

protected:
    void start() override;

private:
    ComputerLevel::Value level() const;
    Routine cardHint();
    Routine trumpHint();
    // Whether the person still has the trump (or else a card) to choose.
    bool stillAsked(bool trump) const;
    // Lights `object` for kShowSeconds, or until the choice is made, counting
    // one hint.
    Routine light(GameObject* object, float scale, bool trump);
    void showCaption();

    std::unique_ptr<ai::SearchTask> search_;
    int shownCard_ = 0;
    int shownSuit_ = -1;
    int asked_ = 0;
    int perGame_ = kDefaultPerGame;
    int left_ = kDefaultPerGame;
};

}  // namespace vantor
