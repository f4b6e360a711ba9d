#include "scenes/MultiplayerTable.h"

#include "cards/Card.h"
#include "multiplayer/CardListScript.h"
#include "cards/CardValuesGroup.h"
#include "cards/Dealer.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPSelectTrumpCaller.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/ScoreManager.h"
#include "multiplayer/SetupScene.h"
#include "net/NetworkIdentity.h"
#include "profile/NotificationManager.h"
#include "scenes/CardObjects.h"
#include "scenes/ContentHeightFitter.h"
#include "scenes/TableLayout.h"
#include "scenes/UiParts.h"

#include <memory>
#include <string>

namespace vantor {

namespace {

// The heading swells for a win: the rows under it keep clear of its largest size.
// The box stays clear of the trick counts in the table's corners.
constexpr Vector2 kScoreBoxSize = {640, 580};
constexpr Vector3 kScoreHeadingAt = {0, -236, 0};
constexpr Vector2 kScoreHeadingSize = {440, 80};
constexpr Vector3 kScoreWordsAt = {0, -166, 0};
constexpr Vector3 kScoreTitleAt = {0, -132, 0};
constexpr Vector3 kScoreListAt = {0, 32, 0};
constexpr Vector2 kScoreListSize = {560, 300};

// The id must be unique within the scene. Because it is written into the code, both machines give
// the same object the same id without having to agree on it first.
void identify(GameObject& object, std::uint32_t sceneId) {
    object.addComponent<NetworkIdentity>()->setSceneId(sceneId);
}

// A fresh card list: the own rows at the bottom with buttons reporting card
// numbers 1-15, the opponent's at the top.
std::unique_ptr<GameObject> makeCardList() {
    auto list = GameObject::create("Card List(Clone)");
    auto* script = list->addComponent<CardListScript>();
    TableLayout::addRow(*list, script->playerTwoHand, "OpponentHand", TableLayout::kTopHandY, false);
    TableLayout::addRow(*list, script->playerTwoHandClosed, "OpponentClosed", TableLayout::kTopClosedY, false);
    TableLayout::addRow(*list, script->playerTwoHandOpen, "OpponentOpen", TableLayout::kTopOpenY, false);
    // Closed before open, so each open card is drawn (and tapped) on top.
    TableLayout::addRow(*list, script->playerOneHandClosed, "LocalClosed", TableLayout::kBottomClosedY, false);
    TableLayout::addRow(*list, script->playerOneHandOpen, "LocalOpen", TableLayout::kBottomOpenY, false);
    TableLayout::addRow(*list, script->playerOneHand, "LocalHand", TableLayout::kBottomHandY, true);
    Ptr<CardListScript> self = script;
    const auto click = [self](int n) {
        if (self) self->OnClickCard(n);
    };
    // Only cards that may be played now take the keyboard's focus.
    const auto playable = [](int n) {
        const MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
        return gc && gc->whoseTurn == gc->myPosition && gc->isValidPlayerMove(n);
    };
    TableLayout::bindRow(script->playerOneHand, 1, click, playable);
    TableLayout::bindRow(script->playerOneHandClosed, 6, click, playable);
    TableLayout::bindRow(script->playerOneHandOpen, 11, click, playable);
    return list;
}

std::unique_ptr<GameObject> makeScoreRow() {
    auto row = GameObject::create("ScoreRow");
    row->transform().size = {520, 40};
    // Centres and widths of the columns, index for index with the names. The first name spans x
    // -200 to -40 and its result -30 to 30; the second name spans 30 to 190 and its result 190 to
    // 250. The second pair has no gap, so widening a column there makes it overlap.
    const float xs[5] = {-235, -120, 0, 110, 220};
    const float ws[5] = {50, 160, 60, 160, 60};
    const char* names[5] = {"Number", "FirstName", "FirstResult", "SecondName", "SecondResult"};
    for (int i = 0; i < 5; ++i) {
        Text* t = TableLayout::addText(*row, names[i], {xs[i], 0, 0}, {ws[i], 36}, 24);
        // A name on one line: wrapped, it would run into the next row.
        if (i == 1 || i == 3) {
            t->wrap = false;
            // Without wrapping, a long name would spread sideways into the result column, so it is
            // fitted to its 160 units.
            t->fitWidth = true;
        }
    }
    return row;
}

}  // namespace

void MultiplayerTable::build(Scene& scene) {
    // Both machines register the same call tables (registering again is harmless).
    SetupScene::registerNetworkClass();
    scene.add(CardObjects::makeCardServices());
    scene.add(CardObjects::makeMoveObject());

    auto table = GameObject::create("GameController");
    table->transform().localPosition = TableLayout::kTableOrigin;
    identify(*table, 1);
    auto* gc = table->addComponent<MultiPlayerGameController>();
    auto* tsm = table->addComponent<MPTrumpSelectionManager>();
    table->addComponent<NotificationManager>();

    auto dealerObject = GameObject::create("Dealer");
    dealerObject->addComponent<CardValuesGroup>();
    dealerObject->addComponent<Dealer>();
    gc->dealer = table->addChild(std::move(dealerObject));
    for (GameObject* picture : TableLayout::addTrumpPictures(*table)) gc->suiteCards.push_back(picture);
    gc->automaticChoicePosition = TableLayout::kTrumpPicture;

    auto board = GameObject::create("Board");
    gc->CardLisSpawnPoint = UiParts::child(*board, "CardListSpawnPoint", {0, 0, 0}, {0, 0});
    gc->CardListTemplate = &makeCardList;
    // This machine's player on the bottom lines, the opponent on the top ones.
    const TableLayout::Texts texts = TableLayout::wireMiddle(*board, *gc, *tsm, &MPTrumpSelectionManager::trumpsuit, true);
    for (Text* caption : {texts.balanceCaption, texts.potCaption}) {
        caption->setVisible(false);
        gc->coinCaptions.push_back(caption);
    }
    Text* turnCaption = TableLayout::addText(*board, "WhoseTurnCaptionText", {150, 350, 0}, {280, 24}, 17);
    turnCaption->text = "to play";
    turnCaption->color = Color::rgb(200, 225, 205);
    turnCaption->setVisible(false);
    gc->whoseTurnCaption = turnCaption;

    Ptr<MPTrumpSelectionManager> manager = tsm;
    auto panel = TableLayout::makeSuitPanel([manager](int suite) {
        if (manager) manager->onClick(suite);
    });
    tsm->TrumpSelectionPanel = panel.get();
    tsm->suiteCards[0] = panel->findChild("SuitAuto");
    for (int s = 1; s <= 4; ++s) tsm->suiteCards[static_cast<std::size_t>(s)] = panel->findChild("Suit" + std::to_string(s));

    // The overlay during play: both players' names and pictures, the
    // vibration button.
    auto hud = GameObject::create("HUD");
    gc->HUD = hud.get();
    gc->PlayerOneName = TableLayout::addText(*hud, "PlayerOneName", {110, 600, 0}, {200, 32}, 24);
    gc->PlayerTwoName = TableLayout::addText(*hud, "PlayerTwoName", {110, 250, 0}, {200, 32}, 24);
    auto picture = [&](const std::string& name, Vector3 at) {
        GameObject* o = UiParts::child(*hud, name, at, {72, 72});
        auto* image = o->addComponent<Image>();
        image->sprite = SpriteRegistry::get("avatar/0");
        return image;
    };
    gc->PlayerOneImage = picture("PlayerOneImage", {110, 540, 0});
    gc->PlayerTwoImage = picture("PlayerTwoImage", {110, 190, 0});
    Ptr<MultiPlayerGameController> controller = gc;
    UiParts::button(*hud, "VibrateButton", {1180, 560, 0}, {160, 56}, "Buzz", 26, [controller] {
        if (controller) controller->SendVibration();
    });

    // Who calls trump, before each game.
    auto callerPanel = UiParts::overlay("TrumpCallerPanel", 20);
    UiParts::box(*callerPanel, "TrumpCallerBox", {0, 0, 0}, {520, 200});
    UiParts::label(*callerPanel, "TrumpCallerTitle", {0, -50, 0}, {480, 50}, "Trump Caller", 34);
    Text* display = UiParts::label(*callerPanel, "TrumpCallerName", {0, 30, 0}, {480, 60}, "", 40);
    Text* bet = UiParts::label(*callerPanel, "TrumpCallerBet", {0, 78, 0}, {480, 32}, "", 24);
    callerPanel->setActive(false);

    auto selectorObject = GameObject::create("Selector");
    identify(*selectorObject, 3);
    auto* selector = selectorObject->addComponent<MPSelectTrumpCaller>();
    selector->display = display;
    selector->betText = bet;
    selector->GameControllerObj = table.get();
    selector->Trump_Selection = callerPanel.get();
    selector->HUD = hud.get();
    gc->Selector = selectorObject.get();

    // The end-of-game panel: the result as its heading (the panel covers the
    // table's own result text), then the score card of the match.
    auto scoreBoard = UiParts::overlay("ScoreBoard", 30);
    scoreBoard->addComponent<ScoreManager>();
    UiParts::box(*scoreBoard, "ScoreBox", {0, 0, 0}, kScoreBoxSize);
    gc->scoreBoardHeading =
        UiParts::label(*scoreBoard, "ScoreBoardHeading", kScoreHeadingAt, kScoreHeadingSize, "", 32);
    gc->scoreBoardWords = UiParts::label(*scoreBoard, "ScoreBoardWords", kScoreWordsAt, {600, 30}, "", 20);
    UiParts::label(*scoreBoard, "ScoreTitle", kScoreTitleAt, {600, 40}, "Score Card", 30);
    // A long match has more rows than the panel: the list scrolls.
    // One row a game, top to bottom, instead of all on one spot.
    const UiParts::ScrollColumn rows =
        UiParts::scrollColumn(*scoreBoard, "ScoreList", "ScoreRows", kScoreListAt, kScoreListSize, 0.35f, 4, {0, 0, 4, 4});
    GameObject* list = rows.content;
    ScrollRect* scroll = rows.scroll;
    ContentHeightFitter* fitter = rows.fitter;
    UiParts::button(*scoreBoard, "PlayAgainButton", {0, 220, 0}, {260, 64}, "Play Again", 30, [controller] {
        if (controller) controller->OnClickPlayAgain();
    });
    gc->scoreBoard = scoreBoard.get();

    auto scoreObject = GameObject::create("ScorecardManager");
    identify(*scoreObject, 2);
    auto* scoreCard = scoreObject->addComponent<MPScoreCardManager>();
    scoreCard->content = list;
    scoreCard->rowTemplate = &makeScoreRow;
    // The newest row in view when the panel opens.
    scoreCard->rowAdded = [f = Ptr<ContentHeightFitter>(fitter), s = Ptr<ScrollRect>(scroll)] {
        if (f) f->fit();
        if (s) s->setNormalizedPosition({0, 1});
    };
    gc->ScorecardManager = scoreObject.get();

    auto setupObject = GameObject::create("SetupScene");
    identify(*setupObject, 4);
    auto* setup = setupObject->addComponent<SetupScene>();
    setup->TrumpCaller = selectorObject.get();
    setup->GameController = table.get();

    // A silent other machine: the wait and its countdown on a dark panel
    // over the middle of the table, above the cards of the trick.
    auto peerWait = GameObject::create("PeerWaitPanel");
    peerWait->setSortingOrder(10);
    peerWait->transform().localPosition = {640, 360, 0};
    peerWait->transform().size = {720, 150};
    UiParts::box(*peerWait, "PeerWaitBox", {}, {720, 150}, Color(0.1f, 0.1f, 0.12f, 0.92f))->raycastTarget = false;
    Text* peerWaitLabel = TableLayout::addText(*peerWait, "PeerWaitText", {0, 0, 0}, {680, 130}, 40);
    peerWaitLabel->bold = true;
    gc->peerWaitPanel = peerWait.get();
    gc->peerWaitLabel = peerWaitLabel;
    peerWait->setActive(false);

    scoreBoard->setActive(false);
    scene.add(std::move(board));
    scene.add(std::move(table));
    scene.add(std::move(hud));
    scene.add(std::move(panel));
    scene.add(std::move(peerWait));
    scene.add(std::move(selectorObject));
    scene.add(std::move(scoreObject));
    scene.add(std::move(setupObject));
    scene.add(std::move(callerPanel));
    scene.add(std::move(scoreBoard));
}

}  // namespace vantor
