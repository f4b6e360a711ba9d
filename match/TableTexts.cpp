#include "match/TableTexts.h"

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "match/CardFlight.h"
#include "profile/UserProfileManager.h"

#include <string>
#include <utility>

namespace vantor {

namespace {
constexpr float kBlinkStep = 0.3f;

void setText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

void TableTexts::showTricks(const Ptr<Text>& text, int tricks, int target) {
    setText(text, "Tricks Won " + std::to_string(tricks) + "/" + std::to_string(target));
}

void TableTexts::showFinalScore(const Ptr<Text>& text, int score) {
    setText(text, "Score : " + std::to_string(score));
}

void TableTexts::displayCoins(const Ptr<Text>& myCoin, const Ptr<Text>& betCoin, int pot) {
    setText(myCoin, "Coins : " + std::to_string(UserProfileManager::Coins()));
    setText(betCoin, "Coins : " + std::to_string(pot));
}

bool TableTexts::collectCoins(int bet, const Ptr<Text>& myCoin, const Ptr<Text>& betCoin) {
    if (UserProfileManager::Coins() < bet) {
        Log::warning("Sorry You Dont have Enough Coins to play");
        Engine::current().loadScene("Menu");
        return false;
    }
    UserProfileManager::addCoins(-std::int64_t{bet});
    displayCoins(myCoin, betCoin, 2 * bet);
    return true;
}

Routine TableTexts::blinkIllegalMove(Ptr<Text> text, std::function<bool()> keepGoing) {
    const Color colors[2] = {Color::black(), Color(0.85f, 0.1f, 0.1f, 1)};
    int current = 0;
    CardFlight::playSound(5, "GameController");
    while (keepGoing()) {
        if (text) text->color = colors[current];
        co_await Wait(kBlinkStep);
        current = 1 - current;
    }
}

}  // namespace vantor
