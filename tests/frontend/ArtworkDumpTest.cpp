// Contact sheets of the generated artwork, for looking at it: written to
// /tmp/vantor-art/ as BMP files when VANTOR_ART_DUMP is set, skipped otherwise.
#include "cards/CardArt.h"
#include "engine/SpriteRegistry.h"
#include "frontend/art/ArtworkGenerator.h"
#include "frontend/art/Canvas.h"
#include "rules/Deck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Copies a sprite's 8-bit pixels onto a new canvas of the same size, so what is later drawn over
// the canvas leaves the registry's picture as it was. The sprite must already be drawn: the loops
// index pixels by its width and height.
art::Canvas canvasOf(const Sprite& s) {
    art::Canvas c(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Rows are packed without padding, four bytes to a pixel, so in a sprite 160 wide the
            // pixel (2, 1) starts at byte (160 + 2) * 4 = 648.
            const std::uint8_t* p = &s.pixels[(static_cast<std::size_t>(y) * s.width + x) * 4];
            c.blend(x, y, Color::rgb(p[0], p[1], p[2], p[3]), 1.0f);
        }
    return c;
}

// Returns false both when SDL cannot make the surface and when the file cannot be written; the
// calling test turns either into a failure.
bool save(const art::Canvas& sheet, const std::string& file) {
    std::vector<std::uint8_t> px = sheet.rgba8();
    // The surface borrows the bytes in px instead of copying them, so px has to outlive it. The
    // row length is width * 4 because the rows are packed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), sheet.width(), sheet.height(), 32,
                                                        sheet.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = SDL_SaveBMP(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Sprites laid out in a grid of columns, each shrunk by scale, on grey.
art::Canvas sheetOf(const std::vector<std::string>& names, int columns, float scale, Color ground) {
    // The largest scaled picture sets the cell size, so pictures of different sizes share one grid
    // without overlapping.
    int cellW = 0, cellH = 0;
    for (const auto& n : names) {
        auto s = SpriteRegistry::get(n);
        cellW = std::max(cellW, static_cast<int>(s->width * scale));
        cellH = std::max(cellH, static_cast<int>(s->height * scale));
    }
    const int gap = 10;
    // Rounds up so that a part-filled last row gets its space: 11 names in 6 columns give (11 + 5)
    // / 6 = 2 rows.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    // There is a gap before each cell and one after the last. Six backgrounds of 1280 by 720 at
    // half scale in 2 columns make 2 * 650 + 10 = 1310 by 3 * 370 + 10 = 1120.
    art::Canvas sheet(columns * (cellW + gap) + gap, rows * (cellH + gap) + gap);
    sheet.clear(ground);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto s = SpriteRegistry::get(names[i]);
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        sheet.drawCanvas(canvasOf(*s), static_cast<float>(gap + col * (cellW + gap)),
                         static_cast<float>(gap + row * (cellH + gap)), scale);
    }
    return sheet;
}

TEST(ArtworkDump, WritesContactSheetsWhenAsked) {
    if (!std::getenv("VANTOR_ART_DUMP")) GTEST_SKIP() << "set VANTOR_ART_DUMP to write /tmp/vantor-art/*.bmp";
    const auto start = std::chrono::steady_clock::now();
    // Has to run before the first sheet is laid out, since sheetOf takes both sizes and pixels
    // from the registry's sprites.
    ArtworkGenerator::generateAll();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("generateAll: %.1f ms\n", ms);
    const std::filesystem::path dir = "/tmp/vantor-art";
    std::filesystem::create_directories(dir);
    const Color grey = Color::rgb(128, 128, 128);
    for (int set = 0; set < CardArt::kFaceSets; ++set) {
        std::vector<std::string> names;
        for (CardValue c : rules::freshDeckOrder()) names.push_back(CardArt::faceName(set, c));
        EXPECT_TRUE(save(sheetOf(names, 8, 1.0f, grey), (dir / ("faces" + std::to_string(set) + ".bmp")).string()));
        EXPECT_TRUE(save(sheetOf(names, 8, 0.5f, Color::rgb(30, 110, 60)),
                         (dir / ("faces" + std::to_string(set) + "_1x.bmp")).string()));
    }
    std::vector<std::string> backs, backgrounds, avatars, misc;
    for (int i = 0; i < CardArt::kBacks; ++i) backs.push_back(CardArt::backName(i));
    for (int i = 0; i < 6; ++i) backgrounds.push_back("background/" + std::to_string(i));
    for (int i = 0; i < 8; ++i) avatars.push_back("avatar/" + std::to_string(i));
    misc = {"suit/1", "suit/2", "suit/3", "suit/4", "suit/auto", "icon/sound_on", "icon/sound_off",
            "icon/vibrate_on", "icon/vibrate_off", "ui/rounded_panel", "wheel/pointer"};
    EXPECT_TRUE(save(sheetOf(backs, 6, 1.0f, grey), (dir / "backs.bmp").string()));
    EXPECT_TRUE(save(sheetOf(backgrounds, 2, 0.5f, grey), (dir / "backgrounds.bmp").string()));
    EXPECT_TRUE(save(sheetOf(avatars, 8, 0.5f, grey), (dir / "avatars.bmp").string()));
    EXPECT_TRUE(save(sheetOf(misc, 6, 1.0f, grey), (dir / "misc.bmp").string()));
    EXPECT_TRUE(save(sheetOf({"wheel/wheel"}, 1, 1.0f, grey), (dir / "wheel.bmp").string()));
    // A table mock-up: the green felt with cards of every set at the table's size.
    art::Canvas table = canvasOf(*SpriteRegistry::get("background/0"));
    for (int set = 0; set < CardArt::kFaceSets; ++set)
        for (int i = 0; i < 10; ++i) {
            // Takes every third card of the deck, indices 0, 3 and so on up to 27, so a row mixes
            // cards from across the order.
            const CardValue c = rules::freshDeckOrder()[static_cast<std::size_t>(i * 3 % 30)];
            // A card of 160 by 232 is 80 by 116 at half scale, so steps of 92 and 118 leave 12
            // pixels between columns and 2 between rows.
            table.drawCanvas(canvasOf(*CardArt::face(set, c)), 40.0f + i * 92, 20.0f + set * 118, 0.5f);
        }
    // Backs go three to a row: back 4 lands in column 1, row 1, at (1090, 170).
    for (int b = 0; b < CardArt::kBacks; ++b)
        table.drawCanvas(canvasOf(*CardArt::back(b)), 1000.0f + (b % 3) * 90, 40.0f + (b / 3) * 130, 0.5f);
    table.drawCanvas(canvasOf(*SpriteRegistry::get("suit/3")), 1010, 320, 0.5f);
    table.drawCanvas(canvasOf(*SpriteRegistry::get("suit/auto")), 1100, 320, 0.5f);
    EXPECT_TRUE(save(table, (dir / "table.bmp").string()));
}

}  // namespace
}  // namespace vantor
