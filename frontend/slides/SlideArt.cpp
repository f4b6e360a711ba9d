/*
 * Turns slide names into finished sprite pixels. Each name is matched to a drawing function and
 * its registry sprite, and the resulting list is worked through by a group of threads that
 * includes the caller. Every slide gets its own canvas and painter, while one SlideResources
 * serves them all. The call returns once the pixels are in place.
 */
#include "frontend/slides/SlideArt.h"

#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "frontend/art/Canvas.h"
#include "frontend/slides/AboutSlides.h"
#include "frontend/slides/HowToPlaySlides.h"
#include "frontend/slides/SlidePainter.h"
#include "frontend/slides/SlideResources.h"
#include "shell/SlideDeck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace vantor {

namespace {

// drawerFor counts with SlideDeck's numbers but draws with these classes, so the counts have to
// agree at compile time.
static_assert(slides::HowToPlaySlides::kCount == SlideDeck::kHowToPlayCount);
static_assert(slides::AboutSlides::kCount == SlideDeck::kAboutCount);

using Drawer = std::function<void(slides::SlidePainter&)>;

// The drawing of the slide of that name, if it is one.
std::optional<Drawer> drawerFor(const std::string& name) {
    for (int i = 0; i < SlideDeck::kHowToPlayCount; ++i)
        if (name == SlideDeck::howToPlayName(i)) return Drawer([i](slides::SlidePainter& p) { slides::HowToPlaySlides::draw(i, p); });
    for (int i = 0; i < SlideDeck::kAboutCount; ++i)
        if (name == SlideDeck::aboutName(i)) return Drawer([i](slides::SlidePainter& p) { slides::AboutSlides::draw(i, p); });
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SlideArt::spriteNames() {
    std::vector<std::string> names = SlideDeck::howToPlayNames();
    for (std::string& n : SlideDeck::aboutNames()) names.push_back(std::move(n));
    return names;
}

void SlideArt::generateAll() { generate(spriteNames()); }

int SlideArt::generate(const std::vector<std::string>& names) {
    const auto began = std::chrono::steady_clock::now();
    struct Work {
        Drawer draw;
        SpritePtr sprite;
    };
    // Filled completely before a thread starts, so the workers index a vector that no longer
    // grows.
    std::vector<Work> work;
    for (const std::string& name : names) {
        auto drawer = drawerFor(name);
        if (!drawer) {
            Log::warning("Slides: no picture is drawn for \"" + name + "\"");
            continue;
        }
        work.push_back({std::move(*drawer), SpriteRegistry::get(name)});
    }

    slides::SlideResources resources;
    // Hands each index to one worker; with 3 entries, a worker that fetches 3 finds nothing left
    // and stops.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < work.size(); i = next++) {
            art::Canvas canvas(SlideDeck::kWidth, SlideDeck::kHeight);
            slides::SlidePainter painter(canvas, resources);
            work[i].draw(painter);
            Sprite& sprite = *work[i].sprite;
            sprite.pixels = canvas.rgba8();
            sprite.width = canvas.width();
            sprite.height = canvas.height();
        }
    };
    // hardware_concurrency may report 0, hence the lower bound of 1; the inner max keeps clamp's
    // bounds in order for an empty list. With 8 cores and 3 slides this gives 3.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(work.size(), 1));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers hold references to locals of this function, so they must end before it returns.
    for (auto& t : pool) t.join();

    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::info("Slides: " + std::to_string(work.size()) + " pictures drawn in " + std::to_string(static_cast<int>(ms + 0.5)) +
              " ms");
    return static_cast<int>(work.size());
}

}  // namespace vantor
