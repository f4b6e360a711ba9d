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
#include "match/HintManager.h"
#include "match/TrumpSelectionManager.h"
#include "scenes/CardObjects.h"
#include "scenes/LoaderObjects.h"
#include "scenes/QuitDialogObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/TableLayout.h"
#include "scenes/UiParts.h"

#include <array>
#include <memory>
#include <string>

namespace vantor {

void GameScene::build(Scene& scene) {
    scene.add(TableLayout::makeBackground());
    scene.add(CardObjects::makeCardServices());
    scene.add(CardObjects::makeMoveObject());
    scene.add(makeSoundManager());

    // The table object carries the match; its children are the dealer and
    // the trump pictures, which are placed in the table's own coordinates.
    auto table = GameObject::create("GameController");
    table->transform().localPosition = TableLayout::kTableOrigin;
    auto* gc = table->addComponent<GameController>();
    auto* tsm = table->addComponent<TrumpSelectionManager>();
    table->addComponent<ComputerBot>();
    auto* hints = table->addComponent<HintManager>();

    auto dealerObject = GameObject::create("Dealer");
    dealerObject->addComponent<CardValuesGroup>();
    dealerObject->addComponent<Dealer>();
    gc->dealer = table->addChild(std::move(dealerObject));

    const auto pictures = TableLayout::addTrumpPictures(*table);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        tsm->suiteCards[i] = pictures[i];
        gc->suiteCards.push_back(pictures[i]);
    }
    gc->automaticChoicePosition = TableLayout::kTrumpPicture;

    // The card table: the computer's rows at the top, the person's at the
    // bottom, deck, played cards and the texts.
    auto board = GameObject::create("Board");
    TableLayout::addRow(*board, gc->playerOneHand, "PlayerOneHand", TableLayout::kTopHandY, false);
    TableLayout::addRow(*board, gc->playerOneClosed, "PlayerOneClosed", TableLayout::kTopClosedY, false);
    TableLayout::addRow(*board, gc->playerOneOpen, "PlayerOneOpen", TableLayout::kTopOpenY, false);
    // Closed before open, so each open card is drawn (and tapped) on top.
    TableLayout::addRow(*board, gc->playerTwoClosed, "PlayerTwoClosed", TableLayout::kBottomClosedY, false);
    TableLayout::addRow(*board, gc->playerTwoOpen, "PlayerTwoOpen", TableLayout::kBottomOpenY, false);
    TableLayout::addRow(*board, gc->playerTwoHand, "PlayerTwoHand", TableLayout::kBottomHandY, true);
    Ptr<GameController> controller = gc;
    const auto play = [controller](int cardNumber) {
        if (controller) controller->onClickPlayerCards(cardNumber);
    };
    // Only cards that may be played now take the keyboard's focus.
    const auto playable = [controller](int cardNumber) {
        return controller && controller->whoseTurn == 2 && controller->isValidPlayerMove(cardNumber);
    };
    TableLayout::bindRow(gc->playerTwoHand, 1, play, playable);
    TableLayout::bindRow(gc->playerTwoClosed, 6, play, playable);
    TableLayout::bindRow(gc->playerTwoOpen, 11, play, playable);

    const TableLayout::Texts texts =
        TableLayout::wireMiddle(*board, *gc, *tsm, &TrumpSelectionManager::trumpSuitImage, false);
    gc->playerOneCarriedText = texts.playerOneCarried;
    gc->playerTwoCarriedText = texts.playerTwoCarried;
    gc->gameOverCoinsText = texts.gameOverCoins;
    // Over the person's trick count and clear of the trump panel: before the
    // first card, what the carried score means for this game.
    gc->sessionText = TableLayout::addText(*board, "SessionText", {1120, 537, 0}, {300, 130}, 19);
    gc->sessionText->color = Color::rgb(255, 236, 150);
    gc->sessionText->setVisible(false);
    // Who sits at the top, with the level it plays at.
    gc->computerNameText = TableLayout::addText(*board, "ComputerNameText", {150, 215, 0}, {280, 40}, 26);
    Ptr<HintManager> hintManager = hints;
    // Right of the person's hand and just above it, so the keyboard's focus
    // reaches it after the cards and a digit still picks the same card. Wide
    // enough for "No hints left" on one line.
    Button* hintButton = UiParts::button(*board, "HintButton", {965, 625, 0}, {170, 46}, "Hint", 22, [hintManager] {
        if (hintManager) hintManager->OnClickHint();
    });
    hints->label = hintButton->gameObject().findChild("Label")->getComponent<Text>();

    Ptr<TrumpSelectionManager> manager = tsm;
    auto panel = TableLayout::makeSuitPanel([manager](int suite) {
        if (manager) manager->onClick(suite);
    });
    tsm->TrumpSelectionPanel = panel.get();

    scene.add(std::move(board));
    scene.add(std::move(table));
    scene.add(std::move(panel));
    // The back key's dialog, over the table, and the loader over everything.
    // The bet is taken as the match starts, so leaving always loses it.
    scene.add(QuitDialogObjects::makeWindowManager([] { return true; }));
    scene.add(makeLoader());
}

}  // namespace vantor
