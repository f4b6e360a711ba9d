/*
 * Keeps a table that maps each sprite name to a size and a drawing function, and runs the
 * requested entries on several threads to fill the sprites' pixels. A request is first turned into
 * a list of work pieces, either a whole picture or a band of rows, and sorted by area. Workers,
 * the calling thread among them, then take pieces from that list through one shared counter.
 * Pictures made with a Canvas are drawn into a per-thread scratch canvas and converted to bytes,
 * while pictures made by rows write into the sprite's buffer directly. Sprite sizes are filled in
 * only after every worker has been joined.
 */
#include "frontend/art/ArtworkGenerator.h"

#include "cards/CardArt.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "frontend/art/AvatarArt.h"
#include "frontend/art/BackArt.h"
#include "frontend/art/BackgroundArt.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/FaceArt.h"
#include "frontend/art/FacePapers.h"
#include "frontend/art/IconArt.h"
#include "frontend/art/RewardArt.h"
#include "frontend/art/SuitArt.h"
#include "frontend/art/TextRasterizer.h"
#include "frontend/art/WheelArt.h"
#include "rules/Deck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace vantor {

namespace {

using art::Canvas;
using art::TextRasterizer;

// What the drawing of one generation run shares between pictures.
struct Tools {
    // One Tools object serves all workers of a run, so the draw functions reach it from several
    // threads at once.
    TextRasterizer text;
    art::FacePapers papers;
};

// One catalogue entry. If rows is set, generate() uses it and never calls draw, so an entry needs
// just one of the two.
struct Job {
    int width = 0;
    int height = 0;
    std::function<void(Canvas&, Tools&)> draw;
    // For opaque full-screen pictures: writes rows [top, bottom) straight
    // into the picture's bytes, so that bands go to different cores.
    std::function<void(int, int, std::uint8_t*)> rows = {};
};

constexpr int kSuitPictureSize = 140;

// Every picture by name, with its size and how to draw it.
const std::map<std::string, Job>& catalogue() {
    // Built on the first call and const from then on, so the Job pointers that generate() hands to
    // its workers stay valid.
    static const std::map<std::string, Job> jobs = [] {
        std::map<std::string, Job> m;
        // Names come from CardArt's numbering and pictures from the art classes' loops, so the
        // counts must agree or some names would have no picture.
        static_assert(art::FaceArt::kSets == CardArt::kFaceSets && art::BackArt::kBacks == CardArt::kBacks);
        for (int set = 0; set < art::FaceArt::kSets; ++set)
            for (CardValue card : rules::freshDeckOrder())
                m[CardArt::faceName(set, card)] = {art::FaceArt::kWidth, art::FaceArt::kHeight,
                                                   [set, card](Canvas& c, Tools& t) {
                                                       // The assignment replaces the whole canvas, its size
                                                       // included, so the paper must measure kWidth x
                                                       // kHeight: the canvas goes back to being the scratch
                                                       // one for that size. The ink has to come second, as
                                                       // the paper would wipe it out.
                                                       c = t.papers.paper(set, card.suite);
                                                       art::FaceArt::drawInk(c, set, card, t.text);
                                                   }};
        for (int b = 0; b < art::BackArt::kBacks; ++b)
            m[CardArt::backName(b)] = {art::FaceArt::kWidth, art::FaceArt::kHeight,
                                       [b](Canvas& c, Tools&) { art::BackArt::draw(c, b); }};
        for (int b = 0; b < art::BackgroundArt::kBackgrounds; ++b)
            m["background/" + std::to_string(b)] = {
                art::BackgroundArt::kWidth, art::BackgroundArt::kHeight, nullptr,
                [b](int top, int bottom, std::uint8_t* rgba) { art::BackgroundArt::renderRows(b, top, bottom, rgba); }};
        for (int a = 0; a < art::AvatarArt::kAvatars; ++a)
            m["avatar/" + std::to_string(a)] = {art::AvatarArt::kSize, art::AvatarArt::kSize,
                                                [a](Canvas& c, Tools&) { art::AvatarArt::draw(c, a); }};
        // Index 0 is stored as "suit/auto", and 1 to 4 as "suit/1" to "suit/4".
        for (int s = 0; s <= 4; ++s)
            m[s == 0 ? std::string("suit/auto") : "suit/" + std::to_string(s)] = {
                kSuitPictureSize, kSuitPictureSize, [s](Canvas& c, Tools&) { art::SuitArt::drawPicture(c, s); }};
        const std::pair<const char*, art::Icon> icons[] = {{"icon/sound_on", art::Icon::SoundOn},
                                                           {"icon/sound_off", art::Icon::SoundOff},
                                                           {"icon/vibrate_on", art::Icon::VibrateOn},
                                                           {"icon/vibrate_off", art::Icon::VibrateOff}};
        // The bindings named again: clang before 16 does not capture them.
        for (const auto& [name, icon] : icons)
            m[name] = {art::IconArt::kIconSize, art::IconArt::kIconSize,
                       [icon = icon](Canvas& c, Tools&) { art::IconArt::drawIcon(c, icon); }};
        m["ui/rounded_panel"] = {art::IconArt::kPanelSize, art::IconArt::kPanelSize,
                                 [](Canvas& c, Tools&) { art::IconArt::drawPanel(c); }};
        m["wheel/wheel"] = {art::WheelArt::kWheelSize, art::WheelArt::kWheelSize,
                            [](Canvas& c, Tools& t) { art::WheelArt::drawWheel(c, t.text); }};
        m["wheel/pointer"] = {art::WheelArt::kPointerWidth, art::WheelArt::kPointerHeight,
                              [](Canvas& c, Tools&) { art::WheelArt::drawPointer(c); }};
        for (const auto& [name, medal] : art::RewardArt::medals())
            m[name] = {art::RewardArt::kSize, art::RewardArt::kSize,
                       [medal = medal](Canvas& c, Tools&) { art::RewardArt::drawMedal(c, medal); }};
        for (int level = 1; level <= art::RewardArt::kChipLevels; ++level)
            m[art::RewardArt::chipsName(level)] = {art::RewardArt::kSize, art::RewardArt::kSize,
                                                   [level](Canvas& c, Tools&) { art::RewardArt::drawChips(c, level); }};
        m[art::RewardArt::kChestName] = {art::RewardArt::kSize, art::RewardArt::kSize,
                                         [](Canvas& c, Tools&) { art::RewardArt::drawChest(c); }};
        // The more-games list: the icon an entry shows until its own arrives,
        // and the spinner turning while the list is fetched.
        m["icon/app"] = {art::RewardArt::kSize, art::RewardArt::kSize,
                         [](Canvas& c, Tools&) { art::RewardArt::drawMedal(c, art::Medal::Cards); }};
        m["icon/spinner"] = {art::RewardArt::kSize, art::RewardArt::kSize,
                             [](Canvas& c, Tools&) { art::RewardArt::drawMedal(c, art::Medal::Wheel); }};
        return m;
    }();
    return jobs;
}

}  // namespace

// The names come out in the map's sorted order, not in the order they were added.
std::vector<std::string> ArtworkGenerator::spriteNames() {
    std::vector<std::string> names;
    for (const auto& [name, job] : catalogue()) names.push_back(name);
    return names;
}

void ArtworkGenerator::generateAll() { generate(spriteNames()); }

int ArtworkGenerator::generate(const std::vector<std::string>& names) {
    const auto start = std::chrono::steady_clock::now();
    // One piece of work is a whole picture, or a band of rows of a picture
    // drawn by rows.
    struct Work {
        const Job* job;
        Sprite* sprite;
        int top = 0;
        int bottom = 0;
    };
    // Rows per band: a 720-row background becomes 8 pieces, 0-90 up to 630-720.
    constexpr int kBand = 90;
    std::vector<std::pair<SpritePtr, const Job*>> sprites;
    std::set<std::string> seen;  // a name given twice is drawn once
    std::vector<Work> work;
    for (const std::string& name : names) {
        auto it = catalogue().find(name);
        if (it == catalogue().end()) {
            Log::warning("Artwork: no picture is drawn for \"" + name + "\"");
            continue;
        }
        // Beyond saving time, this keeps two threads from writing the same sprite's pixels at
        // once.
        if (!seen.insert(name).second) continue;
        const Job& job = it->second;
        SpritePtr sprite = SpriteRegistry::get(name);
        // Holds a SpritePtr to the end of the run, while the work pieces carry only raw pointers
        // to the sprite.
        sprites.emplace_back(sprite, &job);
        if (job.rows) {
            // The buffer gets its full size here, before any thread starts, because the bands
            // write into it side by side and a later resize could move it under them.
            sprite->pixels.assign(static_cast<std::size_t>(job.width) * job.height * 4, 0);
            for (int top = 0; top < job.height; top += kBand)
                work.push_back({&job, sprite.get(), top, std::min(top + kBand, job.height)});
        } else {
            work.push_back({&job, sprite.get(), 0, job.height});
        }
    }
    // The costliest pieces first, so that no core is left alone with a big one at the end.
    std::stable_sort(work.begin(), work.end(), [](const Work& a, const Work& b) {
        return a.job->width * (a.bottom - a.top) > b.job->width * (b.bottom - b.top);
    });

    Tools tools;
    // Index of the next unclaimed piece. Each atomic increment gives its value to one worker only,
    // so no piece is drawn twice and fast threads simply take more.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // One canvas per size and thread, reused: fresh large buffers for
        // every picture cost more in page faults than the drawing.
        std::map<std::pair<int, int>, Canvas> scratch;
        for (std::size_t i = next++; i < work.size(); i = next++) {
            const Work& w = work[i];
            if (w.job->rows) {
                w.job->rows(w.top, w.bottom, w.sprite->pixels.data());
                continue;
            }
            // Constructs a canvas only when this thread meets a size for the first time. A reused
            // one still holds the previous picture, which would show through the transparent parts
            // if it were not cleared.
            auto [it, fresh] = scratch.try_emplace({w.job->width, w.job->height}, w.job->width, w.job->height);
            Canvas& canvas = it->second;
            if (!fresh) canvas.clear(Color(0, 0, 0, 0));
            w.job->draw(canvas, tools);
            // Turns the premultiplied floats into the straight-alpha bytes a sprite holds. A
            // picture drawn this way is a single piece, so no other worker touches this vector.
            canvas.writeRgba8(w.sprite->pixels);
        }
    };
    // hardware_concurrency() may return 0, which becomes 1. No more threads run than there are
    // pieces: 8 cores and 3 pieces give 3. The inner max keeps the upper bound at 1 for an empty
    // list, since clamp needs its bounds in order.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(work.size(), 1));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is itself a worker.
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so all must end before it goes on.
    for (auto& t : pool) t.join();
    for (const auto& [sprite, job] : sprites) {
        sprite->width = job->width;
        sprite->height = job->height;
    }

    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::info("Artwork: " + std::to_string(sprites.size()) + " pictures drawn in " + std::to_string(static_cast<int>(ms + 0.5)) +
              " ms on " + std::to_string(threads) + " threads");
    // Unknown and repeated names are not counted, so this can be less than names.size().
    return static_cast<int>(sprites.size());
}

}  // namespace vantor
