#include "cards/Card.h"
#include "cards/CardArt.h"
#include "cards/CardModel.h"
#include "cards/CardSpriteHolder.h"
#include "cards/Constants.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SpriteRegistry.h"
#include "cards/UserPrefs.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace vantor {
namespace {

class CardModelTest : public ::testing::Test {
protected:
    // Logged errors are part of what these tests check. The sink goes into a process-wide list, so
    // TearDown has to take it out again or later tests would keep writing to it.
    void SetUp() override { Log::addSink(log); }
    void TearDown() override { Log::removeSink(log); }

    // The stored choices are read when the holder wakes up.
    CardSpriteHolder* addHolder(int face, int back, int background) {
        // Written before the holder exists, because a preference stored after it wakes would not
        // reach the static choices.
        UserPrefs::setCardFace(face);
        UserPrefs::setCardBack(back);
        UserPrefs::setBackground(background);
        auto o = GameObject::create("CardSpriteHolder");
        auto* holder = o->addComponent<CardSpriteHolder>();
        holder->fillFromArt();
        engine.addRoot(std::move(o));
        return holder;
    }

    // Hands back the object rather than the component, since one test destroys the whole model. A
    // holder has to be in the scene already, or the new model logs an error and has no faces.
    GameObject* addModel() {
        auto o = GameObject::create("CardModel");
        o->setTag(std::string(CardModel::kTag));
        o->addComponent<CardModel>();
        return engine.addRoot(std::move(o));
    }

    Card* addCard(CardValue value, bool faceUp) {
        auto o = GameObject::create("Card");
        Image* image = o->addComponent<Image>();
        // Starts hidden so that a test can tell whether viewCard switched the image on.
        image->setVisible(false);
        Card* card = o->addComponent<Card>();
        card->cardValue = value;
        card->isFaceUp = faceUp;
        engine.addRoot(std::move(o));
        return card;
    }

    static Image* imageOf(Card* card) { return card->gameObject().getComponent<Image>(); }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Engine engine;
};

TEST_F(CardModelTest, HolderReadsTheStoredThemesAndPicksTheFaceSet) {
    CardSpriteHolder* holder = addHolder(3, 2, 4);
    EXPECT_EQ(CardSpriteHolder::instance.get(), holder);
    EXPECT_EQ(CardSpriteHolder::cardFace, 3);
    EXPECT_EQ(CardSpriteHolder::cardBack, 2);
    EXPECT_EQ(CardSpriteHolder::background, 4);

    // cardFace -> which of the six sets; out-of-range choices fall back to the first.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}, {-1, 0}};
    // The static choice changes while the holder stays the same, so GetFaceSprite has to read it
    // on each call. 5 is the last set; 6 and -1 lie just outside the range and both give set 0.
    for (auto [choice, set] : cases) {
        CardSpriteHolder::cardFace = choice;
        EXPECT_EQ(holder->GetFaceSprite(), CardArt::faceSet(set)) << "cardFace " << choice;
    }
}

TEST_F(CardModelTest, ModelCopiesTheChosenThemeWhenItIsCreated) {
    addHolder(2, 4, 0);
    GameObject* first = addModel();
    CardModel* model = first->getComponent<CardModel>();
    EXPECT_EQ(CardModel::instance.get(), model);
    EXPECT_EQ(model->cardFaces, CardArt::faceSet(2));
    EXPECT_EQ(model->getCardBack(), CardArt::back(4));

    // A later choice reaches the next model only.
    CardSpriteHolder::cardFace = 5;
    CardSpriteHolder::cardBack = 1;
    EXPECT_EQ(model->cardFaces, CardArt::faceSet(2));
    CardModel* next = addModel()->getComponent<CardModel>();
    // Both models are still in the scene here; the handle points to the one created last.
    EXPECT_EQ(CardModel::instance.get(), next);
    EXPECT_EQ(next->cardFaces, CardArt::faceSet(5));
    EXPECT_EQ(next->getCardBack(), CardArt::back(1));
}

TEST_F(CardModelTest, FacesAreFoundByTheFreshOrderIndex) {
    addHolder(1, 0, 0);
    const CardModel* model = addModel()->getComponent<CardModel>();
    // The rows sit at the edges of the suit blocks. Suits 1 and 2 have seven ranks, 8 to 14, and
    // suits 3 and 4 have eight, 7 to 14, so suit 3 starts at 7 + 7 = 14 and the last index is 29.
    const struct {
        int suite, rank;
        std::size_t index;
    } named[] = {{1, 8, 0}, {2, 14, 13}, {3, 7, 14}, {4, 14, 29}};
    for (auto c : named) EXPECT_EQ(model->getCardFace(c.suite, c.rank), model->cardFaces.at(c.index));

    std::set<SpritePtr> seen;
    for (CardValue c : rules::freshDeckOrder()) {
        EXPECT_EQ(model->getCardFace(c.suite, c.rank), CardArt::face(1, c)) << c;
        seen.insert(model->getCardFace(c.suite, c.rank));
    }
    // A set drops duplicates, so 30 entries mean that no two cards share a picture.
    EXPECT_EQ(seen.size(), 30u);

    // Suit and rank must be checked before an index is worked out: (2, 15) would otherwise give 7
    // + (15 - 8) = 14, which is the picture of 3-7.
    for (CardValue c : {CardValue(0, 0), CardValue(1, 7), CardValue(2, 15), CardValue(5, 8)})
        EXPECT_THROW(model->getCardFace(c.suite, c.rank), std::out_of_range) << c;
}

TEST_F(CardModelTest, ACardShowsItsFaceOnlyWhenFaceUp) {
    addHolder(4, 3, 0);
    addModel();
    // A face-down card shows the back whatever its value, so even (0, 0) and (9, 9), which have no
    // face, must not fail here.
    for (CardValue value : {CardValue(0, 0), CardValue(1, 8), CardValue(4, 14), CardValue(9, 9)}) {
        Card* card = addCard(value, false);
        card->viewCard();
        EXPECT_EQ(imageOf(card)->sprite, CardArt::back(3)) << value;
        EXPECT_TRUE(imageOf(card)->visible()) << value;
    }
    Card* up = addCard(CardValue(3, 7), true);
    up->viewCard();
    EXPECT_EQ(imageOf(up)->sprite, CardArt::face(4, CardValue(3, 7)));
    EXPECT_TRUE(imageOf(up)->visible());
}

TEST_F(CardModelTest, AnUndealtCardFaceUpIsLoggedAndKeepsItsPicture) {
    addHolder(0, 0, 0);
    addModel();
    Card* card = addCard(CardValue(0, 0), true);
    // Asked directly, the card lets the exception out; viewCard catches and logs it, leaving the
    // image without a sprite and still hidden.
    EXPECT_THROW(card->getCardSprite(), std::out_of_range);
    card->viewCard();
    EXPECT_EQ(imageOf(card)->sprite, nullptr);
    EXPECT_FALSE(imageOf(card)->visible());
    EXPECT_TRUE(log->contains(LogLevel::Error, "Exception :"));
}

TEST_F(CardModelTest, ACardAsksTheCurrentModelEveryTime) {
    addHolder(0, 0, 0);
    GameObject* oldModel = addModel();
    Card* card = addCard(CardValue(2, 10), false);
    EXPECT_EQ(card->getCardSprite(), CardArt::back(0));

    engine.destroy(oldModel);
    // Destruction takes effect at the end of a frame, so one has to run before the old model is
    // gone.
    engine.frame(0.02f);
    CardSpriteHolder::cardBack = 5;
    addModel();
    // Nothing told the card about the new model. It would still show back 0 if it kept the model
    // or sprite from its first lookup.
    EXPECT_EQ(card->getCardSprite(), CardArt::back(5));
}

TEST_F(CardModelTest, MissingPiecesAreLoggedNotFatal) {
    // No holder: the model has no pictures; no model: a card has nothing to show.
    Card* card = addCard(CardValue(1, 9), false);
    EXPECT_EQ(card->getCardSprite(), nullptr);
    EXPECT_TRUE(log->contains(LogLevel::Error, "found no CardModel"));

    CardModel* model = addModel()->getComponent<CardModel>();
    EXPECT_TRUE(log->contains(LogLevel::Error, "without a CardSpriteHolder"));
    // (1, 9) is a valid card, but a model created without a holder has an empty face list, so even
    // this lookup is out of range.
    EXPECT_THROW(model->getCardFace(1, 9), std::out_of_range);

    // A stored back choice that has no picture falls back to the first back.
    CardSpriteHolder* holder = addHolder(0, 99, 0);
    EXPECT_EQ(holder->GetBackSprite(), CardArt::back(0));
    EXPECT_TRUE(log->contains(LogLevel::Warning, "Card back 99 has no picture"));
}

TEST_F(CardModelTest, AnEngineStartResetsTheChoicesAndInstances) {
    addHolder(5, 5, 5);
    addModel();
    // Constructing an Engine is enough to clear the statics, even while the fixture's engine still
    // exists. The choices were set to 5 so that the zeros below cannot be left over from before.
    Engine next;
    EXPECT_FALSE(CardSpriteHolder::instance);
    EXPECT_FALSE(CardModel::instance);
    EXPECT_EQ(CardSpriteHolder::cardFace, 0);
    EXPECT_EQ(CardSpriteHolder::cardBack, 0);
    EXPECT_EQ(CardSpriteHolder::background, 0);
}

TEST(CardArtTest, NamesOneSharedSpritePerPicture) {
    EXPECT_EQ(CardArt::face(2, CardValue(3, 7))->name, "face/2/3-7");
    EXPECT_EQ(CardArt::back(4)->name, "back/4");
    // Compares pointers, not names: the registry and CardArt must hand out the same sprite object.
    EXPECT_EQ(CardArt::face(2, CardValue(3, 7)), SpriteRegistry::get("face/2/3-7"));

    std::set<std::string> names;
    for (int s = 0; s < CardArt::kFaceSets; ++s) {
        const auto set = CardArt::faceSet(s);
        ASSERT_EQ(set.size(), 30u);
        EXPECT_EQ(set.front()->name, "face/" + std::to_string(s) + "/1-8");
        EXPECT_EQ(set.back()->name, "face/" + std::to_string(s) + "/4-14");
        for (const auto& sprite : set) names.insert(sprite->name);
    }
    for (const auto& sprite : CardArt::backs()) names.insert(sprite->name);
    // Six sets of 30 faces plus six backs make 186 names; a name used twice would lower the count.
    EXPECT_EQ(names.size(), 6u * 30u + 6u);

    std::set<std::string> registered;
    for (const auto& sprite : SpriteRegistry::all()) registered.insert(sprite->name);
    // std::includes needs both ranges sorted, which std::set provides. It checks for a subset, so
    // the registry may hold other sprites too.
    EXPECT_TRUE(std::includes(registered.begin(), registered.end(), names.begin(), names.end()));
}

// The variable is read on each call, and an empty value counts as unset. It is removed at the
// start so that the caller's environment cannot decide the result, and at the end so that it does
// not leak into later tests.
TEST(ConstantsTest, AdvertisingIdentifiersCanBeOverriddenPerBuild) {
    ::unsetenv("VANTOR_ANDROID_REWARDED_ADUNIT_ID");
    const std::string fallback = Constants::ANDROID_REWARDED_ADUNIT_ID();
    EXPECT_FALSE(fallback.empty());
    ::setenv("VANTOR_ANDROID_REWARDED_ADUNIT_ID", "unit/123", 1);
    EXPECT_EQ(Constants::ANDROID_REWARDED_ADUNIT_ID(), "unit/123");
    ::setenv("VANTOR_ANDROID_REWARDED_ADUNIT_ID", "", 1);
    EXPECT_EQ(Constants::ANDROID_REWARDED_ADUNIT_ID(), fallback);
    ::unsetenv("VANTOR_ANDROID_REWARDED_ADUNIT_ID");
}

}  // namespace
}  // namespace vantor
