#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>

namespace vantor {

class Text;

// The texts both tables (against the computer and over the network) show in
// the same words: trick counts against the target, the final scores, the
// balance and the pot, taking the stake, and the "Illegal Move" blink.
class TableTexts {
public:
    // "Tricks Won <tricks>/<target>".
    static void showTricks(const Ptr<Text>& text, int tricks, int target);
    // "Score : <score>".
    static void showFinalScore(const Ptr<Text>& text, int score);
    // The own balance and the pot, each as "Coins : <n>".
    static void displayCoins(const Ptr<Text>& myCoin, const Ptr<Text>& betCoin, int pot);
    // Takes the stake from the balance and shows both stakes as the pot.
    // With a balance below the stake nothing is taken: logged, and the
    // scene "Menu" is loaded; returns false.
    static bool collectCoins(int bet, const Ptr<Text>& myCoin, const Ptr<Text>& betCoin);

    // "Illegal Move" in its warning colours: the warning sound, then black
    // and red by turns every 0.3 s for as long as keepGoing() holds.
    static Routine blinkIllegalMove(Ptr<Text> text, std::function<bool()> keepGoing);

    TableTexts() = delete;
};

}  // namespace vantor
