/*
 * Creates the objects of the card table at fixed places and hands back pointers for a controller
 * to fill and show. Rows are made in two steps: addRow creates the slots, then bindRow turns them
 * into numbered buttons. Trump choices share one numbering, 0 for automatic and 1 to 4 for the
 * suits, across the panel's buttons and the trump pictures. Whatever is added to a board or table
 * belongs to it, while makeBackground and makeSuitPanel return detached objects that the caller
 * must place.
 */
#include "scenes/TableLayout.h"

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "scenes/CardObjects.h"

#include <utility>

namespace vantor {

namespace {
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;
// The suit buttons stand 70 apart, so a side of 60 leaves gaps of 10; a side over 70 would make
// them overlap.
constexpr float kSuitButton = 60;
}  // namespace

// The text stays empty here; callers with fixed words set them on the returned pointer, and may
// override the white colour.
Text* TableLayout::addText(GameObject& parent, const std::string& name, Vector3 position, Vector2 size,
                           int fontSize, TextAlignment alignment) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    auto* t = o->addComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = Color::white();
    return t;
}

// Names count from 1 while the array counts from 0: with prefix "Card", row[0] is "Card1" at x 448
// and row[4] is "Card5" at x 832. The board owns the slots and row only refers to them.
void TableLayout::addRow(GameObject& board, Row& row, const std::string& prefix, float y, bool faceUp) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        auto slot = CardObjects::makeCardSlot(prefix + std::to_string(i + 1), {kColumns[i], y, 0}, faceUp);
        row[i] = board.addChild(std::move(slot));
    }
}

// The row must already be filled by addRow, since each entry is used without a null check. With
// firstNumber 6 the five slots report 6 to 10, left to right. Every listener holds its own copy of
// onCard, so the callback may outlive this call; it must not be empty, because calling an empty
// std::function throws.
void TableLayout::bindRow(const Row& row, int firstNumber, std::function<void(int)> onCard,
                          std::function<bool(int)> playable) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int cardNumber = firstNumber + static_cast<int>(i);
        auto* button = row[i]->addComponent<Button>();
        button->onClick.addListener([onCard, cardNumber] { onCard(cardNumber); });
        // Without a playable function canFocus is left as the Button set it up. Otherwise the rule
        // is asked anew at each call, so it follows the state of the game.
        if (playable) button->canFocus = [playable, cardNumber] { return playable(cardNumber); };
    }
}

std::unique_ptr<GameObject> TableLayout::makeBackground() {
    auto background = GameObject::create("Background");
    background->setTag("Background");
    // Positions name an object's centre, so a full-screen picture sits at (640, 360).
    background->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    background->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* image = background->addComponent<Image>();
    image->sprite = SpriteRegistry::get("background/0");  // the loader puts the chosen one in
    image->raycastTarget = false;
    return background;
}

GameObject* TableLayout::addDeck(GameObject& board) {
    auto sample = GameObject::create("Sample");
    sample->transform().localPosition = kDeck;
    sample->transform().size = {CardObjects::kCardWidth, CardObjects::kCardHeight};
    sample->addComponent<Image>()->raycastTarget = false;
    return board.addChild(std::move(sample));
}

// Both slots are made face up, and their images let clicks through because played cards are not
// there to be tapped. The lookup relies on makeCardSlot giving each slot an Image.
std::array<GameObject*, 2> TableLayout::addTrickSlots(GameObject& board) {
    GameObject* one = board.addChild(CardObjects::makeCardSlot("HandOne", kLeftTrick, true));
    GameObject* two = board.addChild(CardObjects::makeCardSlot("HandTwo", kRightTrick, true));
    one->getComponent<Image>()->raycastTarget = false;
    two->getComponent<Image>()->raycastTarget = false;
    return {one, two};
}

// The order of the addChild calls is the drawing order, so moving a block can put a box over its
// words. Texts that belong to a passing event start hidden and need setVisible(true) from whoever
// holds the returned pointers.
TableLayout::Texts TableLayout::addTexts(GameObject& board) {
    Texts t{};
    // The two "Coins: " lines are told apart by a caption under each.
    const Color caption = Color::rgb(200, 225, 205);
    // Each caption's centre lies 26 below its number's: 32 and 58 for the balance, 96 and 122 for
    // the pot.
    t.myCoin = addText(board, "MyCoinText", {150, 32, 0}, {280, 36}, 26);
    t.balanceCaption = addText(board, "BalanceCaptionText", {150, 58, 0}, {280, 24}, 17);
    t.balanceCaption->text = "your balance";
    t.balanceCaption->color = caption;
    t.betCoin = addText(board, "BetCoinText", {150, 96, 0}, {280, 36}, 26);
    t.potCaption = addText(board, "PotCaptionText", {150, 122, 0}, {280, 24}, 17);
    t.potCaption->text = "in the pot (both stakes)";
    t.potCaption->color = caption;
    t.whoseTurn = addText(board, "WhoseTurnText", {150, 320, 0}, {280, 50}, 32);
    // A refused tap: light words on a dark red box, which reads on every
    // table colour; the box goes first so the words lie on it.
    auto box = GameObject::create("IllegalMoveBox");
    box->transform().localPosition = kIllegalBox;
    box->transform().size = kIllegalBoxSize;
    t.illegalBox = box->addComponent<Image>();
    t.illegalBox->sprite = SpriteRegistry::get("ui/rounded_panel");
    t.illegalBox->type = ImageType::Sliced;
    t.illegalBox->color = Color::rgb(96, 14, 18);
    t.illegalBox->raycastTarget = false;
    t.illegalBox->setVisible(false);
    board.addChild(std::move(box));
    // The box spans y 445 to 565. The heading takes 453 to 493 and the reason 499 to 555, so both
    // stay inside it without touching; a change to the box height or either offset must keep that.
    t.turnStatus = addText(board, "TurnStatusText", kIllegalBox + Vector3{0, -32, 0}, {224, 40}, 28);
    t.turnStatus->bold = true;
    t.turnStatus->wrap = false;
    t.turnStatus->setVisible(false);
    t.illegalReason = addText(board, "IllegalReasonText", kIllegalBox + Vector3{0, 22, 0}, {220, 56}, 19);
    t.illegalReason->color = Color::rgb(255, 236, 150);
    t.illegalReason->bold = true;
    t.illegalReason->setVisible(false);
    // One and two mean top and bottom here, not whose score it is; wireMiddle swaps the two score
    // lines when the local player sits at the bottom.
    t.playerOneScore = addText(board, "PlayerOneScoreText", {1100, 50, 0}, {300, 40}, 28);
    t.playerOneCarried = addText(board, "PlayerOneCarriedText", {1100, 82, 0}, {300, 24}, 19);
    t.playerTwoScore = addText(board, "PlayerTwoScoreText", {1100, 670, 0}, {300, 40}, 28);
    // Under the count, as at the top: above it lies the hint button.
    t.playerTwoCarried = addText(board, "PlayerTwoCarriedText", {1100, 702, 0}, {300, 24}, 19);
    for (Text* carried : {t.playerOneCarried, t.playerTwoCarried}) {
        carried->color = caption;
        carried->setVisible(false);
    }
    // One line: the caller's name must not wrap under the trump.
    t.trumpSelectorName = addText(board, "TrumpSelectorNameText", {1100, 130, 0}, {340, 40}, 26);
    t.trumpSelectorName->wrap = false;
    t.trumpSelectorName->fitWidth = true;
    t.selectTrumpMessage = addText(board, "SelectTrumpMessageText", {900, 295, 0}, {200, 36}, 24);

    // The trump during play lies exactly on the chosen suit's picture beside
    // the trick, so the trump is shown in one place only.
    auto trumpImage = GameObject::create("TrumpSuitImage");
    // This picture is a child of the board, so the table's origin has to be added: (155, 340) plus
    // (745, 20) gives (900, 360). The pictures from addTrumpPictures hang under the table object
    // and use kTrumpPicture alone.
    trumpImage->transform().localPosition = kTableOrigin + kTrumpPicture;
    trumpImage->transform().size = {70, 70};
    t.trumpSuit = trumpImage->addComponent<Image>();
    t.trumpSuit->raycastTarget = false;
    board.addChild(std::move(trumpImage));

    // This text reaches down to y 430 and the coins line below starts at 432, so a taller box for
    // either would make them overlap.
    t.gameOver = addText(board, "GameOverText", {640, 360, 0}, {560, 140}, 44);
    t.gameOver->bold = true;
    // Two lines for a draw: what happened, then the coins.
    t.gameOverCoins = addText(board, "GameOverCoinsText", {640, 470, 0}, {940, 76}, 26);
    t.gameOverCoins->bold = true;
    t.gameOverCoins->color = Color::rgb(255, 236, 150);
    t.gameOverCoins->setVisible(false);
    return t;
}

// The pictures meet the board's trump image only if the table object itself sits at kTableOrigin.
// All five share one spot and start hidden, so whoever shows one should hide the others.
std::array<GameObject*, 5> TableLayout::addTrumpPictures(GameObject& table) {
    // The order is the trump numbering: out[0] is the automatic choice and out[3] shows "suit/3",
    // the same picture as the panel button that reports 3.
    const std::array<std::string, 5> suitPictures = {"suit/auto", "suit/1", "suit/2", "suit/3", "suit/4"};
    std::array<GameObject*, 5> out{};
    for (std::size_t i = 0; i < suitPictures.size(); ++i) {
        auto picture = GameObject::create("TrumpPicture" + std::to_string(i));
        picture->transform().localPosition = kTrumpPicture;
        picture->transform().size = {70, 70};
        auto* image = picture->addComponent<Image>();
        image->sprite = SpriteRegistry::get(suitPictures[i]);
        image->raycastTarget = false;
        image->setVisible(false);
        out[i] = table.addChild(std::move(picture));
    }
    return out;
}

// Children are placed relative to the panel's centre, so the whole group moves with kPanelCentre.
// The caller's onSuit is copied into all five buttons and must not be empty.
std::unique_ptr<GameObject> TableLayout::makeSuitPanel(std::function<void(int)> onSuit) {
    // Four suits and a button that leaves the choice to the open cards.
    auto panel = GameObject::create("TrumpSelectionPanel");
    panel->setSortingOrder(10);
    panel->transform().localPosition = kPanelCentre;
    panel->transform().size = {300, 200};
    auto* panelImage = panel->addComponent<Image>();
    panelImage->sprite = SpriteRegistry::get("ui/rounded_panel");
    panelImage->type = ImageType::Sliced;
    panelImage->color = Color(0.1f, 0.1f, 0.12f, 0.85f);
    addText(*panel, "PanelTitle", {0, -70, 0}, {280, 36}, 24)->text = "Choose Trump";
    // The helper borrows the panel only during this call, while the click listener copies what it
    // needs. The digit shortcuts are computed by adding the suit to Digit0, so suit 3 gets Digit3
    // as long as the digit keys are consecutive in Key.
    auto addSuitButton = [&](const std::string& name, Vector3 position, Vector2 size, const std::string& sprite,
                             int suite) {
        GameObject* o = panel->addChild(GameObject::create(name));
        o->transform().localPosition = position;
        o->transform().size = size;
        o->addComponent<Image>()->sprite = SpriteRegistry::get(sprite);
        auto* button = o->addComponent<Button>();
        button->onClick.addListener([onSuit, suite] { onSuit(suite); });
        // 1 to 4 choose a suit, A leaves the choice to the open cards.
        button->shortcut = suite == 0 ? Key::A : static_cast<Key>(static_cast<int>(Key::Digit0) + suite);
        return o;
    };
    // The centres come out at x -105, -35, 35 and 105, symmetric about the panel's middle; the
    // outer edges at 135 stay inside its half width of 150.
    for (int s = 1; s <= 4; ++s)
        addSuitButton("Suit" + std::to_string(s), {-105.0f + 70.0f * static_cast<float>(s - 1), -10, 0},
                      {kSuitButton, kSuitButton}, "suit/" + std::to_string(s), s);
    // The automatic button spans y 40 to 84, below the suit row that ends at 20 and inside the
    // panel's edge at 100.
    GameObject* autoButton = addSuitButton("SuitAuto", {0, 62, 0}, {200, 44}, "ui/rounded_panel", 0);
    // The panel picture is white; tinted so the white label reads on it.
    autoButton->getComponent<Image>()->color = Color::rgb(40, 120, 70);
    addText(*autoButton, "Label", {}, {200, 44}, 24)->text = "Auto";
    return panel;
}

}  // namespace vantor
