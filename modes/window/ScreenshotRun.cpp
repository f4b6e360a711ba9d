#include "modes/window/ScreenshotRun.h"

#include "ai/SearchTask.h"

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Selectable.h"
#include "frontend/DrawList.h"
#include "frontend/InputRouter.h"
#include "frontend/PngFile.h"
#include "frontend/SceneRenderer.h"
#include "modes/SceneReport.h"
#include "frontend/Window.h"
#include "match/GameRecord.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace vantor {

void ScreenshotRun::click(const ScriptedClick& c) {
    const Selectable* target = EventSystem::selectableAt(engine_, c.point);
    char line[96];
    std::snprintf(line, sizeof line, "click %g,%g at %.2f s: ", static_cast<double>(c.point.x),
                  static_cast<double>(c.point.y), engine_.time().unscaledTime());
    std::cout << line << (target ? target->gameObject().name() : std::string("nothing")) << std::endl;

    window_.pushClick(c.point);
}

void ScreenshotRun::reportKey(const ScriptedKey& k) {
    const Selectable* focus = EventSystem::selected();
    char line[96];
    std::snprintf(line, sizeof line, " at %.2f s: ", k.at);
    std::cout << "key " << k.name << line << (focus ? focus->gameObject().name() : std::string("nothing"))
              << std::endl;
}

bool ScreenshotRun::readBack(SDL_Renderer* r, int width, int height, RgbaImage& image) {
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
        std::cerr << "vantor: can't read the screenshot back: " << SDL_GetError() << "\n";
        return false;
    }
    // Read back from a texture the alpha is whatever blending left; a
    // screenshot is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return true;
}

int ScreenshotRun::run(const Options& options) {
    std::vector<ScriptedClick> clicks = options.clicks;
    std::stable_sort(clicks.begin(), clicks.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    std::size_t nextClick = 0;
    std::vector<ScriptedClick> moves = options.moves;
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    std::size_t nextMove = 0;
    auto wheels = options.wheels;
    std::stable_sort(wheels.begin(), wheels.end(), [](const auto& a, const auto& b) { return a.first.at < b.first.at; });
    std::size_t nextWheel = 0;
    auto typed = options.typed;
    std::stable_sort(typed.begin(), typed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::size_t nextTyped = 0;
    std::vector<ScriptedKey> keys = options.keys;
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    std::size_t nextKey = 0;
    std::vector<const ScriptedKey*> keysToReport;

    GameRecord::setListener([this](const nlohmann::json& event) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", engine_.time().unscaledTime());
        std::cout << "record at " << at << " s " << event.dump() << std::endl;
    });

    const long frames = std::max(1L, std::lround(options.seconds / kFrameTime));
    for (long i = 0; i < frames; ++i) {
        const double now = engine_.time().unscaledTime();
        while (nextClick < clicks.size() && clicks[nextClick].at <= now + 1e-9) click(clicks[nextClick++]);
        while (nextMove < moves.size() && moves[nextMove].at <= now + 1e-9) window_.pushMove(moves[nextMove++].point);
        while (nextWheel < wheels.size() && wheels[nextWheel].first.at <= now + 1e-9) {
            window_.pushWheel(wheels[nextWheel].first.point, wheels[nextWheel].second);
            ++nextWheel;
        }
        while (nextTyped < typed.size() && typed[nextTyped].second <= now + 1e-9)
            ScriptedKey::pushText(window_.sdlWindow(), typed[nextTyped++].first);
        while (nextKey < keys.size() && keys[nextKey].at <= now + 1e-9) {
            ScriptedKey::push(window_.sdlWindow(), keys[nextKey].code, keys[nextKey].mod);
            keysToReport.push_back(&keys[nextKey++]);
        }
        InputRouter::Outcome outcome;
        SDL_Event event;
        while (SDL_PollEvent(&event)) input_.handle(event, outcome);
        if (outcome.toggleFullscreen) window_.toggleFullscreen();
        // Game time runs here far faster than the clock; a search on its own
        // thread gets the time it would have had (within a bound).
        ai::SearchTask::waitWhileRunning(std::chrono::seconds(5));
        // A network session or discovery talks to another process in real
        // time: while one runs, game time keeps to the clock.
        if (engine_.frameHooksKeepAwake())
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameTime));
        engine_.frame(kFrameTime);
        for (const ScriptedKey* k : keysToReport) reportKey(*k);
        keysToReport.clear();
        input_.syncTextInput();
        if (engine_.quitRequested()) break;
    }
    GameRecord::setListener(nullptr);
    EventSystem::refreshHover(engine_);

    // The canvas is drawn into the window's texture of its own size,
    // whatever the window's size and pixel density, and read back from there.
    SDL_Renderer* r = window_.renderer();
    window_.beginFrame(true);
    if (!window_.drawingIntoCanvas()) {
        std::cerr << "vantor: can't draw the screenshot: the renderer has no canvas texture\n";
        return 1;
    }
    DrawList list;
    list.build(engine_);
    renderer_.draw(list);
    RgbaImage image;
    if (!readBack(r, Window::kCanvasWidth, Window::kCanvasHeight, image)) return 1;
    // Show it in the window too (when there is one to see), as a person
    // sees it: scaled, or in a window larger than the canvas drawn again at
    // the window's scale; that picture is kept too when asked for.
    window_.finishFrame();
    if (window_.finerThanCanvas()) {
        window_.beginFrame();
        renderer_.draw(list);
        window_.finishFrame();
    }
    RgbaImage shown;
    if (options.windowFile) {
        int w = 0;
        int h = 0;
        // With the logical size set only the canvas's place would be read,
        // into the top of the picture; without it, all of the window.
        SDL_RenderSetLogicalSize(r, 0, 0);
        const bool read = SDL_GetRendererOutputSize(r, &w, &h) == 0 && readBack(r, w, h, shown);
        SDL_RenderSetLogicalSize(r, Window::kCanvasWidth, Window::kCanvasHeight);
        if (!read) return 1;
    }
    window_.present();

    std::string error;
    if (!PngFile::write(options.file, image, error) || (options.windowFile && !PngFile::write(*options.windowFile, shown, error))) {
        std::cerr << "vantor: " << error << "\n";
        return 1;
    }
    std::cout << SceneReport::describe(engine_);
    std::cout << "screenshot " << options.file.string() << ' ' << image.width << 'x' << image.height << std::endl;
    if (options.windowFile) {
        const SDL_Point size = window_.size();
        SDL_Rect display{0, 0, 0, 0};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.sdlWindow())), &display);
        std::cout << "window " << options.windowFile->string() << ' ' << shown.width << 'x' << shown.height
                  << " pixels, window " << size.x << 'x' << size.y << ", display " << display.w << 'x' << display.h
                  << (window_.fullscreen() ? ", full screen" : "") << std::endl;
    }
    return 0;
}

}  // namespace vantor
