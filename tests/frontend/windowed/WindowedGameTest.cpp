// The real vantor binary in a window on the virtual display this program runs
// under (with_display.sh): screenshots of the table, a click that plays a
// card, and the failures a person could meet when starting it.

#include "frontend/FontLocator.h"
#include "engine/SqliteSettingsStore.h"
#include "frontend/PngFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Starts vantor with `env` (an env(1) prefix such as "-u DISPLAY") and the
// arguments; collects both streams and the exit code.
// `launcher` goes before it all (another X server to run on).
Outcome vantor(const std::vector<std::string>& args, const std::filesystem::path& errFile, const std::string& env = "",
               const std::string& launcher = "") {
    std::string command = launcher + " env " + env + " " + quoted(VANTOR_BINARY);
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>" + quoted(errFile.string());
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// One "card ..." line of the report vantor prints after a screenshot run:
//   card PlayerTwoHand1 448,648 80x116 person hand 1: 3-12 face up, playable
struct CardLine {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::string owner, row;
    int place = 0;
    bool faceUp = false;
    bool playable = false;
    int cardNumber() const { return (row == "hand" ? 0 : row == "closed" ? 5 : 10) + place; }
};

std::vector<CardLine> cardsIn(const std::string& report) {
    std::vector<CardLine> cards;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("card ", 0) != 0) continue;
        CardLine c;
        char name[64], owner[16], row[16];
        if (std::sscanf(line.c_str(), "card %63s %d,%d %dx%d %15s %15s %d:", name, &c.x, &c.y, &c.w, &c.h, owner, row,
                        &c.place) != 8)
            continue;
        c.name = name;
        c.owner = owner;
        c.row = row;
        c.faceUp = line.find("face up") != std::string::npos;
        c.playable = line.find(", playable") != std::string::npos;
        cards.push_back(c);
    }
    return cards;
}

struct Region {
    int lightShare = 0;  // per cent of pixels with every channel above 200
    int dimShare = 0;    // per cent of grey pixels from 60 to 120: dimmed paper
    std::vector<int> rgb;
};

// The pixels of a card's rectangle, less a margin for its rounded corners.
Region region(const RgbaImage& image, const CardLine& c) {
    Region r;
    const int x0 = c.x - c.w / 2 + 6, x1 = c.x + c.w / 2 - 6;
    const int y0 = c.y - c.h / 2 + 6, y1 = c.y + c.h / 2 - 6;
    int light = 0, dim = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            r.rgb.insert(r.rgb.end(), {p[0], p[1], p[2]});
            light += p[0] > 200 && p[1] > 200 && p[2] > 200;
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            dim += lo >= 60 && hi <= 120 && hi - lo < 30;
            ++total;
        }
    r.lightShare = total ? light * 100 / total : 0;
    r.dimShare = total ? dim * 100 / total : 0;
    return r;
}

double meanDifference(const Region& a, const Region& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / static_cast<double>(a.rgb.size());
}

class WindowedGameTest : public ::testing::Test {
protected:
    std::vector<std::string> game(std::uint32_t seed, double seconds, const std::filesystem::path& png) {
        return {"--data-dir", (dir_.path() / ("data" + std::to_string(runs_++))).string(), "--scene", "SetupGame",
                "--seed", std::to_string(seed), "--screenshot", png.string(), "--seconds", std::to_string(seconds)};
    }
    std::filesystem::path err() const { return dir_.path() / "stderr.txt"; }
    // A fontconfig configuration of these font folders only (none: no fonts).
    std::filesystem::path fontconfig(const std::string& name, const std::vector<std::filesystem::path>& folders) {
        const auto file = dir_.path() / (name + ".conf");
        std::ofstream out(file);
        out << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const auto& folder : folders) out << "  <dir>" << folder.string() << "</dir>\n";
        out << "  <cachedir>" << (dir_.path() / (name + "-cache")).string() << "</cachedir>\n</fontconfig>\n";
        return file;
    }
    std::filesystem::path noFonts() { return fontconfig("no-fonts", {}); }

    test::TempDir dir_;
    int runs_ = 0;
};

TEST_F(WindowedGameTest, ADealtTableShowsThePersonsHandFaceUp) {
    const auto png = dir_.path() / "table.png";
    const Outcome run = vantor(game(1, 14, png), err());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("scene Game"), std::string::npos) << run.out;

    std::string error;
    const auto image = PngFile::read(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    EXPECT_GT(colours.size(), 1000u) << "a blank or flat picture";

    const std::vector<CardLine> cards = cardsIn(run.out);
    std::optional<CardLine> back;
    std::vector<CardLine> hand;
    for (const CardLine& c : cards) {
        if (c.owner == "computer" && !c.faceUp && !back) back = c;
        if (c.owner == "person" && c.row == "hand") hand.push_back(c);
    }
    ASSERT_TRUE(back) << run.out;
    ASSERT_EQ(hand.size(), 5u) << run.out;
    const Region backPixels = region(*image, *back);
    for (const CardLine& c : hand) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.faceUp);
        const Region face = region(*image, c);
        // Cards that may not be played now are dimmed; their paper is dark grey.
        if (c.playable) {
            EXPECT_GE(face.lightShare, 40) << "a playable card face is mostly its light paper";
        } else {
            EXPECT_GE(face.dimShare, 40) << "a dimmed card face is mostly its dark grey paper";
        }
        EXPECT_GT(meanDifference(face, backPixels), 40) << "the picture there is the card back";
    }
}

// The share of a card's top-left rank letter box (under the rank, above the
// suit) that is ink rather than paper, in per cent.
int rankInk(const RgbaImage& image, const CardLine& c) {
    const int left = c.x - c.w / 2, top = c.y - c.h / 2;
    auto darkest = [&](int x, int y) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return std::min({p[0], p[1], p[2]});
    };
    // Measured against the paper there: a card that may not be played now
    // is dimmed, paper and ink alike.
    int paper = 0;
    for (int y = top + 6; y < top + 22; ++y)
        for (int x = left + 3; x < left + 19; ++x) paper = std::max<int>(paper, darkest(x, y));
    int ink = 0, total = 0;
    for (int y = top + 6; y < top + 22; ++y)
        for (int x = left + 3; x < left + 19; ++x) {
            ink += darkest(x, y) * 10 < paper * 6;
            ++total;
        }
    return total ? ink * 100 / total : 0;
}

TEST_F(WindowedGameTest, WithTheFontsInAnotherFolderTheCardsKeepTheirRankLetters) {
    // The faces the game draws with, copied under names of our own into a
    // folder only fontconfig knows, as on a system that keeps them elsewhere.
    namespace fs = std::filesystem;
    const fs::path moved = dir_.path() / "moved", menusOnly = dir_.path() / "menus-only";
    fs::create_directories(moved);
    fs::create_directories(menusOnly);
    FontLocator system({});
    int n = 0;
    for (const char* face : {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSerif-Bold", "DejaVuSansMono-Bold"}) {
        const auto found = system.find(face);
        ASSERT_TRUE(found && !found->substitute) << "this machine has no " << face << " (fonts-dejavu-core)";
        fs::copy_file(found->file, moved / ("face" + std::to_string(n++) + ".ttf"));
        if (std::string(face).rfind("DejaVuSans", 0) == 0 && std::string(face).find("Mono") == std::string::npos)
            fs::copy_file(found->file, menusOnly / (std::string(face) + ".ttf"));
    }
    // As root, the system's own font folder is hidden from the game too (a
    // mount namespace of its own), so nothing can come from there.
    std::string launcher;
    const fs::path empty = dir_.path() / "empty";
    fs::create_directories(empty);
    if (geteuid() == 0 && fs::is_directory("/usr/share/fonts") && std::system("unshare --mount true 2>/dev/null") == 0)
        launcher = "unshare --mount sh -c " +
                   quoted("mount --make-rprivate / && mount --bind " + quoted(empty.string()) +
                          " /usr/share/fonts && exec \"$@\"") +
                   " sh";
    else
        std::printf("not root: the system's font folder stays in view of the game\n");

    struct Case {
        const char* what;
        std::string env;
        bool lettered;
        const char* logged;  // a line the log must hold
    };
    const std::vector<Case> cases = {
        {"fonts in a folder only fontconfig knows", "-u VANTOR_FONT_DIR FONTCONFIG_FILE=" +
                                                        fontconfig("moved", {moved}).string(),
         true, ""},
        // The menus' faces in VANTOR_FONT_DIR, the cards' nowhere: the
        // measure below sees a card without its letters.
        {"the cards' font nowhere", "VANTOR_FONT_DIR=" + menusOnly.string() + " FONTCONFIG_FILE=" + noFonts().string(),
         false, "no font for DejaVu Serif Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto png = dir_.path() / "fonts.png";
        const Outcome run = vantor(game(1, 14, png), err(), c.env, launcher);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.err.find(c.logged), std::string::npos) << run.err;
        std::string error;
        const auto image = PngFile::read(png, error);
        ASSERT_TRUE(image) << error;
        int faces = 0;
        for (const CardLine& card : cardsIn(run.out)) {
            if (card.owner != "person" || !card.faceUp) continue;
            ++faces;
            const int ink = rankInk(*image, card);
            if (c.lettered)
                EXPECT_GE(ink, 10) << card.name << ": no rank letter in its corner";
            else
                EXPECT_LT(ink, 3) << card.name << ": ink where no letter can be drawn";
        }
        EXPECT_GE(faces, 5) << run.out;
    }
}

TEST_F(WindowedGameTest, AClickOnAPlayableCardPlaysIt) {
    // The deal is the same for the same seed; find a seed and time at which
    // the person is to play, then click that card's middle there.
    constexpr double kAt = 14;
    std::optional<CardLine> target;
    std::uint32_t seed = 0;
    for (std::uint32_t s = 1; s <= 12 && !target; ++s) {
        const Outcome look = vantor(game(s, kAt, dir_.path() / "look.png"), err());
        ASSERT_EQ(look.exitCode, 0) << look.out << look.err;
        if (look.out.find("\nturn 2\n") == std::string::npos) continue;
        for (const CardLine& c : cardsIn(look.out))
            if (c.owner == "person" && c.playable) {
                target = c;
                seed = s;
                break;
            }
    }
    ASSERT_TRUE(target) << "no seed left the person a card to play";

    std::vector<std::string> args = game(seed, kAt + 2, dir_.path() / "click.png");
    char click[64];
    std::snprintf(click, sizeof click, "%d,%d@%g", target->x, target->y, kAt);
    args.insert(args.end(), {"--click", click});
    const Outcome run = vantor(args, err());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    EXPECT_NE(run.out.find(": " + target->name + "\n"), std::string::npos) << "the click did not reach the card\n"
                                                                            << run.out;
    const std::string played = "\"cardNumber\":" + std::to_string(target->cardNumber()) + ",\"event\":\"play\",\"player\":2";
    EXPECT_NE(run.out.find(played), std::string::npos) << "no record of the card being played\n" << run.out;
    for (const CardLine& c : cardsIn(run.out)) EXPECT_NE(c.name, target->name) << "the card is still in its slot";
}

// A screenshot run steps game time far faster than the clock: the video's
// countdown follows it, so a scripted run watches the video to its end,
// closes it and is paid.
TEST_F(WindowedGameTest, AScreenshotRunWatchesTheRewardedVideoToItsEndAndIsPaid) {
    const auto data = dir_.path() / "video-data";
    const Outcome run = vantor({"--data-dir", data.string(), "--screenshot", (dir_.path() / "video.png").string(),
                                "--seconds", "10", "--key", "Escape@0.3",  // a new player's name question
                                "--click", "1225,75@1",                    // "+"
                                "--click", "640,445@2.5",                  // the video for 1000 coins
                                "--click", "1190,55@9.5"},                 // Close, 5 s of video later
                               err());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("at 2.50 s: ChipsVideoButton"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("at 9.50 s: AdCloseButton"), std::string::npos) << run.out;
    SqliteSettingsStore stored(data / "settings.db");
    EXPECT_EQ(stored.getInt("coins"), 11000) << run.out << run.err;
}

TEST_F(WindowedGameTest, StartingWithoutWhatItNeedsIsAClearErrorNotACrash) {
    struct Case {
        const char* what;
        std::string env;
        bool screenshot;
        int exitCode;  // 0: works; else any non-zero code
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY", false, 1, "no display"},
        {"no display, X11 asked for", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", false, 1, "no display"},
        {"a screenshot without a display", "-u DISPLAY -u WAYLAND_DISPLAY", true, 0, ""},
        {"a screenshot without a display or an offscreen driver", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
         true, 1, "no offscreen video driver"},
        {"no fonts", "VANTOR_FONT_DIR=/nonexistent/fonts FONTCONFIG_FILE=" + noFonts().string(), false, 1,
         "fonts-dejavu-core"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto png = dir_.path() / "shot.png";
        std::filesystem::remove(png);
        std::vector<std::string> args = {"--data-dir", (dir_.path() / "data").string(), "--quit-after", "1"};
        if (c.screenshot) args = {"--data-dir", (dir_.path() / "data").string(), "--screenshot", png.string(), "--seconds", "0.5"};
        const Outcome run = vantor(args, err(), c.env);
        if (c.exitCode == 0) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(std::filesystem::exists(png));
        } else {
            EXPECT_GT(run.exitCode, 0) << "a crash or a success: " << run.exitCode << "\n" << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
}

// One "button ..." line of the report: the centre and size in canvas units.
struct ButtonLine {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

std::vector<ButtonLine> buttonsIn(const std::string& report) {
    std::vector<ButtonLine> buttons;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        ButtonLine b;
        char name[64];
        if (std::sscanf(line.c_str(), "button %63s %d,%d %dx%d", name, &b.x, &b.y, &b.w, &b.h) != 5) continue;
        b.name = name;
        buttons.push_back(b);
    }
    return buttons;
}

const std::uint8_t* pixel(const RgbaImage& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

int distance(const std::uint8_t* a, const int* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Where a canvas rectangle lands in the window's picture (scaled to fit,
// letterboxed, centred).
struct Placement {
    double scale = 1, x = 0, y = 0;
    Placement(int width, int height)
        : scale(std::min(width / 1280.0, height / 720.0)),
          x((width - 1280 * scale) / 2),
          y((height - 720 * scale) / 2) {}
};

// The lines of a button's inside (a column or a row, most of whose pixels
// have the colour just outside the button): the seams a piece-by-piece
// scaled drawing leaves. Icons inside a button may share a colour with the
// table, but not along a whole line.
std::vector<std::string> seamsIn(const RgbaImage& image, const ButtonLine& b) {
    const Placement at(image.width, image.height);
    const int x0 = static_cast<int>(std::ceil(at.x + (b.x - b.w / 2.0) * at.scale));
    const int x1 = static_cast<int>(std::floor(at.x + (b.x + b.w / 2.0) * at.scale));
    const int y0 = static_cast<int>(std::ceil(at.y + (b.y - b.h / 2.0) * at.scale));
    const int y1 = static_cast<int>(std::floor(at.y + (b.y + b.h / 2.0) * at.scale));
    // Less the rounded corners.
    const int inset = static_cast<int>(std::min(x1 - x0, y1 - y0) * 0.15) + 2;
    const int ix0 = x0 + inset, ix1 = x1 - inset, iy0 = y0 + inset, iy1 = y1 - inset;
    if (ix1 - ix0 < 4 || iy1 - iy0 < 4 || x0 < 6 || x1 + 6 > image.width) return {};
    // The background: a strip just left and right of the button, mid-height.
    int outside[3] = {0, 0, 0};
    int n = 0;
    for (int y = iy0; y < iy1; ++y)
        for (int x : {x0 - 4, x1 + 3}) {
            const std::uint8_t* p = pixel(image, x, y);
            for (int c = 0; c < 3; ++c) outside[c] += p[c];
            ++n;
        }
    for (int& c : outside) c /= n;
    auto background = [&](int x, int y) { return distance(pixel(image, x, y), outside) <= 12; };
    // A button the colour of what is around it can't show a seam.
    int alike = 0;
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) alike += background(x, y);
    if (alike * 2 > (ix1 - ix0) * (iy1 - iy0)) return {};

    // A seam is one pixel wide: a line whose neighbours two pixels away
    // are the button's own colours (an icon's stroke is wider).
    const int rows = iy1 - iy0, columns = ix1 - ix0;
    std::vector<int> inColumn(static_cast<std::size_t>(columns)), inRow(static_cast<std::size_t>(rows));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            if (background(x, y)) {
                ++inColumn[static_cast<std::size_t>(x - ix0)];
                ++inRow[static_cast<std::size_t>(y - iy0)];
            }
    auto thinLines = [](const std::vector<int>& counts, int length, const char* what, std::vector<std::string>& out) {
        const auto n = static_cast<int>(counts.size());
        auto share = [&](int i) { return i < 0 || i >= n ? 0.0 : counts[static_cast<std::size_t>(i)] / double(length); };
        for (int i = 0; i < n; ++i)
            if (share(i) > 0.6 && share(i - 2) < 0.3 && share(i + 2) < 0.3)
                out.push_back(std::string(what) + " " + std::to_string(i));
    };
    std::vector<std::string> seams;
    thinLines(inColumn, rows, "column", seams);
    thinLines(inRow, columns, "row", seams);
    return seams;
}

// Mean difference between the canvas picture and the window's, sampled over
// the whole canvas: small only when the window shows all of it, in place.
double canvasAgainstWindow(const RgbaImage& canvas, const RgbaImage& shown) {
    const Placement at(shown.width, shown.height);
    double sum = 0;
    int n = 0;
    for (int cy = 8; cy < 720; cy += 16)
        for (int cx = 8; cx < 1280; cx += 16) {
            const int wx = std::min(shown.width - 1, static_cast<int>(at.x + (cx + 0.5) * at.scale));
            const int wy = std::min(shown.height - 1, static_cast<int>(at.y + (cy + 0.5) * at.scale));
            const std::uint8_t* a = pixel(canvas, cx, cy);
            const std::uint8_t* b = pixel(shown, wx, wy);
            for (int c = 0; c < 3; ++c) sum += std::abs(a[c] - b[c]);
            n += 3;
        }
    return sum / n;
}

// On an X server of its own with no window manager: a 1000 x 562 window
// and full screen on a 1600 x 900 display, over the menu and the table.
TEST_F(WindowedGameTest, ScaledWindowsShowTheWholeCanvasWithoutSeams) {
    struct Case {
        const char* what;
        std::vector<std::string> window;
        int width, height;  // the window expected
        bool fullscreen;
    };
    const Case cases[] = {
        {"a 1000 x 562 window", {"--size", "1000x562"}, 1000, 562, false},
        {"full screen", {"--fullscreen"}, 1600, 900, true},
        {"full screen by F11", {"--key", "F11@0.5"}, 1600, 900, true},
    };
    struct Scene {
        const char* name;
        double seconds;
    };
    const std::string launcher = "xvfb-run -a -s '-screen 0 1600x900x24'";
    for (const Case& c : cases)
        for (const Scene& scene : {Scene{"Menu", 2}, Scene{"SetupGame", 14}}) {
            SCOPED_TRACE(std::string(c.what) + " over " + scene.name);
            const auto canvasPng = dir_.path() / "canvas.png";
            const auto windowPng = dir_.path() / "window.png";
            std::vector<std::string> args = {"--data-dir", (dir_.path() / ("data" + std::to_string(runs_++))).string(),
                                             "--scene",    scene.name,
                                             "--seed",     "3",
                                             "--screenshot", canvasPng.string(),
                                             "--window-screenshot", windowPng.string(),
                                             "--seconds",  std::to_string(scene.seconds)};
            args.insert(args.end(), c.window.begin(), c.window.end());
            // A new player's name question first: the back key skips it.
            if (std::string(scene.name) == "Menu") args.insert(args.end(), {"--key", "Escape@0.25"});
            const Outcome run = vantor(args, err(), "", launcher);
            ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

            char expected[160];
            std::snprintf(expected, sizeof expected, "%dx%d pixels, window %dx%d, display 1600x900%s", c.width,
                          c.height, c.width, c.height, c.fullscreen ? ", full screen" : "");
            EXPECT_NE(run.out.find(expected), std::string::npos) << "expected " << expected << "\n" << run.out;

            std::string error;
            const auto canvas = PngFile::read(canvasPng, error);
            ASSERT_TRUE(canvas) << error;
            const auto shown = PngFile::read(windowPng, error);
            ASSERT_TRUE(shown) << error;
            ASSERT_EQ(shown->width, c.width);
            ASSERT_EQ(shown->height, c.height);
            EXPECT_LT(canvasAgainstWindow(*canvas, *shown), 12) << "the window does not show the canvas";

            const std::vector<ButtonLine> buttons = buttonsIn(run.out);
            EXPECT_GE(buttons.size(), 3u) << run.out;
            for (const ButtonLine& b : buttons) {
                const auto seams = seamsIn(*shown, b);
                EXPECT_TRUE(seams.empty()) << b.name << ": " << seams.size() << " lines of the background, the first "
                                           << seams.front();
            }
        }
}

}  // namespace
}  // namespace vantor
