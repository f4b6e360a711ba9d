/*
 * Judges the generated artwork by its pixels, with no stored pictures to compare against: sizes,
 * alpha at chosen points, mean differences and colour distances must pass fixed thresholds. The
 * ArtworkTest cases read sprites from SpriteRegistry that one generateAll call has filled, so none
 * of them may change a picture. The two tests at the end stand outside that fixture and draw what
 * they need themselves, one without fonts and one by name.
 */
#include "cards/CardArt.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SpriteRegistry.h"
#include "frontend/art/ArtworkGenerator.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/FaceArt.h"
#include "frontend/art/TextRasterizer.h"
#include "frontend/art/WheelArt.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Channels are widened from bytes to int so that they can be subtracted and summed without
// wrapping.
struct Rgba {
    int r, g, b, a;
};

// Pixels lie row by row, four bytes each: in a card 160 wide, (80, 3) starts at byte (3 * 160 +
// 80) * 4 = 2240. Nothing checks the range, so the picture must be drawn and the point inside it.
Rgba pixel(const Sprite& s, int x, int y) {
    const std::uint8_t* p = &s.pixels[(static_cast<std::size_t>(y) * s.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Mean absolute difference per channel (0 to 255) over a region of two
// pictures of one size.
double difference(const Sprite& a, const Sprite& b, int x0, int y0, int x1, int y1) {
    // The ends x1 and y1 are left out. The corner region 4, 8, 38, 46 is 34 by 38 pixels, so its
    // sum is divided by 5168 channel values; an empty region would divide by zero.
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = pixel(a, x, y), q = pixel(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
        }
    return sum / (4.0 * (x1 - x0) * (y1 - y0));
}

// The region comes from a alone, which is why b must have the same size.
double difference(const Sprite& a, const Sprite& b) { return difference(a, b, 0, 0, a.width, a.height); }

// Straight-line distance in RGB, from 0 to about 441. Alpha is ignored, so a transparent pixel
// counts by whatever colour it stores.
double colorDistance(Rgba p, Rgba q) {
    return std::sqrt(double((p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b)));
}

// Every pixel weighs the same whatever its alpha, and the result is always marked opaque. That
// suits the backgrounds, the pictures it is used on.
Rgba meanColor(const Sprite& s) {
    double r = 0, g = 0, b = 0;
    const double n = double(s.width) * s.height;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const Rgba p = pixel(s, x, y);
            r += p.r;
            g += p.g;
            b += p.b;
        }
    return {int(r / n), int(g / n), int(b / n), 255};
}

// The reference outlives the pointer that get returns, so it stays good only as long as the
// registry itself holds the sprite.
const Sprite& sprite(const std::string& name) { return *SpriteRegistry::get(name); }

std::vector<CardValue> deck() {
    const auto d = rules::freshDeckOrder();
    return {d.begin(), d.end()};
}

class ArtworkTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the fixture, not before each one, so all
    // the artwork is drawn a single time and shared.
    static void SetUpTestSuite() { ArtworkGenerator::generateAll(); }
};

TEST_F(ArtworkTest, EveryPictureTheGameAsksForIsDrawnAtItsSize) {
    struct Case {
        std::string name;
        int width;
        int height;
    };
    // The list is written out here, apart from the generator's own, so that a name dropped or
    // added on one side alone shows up.
    std::vector<Case> cases;
    for (int set = 0; set < CardArt::kFaceSets; ++set)
        for (CardValue card : deck()) cases.push_back({CardArt::faceName(set, card), 160, 232});
    for (int b = 0; b < CardArt::kBacks; ++b) cases.push_back({CardArt::backName(b), 160, 232});
    for (int b = 0; b < 6; ++b) cases.push_back({"background/" + std::to_string(b), 1280, 720});
    for (int a = 0; a < 8; ++a) cases.push_back({"avatar/" + std::to_string(a), 256, 256});
    for (const char* s : {"suit/1", "suit/2", "suit/3", "suit/4", "suit/auto"}) cases.push_back({s, 140, 140});
    for (const char* s : {"icon/sound_on", "icon/sound_off", "icon/vibrate_on", "icon/vibrate_off"})
        cases.push_back({s, 128, 128});
    cases.push_back({"ui/rounded_panel", 96, 96});
    cases.push_back({"wheel/wheel", 640, 640});
    cases.push_back({"wheel/pointer", 96, 128});
    for (const char* s : {"achievement/cards", "achievement/trophy", "achievement/streak", "achievement/wheel",
                          "achievement/gift", "achievement/star", "achievement/video", "reward/chips_1", "reward/chips_2",
                          "reward/chips_3", "reward/chips_4", "reward/chips_5", "reward/chips_6", "reward/chest",
                          "icon/app", "icon/spinner"})
        cases.push_back({s, 128, 128});

    const auto names = ArtworkGenerator::spriteNames();
    // The set folds repeated names together. Equal sizes, with every case found in the set, then
    // mean that the two lists match exactly, as the cases name no picture twice.
    const std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), cases.size()) << "the generator draws pictures nobody asks for, or misses some";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(listed.contains(c.name));
        const Sprite& s = sprite(c.name);
        // These are ASSERTs because pixel reads the buffer unchecked: a wrong size has to end the
        // test before the look at the middle, which for a card is (80, 139).
        ASSERT_EQ(s.width, c.width);
        ASSERT_EQ(s.height, c.height);
        ASSERT_EQ(s.pixels.size(), std::size_t(c.width) * c.height * 4);
        // Every picture shows something in its middle.
        EXPECT_GT(pixel(s, c.width / 2, c.height * 3 / 5).a, 200);
    }
}

TEST_F(ArtworkTest, CardsHaveRoundCornersBackgroundsAreOpaqueAndThePanelTakesAnyTint) {
    std::vector<std::string> cards;
    for (int set = 0; set < CardArt::kFaceSets; ++set) cards.push_back(CardArt::faceName(set, CardValue(3, 7)));
    for (int b = 0; b < CardArt::kBacks; ++b) cards.push_back(CardArt::backName(b));
    for (const auto& name : cards) {
        SCOPED_TRACE(name);
        const Sprite& s = sprite(name);
        // The outermost corner pixels may keep a trace of a smoothed edge, so nearly transparent
        // is enough.
        for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 231}, {159, 231}}) EXPECT_LT(pixel(s, x, y).a, 30);
        // Three pixels in from the middle of the top edge, and below of the left edge, the card
        // must be solid: only its corners may be cut away.
        EXPECT_EQ(pixel(s, 80, 3).a, 255);
        EXPECT_EQ(pixel(s, 3, 116).a, 255);
    }
    for (int b = 0; b < 6; ++b) {
        const Sprite& s = sprite("background/" + std::to_string(b));
        for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 360}}) EXPECT_EQ(pixel(s, x, y).a, 255);
    }
    const Sprite& panel = sprite("ui/rounded_panel");
    const Rgba centre = pixel(panel, 48, 48);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GE(std::min({centre.r, centre.g, centre.b}), 220) << "a dark or coloured panel would spoil its tint";
    // The channels must also lie close together, so that the panel is a neutral grey or white:
    // 240, 238, 233 passes with a spread of 7, while 255, 240, 230 is bright enough but fails with
    // 25.
    EXPECT_LE(std::max({centre.r, centre.g, centre.b}) - std::min({centre.r, centre.g, centre.b}), 8);
    EXPECT_LT(pixel(panel, 0, 0).a, 30);
}

TEST_F(ArtworkTest, TheSixFaceSetsLookDifferent) {
    // One card from each suit, with ranks from 8 up to the ace (14), stands for the whole deck in
    // comparing the sets.
    for (CardValue card : {CardValue(1, 8), CardValue(2, 14), CardValue(3, 11), CardValue(4, 10)})
        for (int a = 0; a < CardArt::kFaceSets; ++a)
            for (int b = a + 1; b < CardArt::kFaceSets; ++b) {
                SCOPED_TRACE(CardArt::faceName(a, card) + " vs " + CardArt::faceName(b, card));
                EXPECT_GT(difference(*CardArt::face(a, card), *CardArt::face(b, card)), 10);
            }
}

TEST_F(ArtworkTest, EveryFaceShowsItsRankInTheCornerAndDiffersFromEveryBack) {
    const std::vector<CardValue> cards = deck();
    for (int set = 0; set < CardArt::kFaceSets; ++set)
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const Sprite& face = *CardArt::face(set, cards[i]);
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                // Cards of different suits are skipped: their colour or symbol could make the
                // corner differ even if the rank could not be read.
                if (cards[j].suite != cards[i].suite) continue;
                SCOPED_TRACE(CardArt::faceName(set, cards[i]) + " vs rank " + std::to_string(cards[j].rank));
                // The corner index alone must tell the ranks apart: it is what
                // shows when cards overlap.
                EXPECT_GT(difference(face, *CardArt::face(set, cards[j]), 4, 8, 38, 46), 4);
            }
            // Here the whole picture counts, since a face and a back must not be confused at a
            // glance.
            for (int b = 0; b < CardArt::kBacks; ++b) EXPECT_GT(difference(face, *CardArt::back(b)), 20);
        }
    for (int a = 0; a < CardArt::kBacks; ++a)
        for (int b = a + 1; b < CardArt::kBacks; ++b)
            EXPECT_GT(difference(*CardArt::back(a), *CardArt::back(b)), 15) << "backs " << a << " and " << b;
}

// The pixels of a suit picture that belong to the symbol rather than to its
// light tile: coloured, or dark.
std::vector<bool> symbolMask(const Sprite& s) {
    std::vector<bool> mask(std::size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const Rgba p = pixel(s, x, y);
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            // A light tile pixel such as 250, 250, 250 has no spread and a sum of 750, so it is
            // left out. A red 200, 30, 40 enters by its spread of 170, and a black 20, 20, 30 by
            // its sum of 70. The alpha test drops the faint edge of the picture.
            mask[std::size_t(y) * s.width + x] = p.a > 200 && (spread > 60 || p.r + p.g + p.b < 240);
        }
    return mask;
}

TEST_F(ArtworkTest, TheFourSuitsDifferInShapeAndColour) {
    std::array<std::vector<bool>, 4> masks;
    std::array<Rgba, 4> inks{};
    for (int s = 0; s < 4; ++s) {
        const Sprite& picture = sprite("suit/" + std::to_string(s + 1));
        masks[s] = symbolMask(picture);
        double r = 0, g = 0, b = 0, n = 0;
        for (std::size_t i = 0; i < masks[s].size(); ++i)
            if (masks[s][i]) {
                // Turns the mask index back into a point: at width 140, index 1000 is x 20, y 7.
                const Rgba p = pixel(picture, int(i) % picture.width, int(i) / picture.width);
                r += p.r, g += p.g, b += p.b, ++n;
            }
        // Stops the test before the division below can meet an n of zero. The picture has 19600
        // pixels, so the symbol must cover about a tenth of it.
        ASSERT_GT(n, 2000) << "suit " << s + 1 << " has hardly any symbol";
        inks[s] = {int(r / n), int(g / n), int(b / n), 255};
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            SCOPED_TRACE("suits " + std::to_string(a + 1) + " and " + std::to_string(b + 1));
            // Shared pixels divided by pixels in either symbol: 1 means the same shape in the same
            // place, 0 no overlap. With 5000 shared out of 6000 the result is 0.83, which passes.
            // The masks can be compared index by index because the suit pictures have one size.
            double both = 0, either = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            EXPECT_LT(both / either, 0.9) << "the shapes nearly coincide";
            EXPECT_GT(colorDistance(inks[a], inks[b]), 60);
        }
    // On the cards of every set, too, the four suits have their own colour:
    // in the ace's symbol, or (where the symbols are white) in the card.
    for (int set = 0; set < CardArt::kFaceSets; ++set)
        for (int a = 1; a <= 4; ++a)
            for (int b = a + 1; b <= 4; ++b) {
                const Sprite& p = *CardArt::face(set, CardValue(a, 14));
                const Sprite& q = *CardArt::face(set, CardValue(b, 14));
                // The larger of two distances is taken, so one of the points is enough: (80, 116)
                // is the middle of the card, where the ace's symbol stands, and (80, 200) lies
                // near its lower edge.
                EXPECT_GT(std::max(colorDistance(pixel(p, 80, 116), pixel(q, 80, 116)),
                                   colorDistance(pixel(p, 80, 200), pixel(q, 80, 200))),
                          25)
                    << "set " << set << ", suits " << a << " and " << b;
            }
    EXPECT_GT(difference(sprite("suit/auto"), sprite("suit/1")), 10);
}

TEST_F(ArtworkTest, TheWheelShowsTwelveSectorsLaidOutLikeItsPrizeTable) {
    const Sprite& wheel = sprite("wheel/wheel");
    const double pi = std::acos(-1.0);
    // Going once round between the hub and the labels: twelve stretches of
    // one colour. (Blends at the white spokes last a sample or two; a
    // stretch counts from five samples, 2.5 degrees.)
    auto sample = [&](double degreesFromTop) {
        // The angle runs clockwise from the top, and y grows downwards, hence the minus before the
        // cosine: 90 degrees reads the point near (420, 320).
        const double a = degreesFromTop * pi / 180, r = 100;
        return pixel(wheel, int(320 + r * std::sin(a)), int(320 - r * std::cos(a)));
    };
    std::vector<std::pair<Rgba, int>> runs;
    // Half a degree per step gives 720 samples, about 60 for a twelfth of the circle.
    for (int i = 0; i < 720; ++i) {
        const Rgba p = sample(i * 0.5);
        // A sample is compared with the first colour of its run, not with its neighbour, so a slow
        // shift of colour cannot stretch one run across several sectors.
        if (!runs.empty() && colorDistance(runs.back().first, p) < 30)
            ++runs.back().second;
        else
            runs.push_back({p, 1});
    }
    std::vector<Rgba> stretches;
    // Dropping a short blend can leave two runs of one colour side by side; they are counted as a
    // single stretch.
    for (const auto& [colour, length] : runs)
        if (length >= 5 && (stretches.empty() || colorDistance(stretches.back(), colour) >= 30)) stretches.push_back(colour);
    // A round that starts inside a sector meets it again at the end, so the repeated last stretch
    // is removed.
    if (stretches.size() > 1 && colorDistance(stretches.front(), stretches.back()) < 30) stretches.pop_back();
    EXPECT_EQ(stretches.size(), 12u);

    struct Landing {
        int angle;
        int coins;
    };
    // The landings are 30 degrees apart and go once round the wheel, so each sector should be hit
    // exactly once; the size of the sectors set confirms it at the end.
    const Landing table[] = {{-42, 100},  {-72, 300},  {-102, 700}, {-132, 100}, {-162, 200}, {-192, 900},
                             {-222, 100}, {-252, 300}, {-282, 500}, {-312, 100}, {-342, 200}, {-12, 1000}};
    std::set<int> sectors;
    for (const Landing& l : table) {
        SCOPED_TRACE(l.angle);
        const int sector = art::WheelArt::sectorAtPointer(float(l.angle));
        sectors.insert(sector);
        EXPECT_EQ(art::WheelArt::prizes()[sector], l.coins);
        // Five more turns stop on the same sector.
        EXPECT_EQ(art::WheelArt::sectorAtPointer(float(l.angle - 1800)), sector);
        // The sector under the pointer is the gold one exactly when it pays 1000.
        const Rgba p = sample(-l.angle);
        // The colour was read at the negated landing angle: -42 looks 42 degrees clockwise from
        // the top. Low blue is what separates gold from white, which is also strong in red and
        // green.
        const bool gold = p.r > 200 && p.g > 140 && p.b < 110;
        EXPECT_EQ(gold, l.coins == 1000) << p.r << "," << p.g << "," << p.b;
    }
    EXPECT_EQ(sectors.size(), 12u);
}

TEST_F(ArtworkTest, AvatarsBackgroundsAndSwitchIconsAreTellApart) {
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            EXPECT_GT(difference(sprite("avatar/" + std::to_string(a)), sprite("avatar/" + std::to_string(b))), 10)
                << "avatars " << a << " and " << b;
    // Backgrounds are compared by their mean colour, so a different pattern in the same overall
    // colour does not pass.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_GT(colorDistance(meanColor(sprite("background/" + std::to_string(a))),
                                    meanColor(sprite("background/" + std::to_string(b)))),
                      20)
                << "backgrounds " << a << " and " << b;
    const Rgba felt = meanColor(sprite("background/0"));
    // The first background must be green on average, with a lead of more than 30 over red and,
    // below, over blue.
    EXPECT_GT(felt.g, felt.r + 30);
    EXPECT_GT(felt.g, felt.b + 30);
    EXPECT_GT(difference(sprite("icon/sound_on"), sprite("icon/sound_off")), 4);
    EXPECT_GT(difference(sprite("icon/vibrate_on"), sprite("icon/vibrate_off")), 4);
    EXPECT_GT(difference(sprite("icon/sound_on"), sprite("icon/vibrate_on")), 4);
}

TEST(ArtworkFonts, WithoutTheFontsFacesAreDrawnWithoutTextAndTheLogNamesThePackage) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    // With fontconfig off and a folder that does not exist, fonts installed on the machine cannot
    // be found, so the test behaves the same everywhere.
    FontLocator::Options folderOnly;
    folderOnly.folder = "/nonexistent-font-dir";
    folderOnly.useFontconfig = false;
    FontLocator nowhere(folderOnly);
    art::TextRasterizer missing(nowhere);
    EXPECT_TRUE(missing.text(art::ArtFont::SerifBold, 40, "Q").empty());
    art::Canvas bare(art::FaceArt::kWidth, art::FaceArt::kHeight);
    art::FaceArt::draw(bare, 0, CardValue(1, 12), missing);
    // The sink goes before the working rasterizer is made below, so only messages from the run
    // without fonts are counted.
    Log::removeSink(log);
    // The direct call to text and the face drawn after it both lacked their font, yet a single
    // line is expected: a failed font must not be reported again at each use.
    EXPECT_EQ(log->count(LogLevel::Error, "fonts-dejavu-core"), 1u) << "one clear line per missing font";
    EXPECT_TRUE(log->contains("/nonexistent-font-dir/DejaVuSerif-Bold.ttf"));
    EXPECT_NE(nowhere.takeNotice().find("DejaVu Serif Bold"), std::string::npos) << "the player is told too";

    // The card itself is still there, only its letters are missing.
    art::TextRasterizer fonts;
    art::Canvas lettered(art::FaceArt::kWidth, art::FaceArt::kHeight);
    art::FaceArt::draw(lettered, 0, CardValue(1, 12), fonts);
    // Canvas channels are floats with 1 as full, unlike the bytes of a sprite.
    EXPECT_GT(bare.at(80, 116).a, 0.99f);
    // Adds up the change in green over the corner box that the rank comparison above uses, 1292
    // pixels. A total above 50 equals some 50 pixels changed from none to full.
    double corner = 0;
    for (int y = 8; y < 46; ++y)
        for (int x = 4; x < 38; ++x) corner += std::fabs(bare.at(x, y).g - lettered.at(x, y).g);
    EXPECT_GT(corner, 50) << "the rank letter should be the difference";
}

TEST(ArtworkGenerate, DrawsEachKnownNameOnceAndLogsTheUnknown) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    // Emptying the picture first makes the size check below prove a fresh drawing, whether or not
    // other tests have drawn it before.
    SpriteRegistry::get("avatar/3")->pixels.clear();
    // The result counts pictures drawn, not names given: the repeated avatar counts once and the
    // unknown name not at all.
    EXPECT_EQ(ArtworkGenerator::generate({"avatar/3", "no/such-picture", "avatar/3"}), 1);
    Log::removeSink(log);
    EXPECT_TRUE(log->contains(LogLevel::Warning, "no/such-picture"));
    EXPECT_EQ(sprite("avatar/3").pixels.size(), 256u * 256 * 4);
    // The registry hands out a sprite even for a name nobody can draw, so an empty pixel buffer is
    // the sign that nothing was made.
    EXPECT_TRUE(SpriteRegistry::get("no/such-picture")->pixels.empty());
}

}  // namespace
}  // namespace vantor
