// What the table says and marks must read on every table colour and every
// card-face set, measured on the pixels the renderer draws.
#include "cards/CardArt.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "frontend/ArtOnDemand.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/art/BackgroundArt.h"
#include "match/TableTexts.h"
#include "scenes/CardObjects.h"
#include "scenes/TableLayout.h"
#include "tests/match/MatchFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Rect {
    int x0, y0, x1, y1;
};

Rect rectOf(const GameObject& o) {
    const Vector3 p = o.transform().position();
    const Vector2 s = o.transform().size;
    return {static_cast<int>(p.x - s.x / 2), static_cast<int>(p.y - s.y / 2), static_cast<int>(p.x + s.x / 2),
            static_cast<int>(p.y + s.y / 2)};
}

bool overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

double linear(int level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, 0 to 1, as the contrast ratio is defined on.
double luminance(const std::uint8_t* p) { return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// One canvas drawn by SDL's software renderer, as the window draws it, with
// the generated artwork filled in on demand.
class Canvas {
public:
    Canvas() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        fonts_ = FontLibrary::open(error);
        if (renderer_ && fonts_) {
            scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
            scene_->setPictureSource([this](const std::vector<SpritePtr>& missing) { art_.fill(missing); });
        }
    }
    ~Canvas() {
        scene_.reset();
        fonts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ready() const { return scene_ != nullptr; }

    std::vector<std::uint8_t> draw(Engine& engine) {
        DrawList list;
        list.build(engine);
        scene_->draw(list);
        SDL_RenderFlush(renderer_);
        std::vector<std::uint8_t> out(1280 * 720 * 4);
        for (int y = 0; y < 720; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch, 1280 * 4,
                        out.data() + static_cast<std::size_t>(y) * 1280 * 4);
        return out;
    }

    std::string error;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    ArtOnDemand art_;
};

const std::uint8_t* pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
    return frame.data() + (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
}

// The contrast of a text against what lies under it: the frame with the text
// and the same frame without, compared where they differ. The glyphs' cores
// carry the text's own colour; their antialiased edges less, so the
// ninetieth percentile of the changed pixels' contrast is the text's.
double textContrast(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without, Rect r,
                    int& changed) {
    std::vector<double> ratios;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, 720); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, 1280); ++x) {
            const std::uint8_t* a = pixel(with, x, y);
            const std::uint8_t* b = pixel(without, x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
            ratios.push_back(contrast(luminance(a), luminance(b)));
        }
    changed = static_cast<int>(ratios.size());
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() * 9 / 10];
}

class IllegalMoveContrastTest : public matchtest::MatchFixture {};

TEST_F(IllegalMoveContrastTest, TheWarningAndItsReasonReadBesideTheOwnRowsOnEveryTableColour) {
    Canvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error << SDL_GetError();
    openGame(1);
    ASSERT_TRUE(runUntilPersonTurn());
    // A card the rules refuse now: a face-up one that does not follow, or
    // else a closed card still under its open card.
    const rules::TableState& table = *gc()->table();
    const std::vector<int> legal = table.legalCards(2);
    int refused = 6;
    for (int n : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15})
        if (table.slot(2, n).present && std::find(legal.begin(), legal.end(), n) == legal.end()) refused = n;
    gc()->onClickPlayerCards(refused);
    d().step();

    Text* status = engine().find("TurnStatusText")->getComponent<Text>();
    Text* reason = engine().find("IllegalReasonText")->getComponent<Text>();
    ASSERT_TRUE(status->visible());
    ASSERT_EQ(status->text, "Illegal Move");
    ASSERT_TRUE(reason->visible());
    ASSERT_FALSE(reason->text.empty());

    // Beside the own rows: left of the leftmost column, level with the rows,
    // over no card.
    const Rect box = rectOf(*engine().find("IllegalMoveBox"));
    for (const char* row : {"PlayerTwoHand", "PlayerTwoClosed", "PlayerTwoOpen"})
        for (int place = 1; place <= 5; ++place) {
            const std::string name = row + std::to_string(place);
            EXPECT_FALSE(overlap(box, rectOf(*engine().find(name)))) << "the box covers " << name;
        }
    const Rect nearest = rectOf(*engine().find("PlayerTwoOpen1"));
    EXPECT_LE(nearest.x0 - box.x1, 30) << "the box is far from the cards";
    EXPECT_LT(box.y0, nearest.y1);
    EXPECT_GT(box.y1, nearest.y0);
    EXPECT_TRUE(overlap(rectOf(status->gameObject()), box));

    Image* background = engine().findWithTag("Background")->getComponent<Image>();
    for (int b = 0; b < art::BackgroundArt::kBackgrounds; ++b) {
        SCOPED_TRACE("background " + std::to_string(b));
        background->sprite = SpriteRegistry::get("background/" + std::to_string(b));
        // Both colours of the blink.
        std::vector<Color> seen;
        for (int phase = 0; phase < 2; ++phase) {
            seen.push_back(status->color);
            const std::vector<std::uint8_t> shown = canvas.draw(engine());
            status->setVisible(false);
            reason->setVisible(false);
            const std::vector<std::uint8_t> hidden = canvas.draw(engine());
            status->setVisible(true);
            reason->setVisible(true);
            int glyphs = 0;
            EXPECT_GE(textContrast(shown, hidden, rectOf(status->gameObject()), glyphs), 4.5)
                << "\"Illegal Move\" in blink colour " << phase;
            EXPECT_GT(glyphs, 300);
            EXPECT_GE(textContrast(shown, hidden, rectOf(reason->gameObject()), glyphs), 4.5) << "the reason";
            EXPECT_GT(glyphs, 200);
            d().runSeconds(0.3);
        }
        EXPECT_NE(seen[0], seen[1]) << "the blink's second colour was not drawn";
    }
}

// A playable card and a dimmed one side by side on the table, for each face
// set; the measure is each card's face area in relative luminance.
TEST(DimmedCardTest, APlayableAndADimmedCardDifferClearlyOnEveryFaceSet) {
    Canvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error << SDL_GetError();
    // A pip card, a picture card and an ace: the faces differ most in how
    // much of them is ink.
    const CardValue cards[] = {{3, 7}, {2, 12}, {4, 14}};
    for (int set = 0; set < CardArt::kFaceSets; ++set)
        for (CardValue card : cards) {
            SCOPED_TRACE("face set " + std::to_string(set) + ", card " + std::to_string(card.suite) + "-" +
                         std::to_string(card.rank));
            Engine engine;
            auto table = GameObject::create("Table");
            table->transform().localPosition = {640, 360, 0};
            table->transform().size = {1280, 720};
            table->addComponent<Image>()->sprite = SpriteRegistry::get("background/0");
            engine.addRoot(std::move(table));
            const Vector3 at[2] = {{540, 360, 0}, {740, 360, 0}};
            for (int dimmed = 0; dimmed < 2; ++dimmed) {
                auto o = GameObject::create(dimmed ? "Dimmed" : "Playable");
                o->transform().localPosition = at[dimmed];
                o->transform().size = {CardObjects::kCardWidth, CardObjects::kCardHeight};
                auto* image = o->addComponent<Image>();
                image->sprite = SpriteRegistry::get(CardArt::faceName(set, card));
                image->color = dimmed ? TableTexts::kDimmedCard : Color::white();
                engine.addRoot(std::move(o));
            }
            const std::vector<std::uint8_t> frame = canvas.draw(engine);
            // The face inside its rounded corners.
            const auto face = [&](Vector3 centre) {
                std::vector<double> l;
                for (int y = static_cast<int>(centre.y) - 50; y < static_cast<int>(centre.y) + 50; ++y)
                    for (int x = static_cast<int>(centre.x) - 34; x < static_cast<int>(centre.x) + 34; ++x)
                        l.push_back(luminance(pixel(frame, x, y)));
                std::sort(l.begin(), l.end());
                return l;
            };
            const std::vector<double> playable = face(at[0]);
            const std::vector<double> dimmed = face(at[1]);
            const auto mean = [](const std::vector<double>& l) {
                double s = 0;
                for (double v : l) s += v;
                return s / static_cast<double>(l.size());
            };
            // The bright part of the face (the paper of a light face, the
            // pips and rims of a dark one): its 90th percentile.
            const double brightPlayable = playable[playable.size() * 9 / 10];
            const double brightDimmed = dimmed[dimmed.size() * 9 / 10];
            // Drawn from the face's own pixels, not a flat white square.
            EXPECT_LT(playable.front(), 0.5 * playable.back());
            EXPECT_GE(contrast(brightPlayable, brightDimmed), 4.5);
            // And darker all over, not only in its brightest parts.
            EXPECT_LT(mean(dimmed), 0.2 * mean(playable));
        }
}

}  // namespace
}  // namespace vantor
