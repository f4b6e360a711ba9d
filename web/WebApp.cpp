// The game in a web page: the same engine, scenes, renderer, input and sound
// as the desktop window, stepped by the browser's animation frames instead
// of a blocking loop. Everything lives on the heap (the page keeps running
// after main returns). Between frames that would sleep on the desktop the
// browser's loop is paused, so a still page costs nothing; input, a timer
// for the next timed wait, or a resize starts it again.

#include "engine/AudioOutput.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/Text.h"
#include "engine/DataFolder.h"
#include "frontend/ArtOnDemand.h"
#include "frontend/FontLibrary.h"
#include "frontend/FrameLoop.h"
#include "frontend/InputRouter.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Window.h"
#include "frontend/audio/SdlAudioOutput.h"
#include "frontend/audio/SoundSynth.h"
#include "match/ComputerLevel.h"
#include "modes/AutoPlayer.h"
#include "platform/Clipboard.h"
#include "platform/LocalNetwork.h"
#include "platform/StoreLinks.h"
#include "platform/Vibrator.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "services/Toast.h"
#include "web/DataFolderWatch.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern "C" {
int vantor_page_open(const char* address);
int vantor_page_copy(const char* text);
void vantor_page_vibrate(int ms);
void vantor_page_flush();
}

namespace vantor {

namespace {

constexpr const char* kDataFolder = "/data";  // IndexedDB behind it (see index.html)

class PageVibrator : public Vibrator {
public:
    void vibrate(int ms) override { vantor_page_vibrate(ms); }
};

class WebApp {
public:
    bool start(bool probe);
    void tick();
    // Input came, or the page was shown or resized: the loop runs again.
    void wake();
    void flush() { vantor_page_flush(); }
    bool nextClick(float& x, float& y);
    const std::string& scene() const { return engine_->activeSceneName(); }
    double frames() const { return static_cast<double>(stats_.frames); }
    std::string text(const char* name) const {
        const GameObject* o = engine_->find(name);
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : std::string();
    }
    void canvasToPage(float& x, float& y) const {
        const SDL_Point p = window_->canvasToWindow(Vector2{x, y});
        x = static_cast<float>(p.x);
        y = static_cast<float>(p.y);
    }
    bool shown(const char* name) const {
        const GameObject* o = engine_->find(name);
        return o && o->activeInHierarchy();
    }
    void timerFired(unsigned timer) {
        if (timer == wakeTimer_) wake();
    }

private:
    void sleepFor(std::optional<double> allowance);

    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<Window> window_;
    ArtOnDemand art_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<FrameLoop> loop_;
    std::shared_ptr<SdlAudioOutput> audio_;
    AutoPlayer* probe_ = nullptr;
    FrameLoop::Options options_;
    FrameLoop::Stats stats_;
    DataFolderWatch data_{kDataFolder};
    bool paused_ = false;
    double slept_ = 0;
    unsigned wakeTimer_ = 0;  // the timer still wanted; older ones do nothing
    bool soundsMade_ = false;
};

WebApp* g_app = nullptr;

// Any input starts the paused loop again; touches need nothing more (the
// InputRouter takes the first finger as the pointer).
int watchEvents(void*, SDL_Event*) {
    if (g_app) g_app->wake();
    return 1;
}

void tickThunk(void* app) {
    try {
        static_cast<WebApp*>(app)->tick();
    } catch (const std::exception& e) {
        // The page stays up; what went wrong goes to the console.
        Log::error(std::string("A frame failed: ") + e.what());
    }
}

bool WebApp::start(bool probe) {
    // What IndexedDB gave back, before anything is written.
    data_.changed();
    std::string error;
    fonts_ = FontLibrary::open(error);
    if (!fonts_) {
        std::cerr << "vantor: " << error << "\n";
        return false;
    }
    EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<SqliteSettingsStore>(DataFolder::settingsDatabase(kDataFolder));
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    StorageUtilities::StorageHandler::setDataFolder(kDataFolder);
    // The page's own ways for what the desktop starts programs for.
    StoreLinks::setOpener([](const std::vector<std::string>& argv) {
        return argv.size() >= 2 && vantor_page_open(argv.back().c_str()) != 0;
    });
    Clipboard::setHook([](const std::string& text) {
        if (vantor_page_copy(text.c_str()) != 0) return true;
        Log::warning("This browser gives the page no clipboard");
        return false;
    });
    Vibrator::install(std::make_shared<PageVibrator>());
    LocalNetwork::setUnavailable("Play on Two Devices needs the local network, which browsers do not allow");
    SceneCatalog::registerAll(*engine_);
    if (probe) {
        // The browser test asks where a player would click next; nothing clicks by itself.
        auto player = GameObject::create("AutoPlayer");
        probe_ = player->addComponent<AutoPlayer>([](Vector2) {}, 1);
        engine_->dontDestroyOnLoad(engine_->addRoot(std::move(player)));
    }
    if (std::string notice = FontLocator::shared().takeNotice(); !notice.empty())
        engine_->onSceneLoaded([notice, told = false](const std::string&) mutable {
            if (std::exchange(told, true)) return;
            Toast::ShowToast(notice, Toast::BOTTOM, Toast::LONG);
        });
    SceneCatalog::openAtStart(*engine_, SceneCatalog::homeScene());

    WindowOptions windowOptions;
    // WebGL: SDL's software frame in a page is drawn at one pixel a point,
    // blurred on a phone's screen; the GPU renderer draws every pixel.
    windowOptions.gpu = true;
    window_ = Window::open(windowOptions, error);
    if (!window_) {
        std::cerr << "vantor: " << error << "\n";
        return false;
    }
    Log::info("Window: " + window_->describe());
    audio_ = std::make_shared<SdlAudioOutput>();
    AudioOutput::install(audio_);
    renderer_ = std::make_unique<SceneRenderer>(window_->renderer(), *fonts_);
    renderer_->setPictureSource([this](const std::vector<SpritePtr>& missing) {
        if (!missing.empty()) art_.fill(missing);
        art_.frameDrawn();
    });
    input_ = std::make_unique<InputRouter>(*engine_);
    loop_ = std::make_unique<FrameLoop>(*engine_, *window_, *renderer_, *input_, nullptr);
    // The browser clears a WebGL canvas once it has shown it.
    options_.wholeFrames = true;
    options_.onFirstPresent = [] {
        EM_ASM({
            if (typeof Module.vantorFirstFrame === 'function') Module.vantorFirstFrame();
        });
    };
    SDL_AddEventWatch(watchEvents, nullptr);
    return true;
}

void WebApp::tick() {
    InputRouter::Outcome outcome;
    const bool on = loop_->frame(options_, stats_, outcome, slept_);
    slept_ = 0;
    if (!on && engine_->quitRequested()) {
        // A page cannot close its own tab.
        engine_->cancelQuit();
        Toast::ShowToast("To leave the game, close this browser tab", Toast::BOTTOM, Toast::LONG);
    }
    if (data_.changed()) flush();
    const std::optional<double> allowance = on ? loop_->allowance() : std::optional<double>(0.0);
    // As on the desktop, the sounds are made and the device opened once the
    // first frame is up (in its first pause). The browser holds the sound
    // back until the first tap or key, which the page uses to let it start.
    if (allowance && stats_.presents > 0 && !std::exchange(soundsMade_, true)) {
        SoundSynth::generateAll();
        audio_->open();
    }
    sleepFor(allowance);
}

void WebApp::sleepFor(std::optional<double> allowance) {
    if (!allowance) return;  // the next animation frame runs the next frame
    emscripten_pause_main_loop();
    paused_ = true;
    slept_ = 0;
    const unsigned timer = ++wakeTimer_;
    if (std::isfinite(*allowance)) {
        const double ms = std::max(0.0, *allowance * 1000.0);
        slept_ = *allowance;
        EM_ASM({ setTimeout(function() { _vantor_web_timer($0); }, $1); }, timer, ms);
    }
}

void WebApp::wake() {
    if (!paused_) return;
    paused_ = false;
    ++wakeTimer_;
    emscripten_resume_main_loop();
}

bool WebApp::nextClick(float& x, float& y) {
    Vector2 point;
    if (!probe_ || !probe_->nextMove(point)) return false;
    const SDL_Point p = window_->canvasToWindow(point);
    x = static_cast<float>(p.x);
    y = static_cast<float>(p.y);
    return true;
}

}  // namespace

}  // namespace vantor

extern "C" {

EMSCRIPTEN_KEEPALIVE void vantor_web_timer(unsigned timer) {
    if (vantor::g_app) vantor::g_app->timerFired(timer);
}

// The page: it was shown again, resized or asked to save.
EMSCRIPTEN_KEEPALIVE void vantor_web_wake() {
    if (vantor::g_app) vantor::g_app->wake();
}

EMSCRIPTEN_KEEPALIVE void vantor_web_flush() {
    if (vantor::g_app) vantor::g_app->flush();
}

// The scene on screen ("Menu", "Game", "Scorecard"...).
EMSCRIPTEN_KEEPALIVE const char* vantor_web_scene() {
    static std::string name;
    name = vantor::g_app ? vantor::g_app->scene() : std::string();
    return name.c_str();
}

EMSCRIPTEN_KEEPALIVE int vantor_web_coins() { return vantor::UserProfileManager::Coins(); }

// 1 when an object of that name is on screen (an advert's root, a panel).
EMSCRIPTEN_KEEPALIVE int vantor_web_shown(const char* name) {
    return vantor::g_app && name && vantor::g_app->shown(name) ? 1 : 0;
}

// The text an object of that name shows ("" for none).
EMSCRIPTEN_KEEPALIVE const char* vantor_web_text(const char* name) {
    static std::string text;
    text = vantor::g_app && name ? vantor::g_app->text(name) : std::string();
    return text.c_str();
}

// A point of the 1280 x 720 table (xy[0], xy[1]) in the page's pixels, in place.
EMSCRIPTEN_KEEPALIVE void vantor_web_canvas_to_page(float* xy) {
    if (vantor::g_app) vantor::g_app->canvasToPage(xy[0], xy[1]);
}

// Engine frames run so far: unchanged while the page is still.
EMSCRIPTEN_KEEPALIVE double vantor_web_frames() { return vantor::g_app ? vantor::g_app->frames() : 0; }

// The computer's level for the next game ("Easy", "Normal", "Hard"); 0 for a name it does not know.
EMSCRIPTEN_KEEPALIVE int vantor_web_set_level(const char* name) {
    const auto level = vantor::ComputerLevel::parse(name ? name : "");
    if (!level) return 0;
    vantor::ComputerLevel::store(*level);
    return 1;
}

// 1 when this start found no saved player (a fresh data folder).
EMSCRIPTEN_KEEPALIVE int vantor_web_first_start() { return vantor::UserProfileManager::isFirstStart() ? 1 : 0; }

// Where, in the page's pixels within the canvas, a player would tap next
// (written to out[0], out[1]); 0 when there is nothing to tap (or no probe).
EMSCRIPTEN_KEEPALIVE int vantor_web_next_click(float* out) {
    return vantor::g_app && vantor::g_app->nextClick(out[0], out[1]) ? 1 : 0;
}

}

int main() {
    const bool probe = EM_ASM_INT({ return /[?&]probe(=|&|$)/.test(location.search) ? 1 : 0; }) != 0;
    auto* app = new vantor::WebApp();  // lives as long as the page
    vantor::g_app = app;
    bool started = false;
    try {
        started = app->start(probe);
    } catch (const std::exception& e) {
        std::cerr << "vantor: the game could not start: " << e.what() << "\n";
    }
    if (!started) {
        EM_ASM({
            if (typeof Module.vantorFailed === 'function') Module.vantorFailed();
        });
        return 1;
    }
    emscripten_set_main_loop_arg(vantor::tickThunk, app, 0, 0);
    return 0;
}
