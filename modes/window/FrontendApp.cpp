#include "modes/window/FrontendApp.h"

#include "engine/AudioOutput.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/StartTrace.h"
#include "frontend/ArtOnDemand.h"
#include "modes/AutoPlayer.h"
#include "frontend/ComposeCache.h"
#include "frontend/DesktopVibrator.h"
#include "frontend/FontLibrary.h"
#include "frontend/FrameLoop.h"
#include "frontend/InputRouter.h"
#include "frontend/SceneRenderer.h"
#include "modes/window/ScreenshotRun.h"
#include "frontend/Window.h"
#include "frontend/audio/SdlAudioOutput.h"
#include "frontend/audio/SoundSynth.h"
#include "platform/Clipboard.h"
#include "profile/StorageHandler.h"
#include "scenes/SceneCatalog.h"
#include "services/Toast.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace vantor {

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long long realtimeNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The first frame drawn before the window is up: a canvas-sized picture in
// the window's usual format (any other is converted once) and the software
// renderer drawing it. Made on the first frame's thread, destroyed on the
// window's.
struct FirstPicture {
    FirstPicture() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Window::kCanvasWidth, Window::kCanvasHeight, 32,
                                                 SDL_PIXELFORMAT_RGB888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) Log::warning(std::string("The first frame is drawn in the window: ") + SDL_GetError());
    }
    ~FirstPicture() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    FirstPicture(const FirstPicture&) = delete;
    FirstPicture& operator=(const FirstPicture&) = delete;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Installed for the life of the window, taken out before it closes.
class DesktopServices {
public:
    DesktopServices(SDL_Window* window, bool sound) {
        vibrator_ = std::make_shared<DesktopVibrator>(window);
        Vibrator::install(vibrator_);
        Clipboard::setHook([](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) == 0) return true;
            Log::warning(std::string("Can't put the text on the clipboard: ") + SDL_GetError());
            return false;
        });
        if (sound) {
            audio_ = std::make_shared<SdlAudioOutput>();
            AudioOutput::install(audio_);
        }
    }
    // Making the sounds and finding the sound device (ALSA probing its
    // cards, a sound server waking up) can take a tenth of a second; it is
    // done once the first frame is on screen. Until then sounds are dropped.
    void openSound() {
        if (!audio_ || audio_->isOpen()) return;
        SoundSynth::generateAll();
        audio_->open();
    }
    ~DesktopServices() {
        if (audio_) {
            AudioOutput::install(nullptr);
            audio_->close();
        }
        Clipboard::setHook({});
        Vibrator::install(nullptr);
    }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    DesktopVibrator* vibrator() const { return vibrator_.get(); }

private:
    std::shared_ptr<DesktopVibrator> vibrator_;
    std::shared_ptr<SdlAudioOutput> audio_;
};

int runWindow(const FrontendApp::Options& options, std::chrono::steady_clock::time_point began) {
    WindowOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.gpu = options.gpu;
    // A screenshot of the window as shown needs it on the display.
    windowOptions.hidden = options.screenshot.has_value() && !options.windowScreenshot;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.allowOffscreen = options.screenshot.has_value();
    std::string error;
    // Before anything draws text on another thread (SDL_ttf counts its
    // starts without a lock).
    std::unique_ptr<FontLibrary> fonts = FontLibrary::open(error);
    if (!fonts) {
        std::cerr << "vantor: " << error << "\n";
        return 1;
    }
    StartTrace::mark("fonts open");
    // Made before the engine, so that it outlives the objects that click into it.
    std::unique_ptr<Window> window;

    // Pictures are drawn when first shown (see ArtOnDemand); the sounds are
    // made with the sound device, once the first frame is up.
    ArtOnDemand art;

    EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<SqliteSettingsStore>(DataFolder::settingsDatabase(options.dataDir));
    engineOptions.seed = options.seed;
    Engine engine(std::move(engineOptions));
    StartTrace::mark("settings open, engine made");
    StorageUtilities::StorageHandler::setDataFolder(options.dataDir);
    SceneCatalog::registerAll(engine);
    const std::string scene = options.scene.empty() ? SceneCatalog::homeScene() : options.scene;
    if (!engine.hasScene(scene)) {
        std::cerr << "vantor: there is no scene '" << scene << "'\n";
        return 2;
    }
    if (options.autoplay) {
        auto player = GameObject::create("AutoPlayer");
        // The window is not open yet; nothing is clicked before it is.
        auto* autoPlayer = player->addComponent<AutoPlayer>(
            [&window](Vector2 point) {
                if (window) window->pushClick(point);
            },
            options.seed.value_or(1));
        autoPlayer->matchGames = options.autoplayGames;
        if (options.autoplayKeys)
            autoPlayer->useKeys([&window](Key key, unsigned mods) {
                if (!window) return;
                ScriptedKey::push(window->sdlWindow(), ScriptedKey::scancodeOf(key),
                                  static_cast<Uint16>((mods & kModShift ? KMOD_LSHIFT : 0) |
                                                      (mods & kModCtrl ? KMOD_LCTRL : 0)));
            });
        engine.dontDestroyOnLoad(engine.addRoot(std::move(player)));
    }
    StartTrace::mark("scenes registered");
    // A font that is missing or stood in for is told once, over the first scene.
    if (std::string notice = FontLocator::shared().takeNotice(); !notice.empty())
        engine.onSceneLoaded([notice, told = false](const std::string&) mutable {
            if (std::exchange(told, true)) return;
            Toast::ShowToast(notice, Toast::BOTTOM, Toast::LONG);
        });
    SceneCatalog::openAtStart(engine, scene);
    StartTrace::mark("first scene asked for");

    // SDL's start (the display connection, the input method reading its
    // compose table, the screen modes) and the first frame's own work (the
    // engine's first frame, the pictures it shows) take about as long each,
    // and neither needs the other: the first frame is made on another
    // thread while the window opens. A screenshot run keeps to one thread.
    // Still on one thread: the environment may change here.
    std::optional<ComposeCache> composeCache;
    composeCache.emplace(options.dataDir);
    // In software the whole first frame is drawn there too, into a picture
    // the window then only scales in; the texts are rendered once, for both.
    std::exception_ptr firstFrameFailure;
    std::vector<TextCache::Ahead> firstTexts;
    std::optional<FirstPicture> firstPicture;
    std::uint64_t firstSignature = 0;
    std::thread firstFrame;
    Window::setHints(windowOptions);  // before two threads use SDL
    if (!options.screenshot)
        firstFrame = std::thread([&] {
            try {
                const DrawList shown = FrameLoop::runFirstFrame(engine);
                StartTrace::mark("first engine frame run");
                art.fill(shown.missingPictures());
                StartTrace::mark("its pictures drawn");
                firstTexts = SceneRenderer::renderTextsAhead(shown, *fonts);
                StartTrace::mark("its texts rendered");
                if (!options.gpu) {
                    firstPicture.emplace();
                    if (firstPicture->renderer) {
                        SceneRenderer::drawPicture(firstPicture->renderer, shown, *fonts, firstTexts);
                        firstSignature = shown.signature();
                    }
                    StartTrace::mark("its picture drawn");
                }
            } catch (...) {
                firstFrameFailure = std::current_exception();
            }
        });
    window = Window::open(windowOptions, error);
    StartTrace::mark("window and renderer made");
    if (firstFrame.joinable()) firstFrame.join();
    composeCache.reset();
    StartTrace::mark("first frame made");
    // Whatever of it is not handed over goes with this function.
    struct TextsLeft {
        std::vector<TextCache::Ahead>& texts;
        ~TextsLeft() {
            for (TextCache::Ahead& t : texts) SDL_FreeSurface(t.surface);
        }
    } textsLeft{firstTexts};
    if (firstFrameFailure) std::rethrow_exception(firstFrameFailure);
    if (!window) {
        std::cerr << "vantor: " << error << "\n";
        return 1;
    }
    Log::info("Window: " + window->describe());
    // A screenshot run is silent and leaves the sound device alone.
    DesktopServices services(window->sdlWindow(), !options.screenshot);

    SceneRenderer renderer(window->renderer(), *fonts);
    renderer.setPictureSource([&art](const std::vector<SpritePtr>& missing) {
        if (!missing.empty()) art.fill(missing);
        art.frameDrawn();
    });
    for (TextCache::Ahead& text : firstTexts) renderer.texts().keepAhead(std::exchange(text, {}));
    InputRouter input(engine);
#ifdef __GLIBC__
    // A scene change frees a whole scene and the pictures and texts drawn
    // for it; hand the free pages back, so a long session's resident memory
    // does not creep up with the heap's holes. Not at the first scene, which
    // the first frame waits for.
    engine.onSceneLoaded([loads = 0](const std::string&) mutable {
        if (++loads > 1) malloc_trim(0);
    });
#endif

    if (options.screenshot) {
        ScreenshotRun::Options run;
        run.file = *options.screenshot;
        run.seconds = options.seconds;
        run.clicks = options.clicks;
        run.keys = options.keys;
        run.moves = options.moves;
        run.wheels = options.wheels;
        run.typed = options.typed;
        run.windowFile = options.windowScreenshot;
        return ScreenshotRun(engine, *window, renderer, input).run(run);
    }

    FrameLoop::Options loopOptions;
    loopOptions.quitAfter = options.quitAfter;
    loopOptions.stopAtFirstPresent = options.benchmarkStartup;
    loopOptions.firstFrameRun = !options.screenshot;
    loopOptions.firstPicture = firstPicture && firstPicture->renderer ? firstPicture->surface : nullptr;
    loopOptions.firstPictureSignature = firstSignature;
    double cpuAtFirstPresent = 0;
    loopOptions.onFirstPresent = [&] {
        StartTrace::mark("first frame presented");
        firstPicture.reset();
        if (!options.benchmarkStartup) services.openSound();
        cpuAtFirstPresent = cpuSeconds();
        if (options.benchmarkStartup || options.stats) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            std::printf("first frame presented %.1f ms after the window began to open (realtime %lld ns)\n", ms,
                        realtimeNanoseconds());
            std::fflush(stdout);
        }
#ifdef __GLIBC__
        // glibc raises its threshold for giving a block its own mapping each
        // time such a block is freed, so after the first freed picture the
        // pictures, text surfaces and canvases of the session come from the
        // heap, where the holes a screen leaves, pinned by a few live bytes
        // each, keep the resident size at its high-water mark (2 MB more
        // after the first game's score card, 3 to 4 MB after a visit to the
        // menu). A fixed low threshold keeps every block of 16 kB or more (a
        // text's surface, a picture) in a mapping of its own, returned whole
        // when freed; the frames cost the same CPU with it. Set once the
        // first frame is up, which need not wait for a mapping per block.
        mallopt(M_MMAP_THRESHOLD, 16 << 10);
#endif
    };
    FrameLoop loop(engine, *window, renderer, input, services.vibrator());
    const FrameLoop::Stats stats = loop.run(loopOptions);
    if (options.stats) {
        const double cpu = cpuSeconds() - cpuAtFirstPresent;
        std::printf("frames %llu, presented %llu, sleeps %llu, %.2f s in the loop, %.3f s CPU after the first "
                    "frame (%.3f ms a presented frame), peak memory %ld kB, %s; text cache %zu texts %zu kB, "
                    "sprite textures %zu, %zu kB; %.2f s of frames one after another\n",
                    static_cast<unsigned long long>(stats.frames), static_cast<unsigned long long>(stats.presents),
                    static_cast<unsigned long long>(stats.sleeps), stats.seconds, cpu,
                    stats.presents > 1 ? cpu * 1000.0 / static_cast<double>(stats.presents - 1) : 0.0,
                    peakKilobytes(), window->describe().c_str(), renderer.texts().count(),
                    renderer.texts().bytes() / 1024, renderer.sprites().count(), renderer.sprites().bytes() / 1024,
                    stats.busySeconds);
    }
    return 0;
}

}  // namespace

int FrontendApp::run(const Options& options) {
    const auto began = std::chrono::steady_clock::now();
#ifdef __GLIBC__
    // The artwork is drawn on every core; with a heap per thread, the
    // memory each drawing thread freed stays with that thread's heap for the
    // rest of the game (about 5 MB). Two heaps serve this program as well.
    mallopt(M_ARENA_MAX, 2);
#endif
    const int code = runWindow(options, began);
    SDL_Quit();
    return code;
}

}  // namespace vantor
