#include "scenes/GameScene.h"

#include "cards/Card.h"
#include "cards/CardValuesGroup.h"
#include "cards/Dealer.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "match/ComputerBot.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "scenes/CardObjects.h"
#include "scenes/LoaderObjects.h"
#include "scenes/QuitDialogObjects.h"
#include "scenes/ServiceObjects.h"

#include <array>
#include <memory>
#include <string>

namespace vantor {

namespace {

constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

// Five slots per row, centred on the canvas.
constexpr std::array<float, 5> kColumns = {448, 544, 640, 736, 832};

// Rows from the top: the computer's hand nearest the top edge, its open cards
// lying on its closed ones a little nearer the middle; the person's mirrored
// at the bottom.
constexpr float kComputerHandY = 72;
constexpr float kComputerClosedY = 196;
constexpr float kComputerOpenY = 218;
constexpr float kPersonOpenY = 502;
constexpr float kPersonClosedY = 524;
constexpr float kPersonHandY = 648;

constexpr Vector3 kDeck{330, 360, 0};
constexpr Vector3 kComputerTrick{590, 360, 0};
constexpr Vector3 kPersonTrick{690, 360, 0};

// The table's own origin: the trump picture goes to (745, 20) in it, which
// puts it just right of the trick.
constexpr Vector3 kTableOrigin{155, 340, 0};

constexpr Vector3 kPanelCentre{1100, 360, 0};
constexpr float kSuitButton = 60;

Text* addText(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, int fontSize,
              TextAlignment alignment = TextAlignment::MiddleCenter) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    auto* t = o->addComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = Color::white();
    return t;
}

using Row = GameController::Row;

void addRow(GameObject& board, Row& row, const std::string& prefix, float y, bool faceUp) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        auto slot = CardObjects::makeCardSlot(prefix + std::to_string(i + 1), {kColumns[i], y, 0}, faceUp);
        row[i] = board.addChild(std::move(slot));
    }
}

// The person's slots are buttons that play their card number.
void bindRow(const Row& row, int firstNumber, Ptr<GameController> controller) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int cardNumber = firstNumber + static_cast<int>(i);
        auto* button = row[i]->addComponent<Button>();
        button->onClick.addListener([controller, cardNumber] {
            if (controller) controller->onClickPlayerCards(cardNumber);
        });
    }
}

std::unique_ptr<GameObject> makeBackground() {
    auto background = GameObject::create("Background");
    background->setTag("Background");
    background->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    background->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* image = background->addComponent<Image>();
    image->sprite = SpriteRegistry::get("background/0");  // the loader puts the chosen one in
    image->raycastTarget = false;
    return background;
}

}  // namespace

void GameScene::build(Scene& scene) {
    scene.add(makeBackground());
    scene.add(CardObjects::makeCardServices());
    scene.add(CardObjects::makeMoveObject());
    scene.add(makeSoundManager());

    // The table object carries the match; its children are the dealer and
    // the trump pictures, which are placed in the table's own coordinates.
    auto table = GameObject::create("GameController");
    table->transform().localPosition = kTableOrigin;
    auto* gc = table->addComponent<GameController>();
    auto* tsm = table->addComponent<TrumpSelectionManager>();
    table->addComponent<ComputerBot>();

    auto dealerObject = GameObject::create("Dealer");
    dealerObject->addComponent<CardValuesGroup>();
    dealerObject->addComponent<Dealer>();
    gc->dealer = table->addChild(std::move(dealerObject));

    const std::array<std::string, 5> suitPictures = {"suit/auto", "suit/1", "suit/2", "suit/3", "suit/4"};
    for (std::size_t i = 0; i < suitPictures.size(); ++i) {
        auto picture = GameObject::create("TrumpPicture" + std::to_string(i));
        picture->transform().localPosition = {745, 20, 0};
        picture->transform().size = {70, 70};
        auto* image = picture->addComponent<Image>();
        image->sprite = SpriteRegistry::get(suitPictures[i]);
        image->raycastTarget = false;
        image->setVisible(false);
        GameObject* added = table->addChild(std::move(picture));
        tsm->suiteCards[i] = added;
        gc->suiteCards.push_back(added);
    }

    // The card table: rows, deck, played cards and the texts.
    auto board = GameObject::create("Board");
    addRow(*board, gc->playerOneHand, "PlayerOneHand", kComputerHandY, false);
    addRow(*board, gc->playerOneClosed, "PlayerOneClosed", kComputerClosedY, false);
    addRow(*board, gc->playerOneOpen, "PlayerOneOpen", kComputerOpenY, false);
    // Closed before open, so each open card is drawn (and tapped) on top.
    addRow(*board, gc->playerTwoClosed, "PlayerTwoClosed", kPersonClosedY, false);
    addRow(*board, gc->playerTwoOpen, "PlayerTwoOpen", kPersonOpenY, false);
    addRow(*board, gc->playerTwoHand, "PlayerTwoHand", kPersonHandY, true);
    bindRow(gc->playerTwoHand, 1, gc);
    bindRow(gc->playerTwoClosed, 6, gc);
    bindRow(gc->playerTwoOpen, 11, gc);

    auto sample = GameObject::create("Sample");
    sample->transform().localPosition = kDeck;
    sample->transform().size = {CardObjects::kCardWidth, CardObjects::kCardHeight};
    sample->addComponent<Image>()->raycastTarget = false;
    gc->Sample = board->addChild(std::move(sample));

    gc->handOne = board->addChild(CardObjects::makeCardSlot("HandOne", kComputerTrick, true));
    gc->handTwo = board->addChild(CardObjects::makeCardSlot("HandTwo", kPersonTrick, true));
    gc->handOne->getComponent<Image>()->raycastTarget = false;
    gc->handTwo->getComponent<Image>()->raycastTarget = false;

    gc->myCoin = addText(*board, "MyCoinText", {150, 40, 0}, {280, 40}, 26);
    gc->betCoin = addText(*board, "BetCoinText", {150, 84, 0}, {280, 40}, 26);
    gc->whoseTurnText = addText(*board, "WhoseTurnText", {150, 320, 0}, {280, 50}, 32);
    gc->turnStatusText = addText(*board, "TurnStatusText", {150, 390, 0}, {280, 50}, 32);
    gc->turnStatusText->bold = true;
    gc->playerOneScoreText = addText(*board, "PlayerOneScoreText", {1100, 50, 0}, {300, 40}, 28);
    gc->playerTwoScoreText = addText(*board, "PlayerTwoScoreText", {1100, 670, 0}, {300, 40}, 28);
    tsm->trumpSelectorNameText = addText(*board, "TrumpSelectorNameText", {1100, 130, 0}, {320, 40}, 26);
    tsm->selectTrumpMessageText = addText(*board, "SelectTrumpMessageText", {900, 295, 0}, {200, 36}, 24);

    auto trumpImage = GameObject::create("TrumpSuitImage");
    trumpImage->transform().localPosition = {1100, 190, 0};
    trumpImage->transform().size = {50, 50};
    auto* trumpSuitImage = trumpImage->addComponent<Image>();
    trumpSuitImage->raycastTarget = false;
    board->addChild(std::move(trumpImage));
    tsm->trumpSuitImage = trumpSuitImage;

    // Over the middle of the table, where the trick is shown; it lets clicks through.
    gc->gameOverText = addText(*board, "GameOverText", {640, 360, 0}, {560, 140}, 44);
    gc->gameOverText->bold = true;

    // The suit panel: four suits and a button that leaves the choice to the
    // open cards.
    auto panel = GameObject::create("TrumpSelectionPanel");
    panel->setSortingOrder(10);
    panel->transform().localPosition = kPanelCentre;
    panel->transform().size = {300, 200};
    auto* panelImage = panel->addComponent<Image>();
    panelImage->sprite = SpriteRegistry::get("ui/rounded_panel");
    panelImage->type = ImageType::Sliced;
    panelImage->color = Color(0.1f, 0.1f, 0.12f, 0.85f);
    addText(*panel, "PanelTitle", {0, -70, 0}, {280, 36}, 24)->text = "Choose Trump";
    Ptr<TrumpSelectionManager> manager = tsm;
    auto addSuitButton = [&](const std::string& name, Vector3 position, Vector2 size, const std::string& sprite,
                             int suite) {
        GameObject* o = panel->addChild(GameObject::create(name));
        o->transform().localPosition = position;
        o->transform().size = size;
        o->addComponent<Image>()->sprite = SpriteRegistry::get(sprite);
        o->addComponent<Button>()->onClick.addListener([manager, suite] {
            if (manager) manager->onClick(suite);
        });
        return o;
    };
    for (int s = 1; s <= 4; ++s)
        addSuitButton("Suit" + std::to_string(s), {-105.0f + 70.0f * static_cast<float>(s - 1), -10, 0},
                      {kSuitButton, kSuitButton}, "suit/" + std::to_string(s), s);
    GameObject* autoButton = addSuitButton("SuitAuto", {0, 62, 0}, {200, 44}, "ui/rounded_panel", 0);
    // The panel picture is white; tinted so the white label reads on it.
    autoButton->getComponent<Image>()->color = Color::rgb(40, 120, 70);
    addText(*autoButton, "Label", {}, {200, 44}, 24)->text = "Auto";
    tsm->TrumpSelectionPanel = panel.get();

    scene.add(std::move(board));
    scene.add(std::move(table));
    scene.add(std::move(panel));
    // The back key's dialog, over the table, and the loader over everything.
    scene.add(QuitDialogObjects::makeWindowManager());
    scene.add(makeLoader());
}

}  // namespace vantor
