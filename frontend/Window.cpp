#include "frontend/Window.h"

#include "engine/Log.h"
#include "engine/StartTrace.h"
#include "frontend/X11Placement.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/GameIconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

namespace {

bool headlessDriver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

bool askedFor(std::string_view driver) {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    return env && std::string_view(env).find(driver) != std::string_view::npos;
}

std::string noDisplayMessage(const std::string& detail) {
    return "can't open a window: no display found (" + detail +
           "). Start vantor from a desktop session (DISPLAY or WAYLAND_DISPLAY set), "
           "or use --screenshot FILE, which can draw without a display.";
}

// The title bar and the task switcher show the same icon as the desktop's
// menus, drawn at the size window managers ask for most.
void setIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    art::Canvas canvas(kSize, kSize);
    art::GameIconArt::draw(canvas);
    std::vector<std::uint8_t> pixels = canvas.rgba8();
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::warning(std::string("No window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Where the renderer's logical size puts the canvas in an output of w x h
// pixels, worked out as SDL does.
SDL_Rect letterbox(int w, int h) {
    constexpr float wantAspect = static_cast<float>(Window::kCanvasWidth) / Window::kCanvasHeight;
    const float realAspect = static_cast<float>(w) / static_cast<float>(h);
    if (std::fabs(wantAspect - realAspect) < 0.0001f) return {0, 0, w, h};
    if (wantAspect > realAspect) {
        const int vh = static_cast<int>(std::floor(Window::kCanvasHeight * (static_cast<float>(w) / Window::kCanvasWidth)));
        return {0, (h - vh) / 2, w, vh};
    }
    const int vw = static_cast<int>(std::floor(Window::kCanvasWidth * (static_cast<float>(h) / Window::kCanvasHeight)));
    return {(w - vw) / 2, 0, vw, h};
}

}  // namespace

void Window::setHints(const WindowOptions& options) {
    // The software renderer draws into the window's own framebuffer; without
    // this hint SDL would load a GL driver just to show that framebuffer.
    if (!options.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A touch must not also click through its made-up mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Both renderers are made with vsync. Set here, SDL's software renderer
    // leaves the hint alone instead of setting and clearing it, so that no
    // hint changes while another thread reads hints.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    setHints(options);  // again: unchanged values change nothing

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string first = SDL_GetError();
        if (!options.allowOffscreen) {
            error = noDisplayMessage(first);
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "can't draw: no display (" + first + ") and no offscreen video driver (" + SDL_GetError() + ")";
            return nullptr;
        }
    }
    StartTrace::mark("video started");
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL quietly falls back to drivers that show nothing; a person asking
    // for a window must hear there is none.
    if (driver && headlessDriver(driver) && !options.allowOffscreen && !askedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = noDisplayMessage("only SDL's '" + std::string(driver) + "' video driver could start");
        return nullptr;
    }

    std::unique_ptr<Window> w(new Window());
    w->driver_ = driver ? driver : "?";

    int width = kCanvasWidth;
    int height = kCanvasHeight;
    SDL_Rect usable;
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Keep the canvas's shape on a screen smaller than the canvas.
        const double fit = std::min({1.0, usable.w * 0.9 / kCanvasWidth, usable.h * 0.9 / kCanvasHeight});
        width = static_cast<int>(std::lround(kCanvasWidth * fit));
        height = static_cast<int>(std::lround(kCanvasHeight * fit));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The GPU renderer draws with GL; a window made without GL would be
    // destroyed and made again when the renderer starts (a second window on
    // screen). Without GL the window is made plainly and drawn in software.
    if (options.gpu)
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags | SDL_WINDOW_OPENGL);
    if (!w->window_)
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
    if (!w->window_) {
        error = std::string("can't open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    StartTrace::mark("window made");
    if (!options.hidden) setIcon(w->window_);
    StartTrace::mark("window icon set");

    if (options.gpu) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                              SDL_RENDERER_TARGETTEXTURE);
        if (!w->renderer_) Log::warning(std::string("No GPU renderer (") + SDL_GetError() + "); drawing in software");
    }
    // Asked for vsync too, though SDL's software renderer presents without
    // waiting for the display; the frame loop paces its frames itself.
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) {
        error = std::string("can't draw in the window: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "?";
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_RenderSetLogicalSize(w->renderer_, kCanvasWidth, kCanvasHeight);
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    if (options.fullscreen) {
        // The window to come back to from full screen: the size asked for, centred.
        SDL_Rect display{0, 0, width, height};
        SDL_GetDisplayBounds(0, &display);
        w->windowed_ = {display.x + (display.w - width) / 2, display.y + (display.h - height) / 2, width, height};
        w->placeByHand();
    }
    return w;
}

bool Window::makeCanvas(int width, int height) {
    if (canvas_ && canvasSize_.x == width && canvasSize_.y == height) return true;
    if (canvas_) {
        // Another size: what the old texture held is gone with it.
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
        showsLastFrameAt_.reset();
    }
    if (canvasFailed_) return false;
    canvasFailed_ = true;  // said once
    if (!SDL_RenderTargetSupported(renderer_)) {
        Log::warning("The renderer can't draw into a texture; the window is drawn piece by piece");
        return false;
    }
    // In software the canvas is made in the window's own format: then the
    // scaled copy into the window is one stretch instead of a conversion of
    // every pixel on every frame.
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    if (rendererName_ == "software") {
        const Uint32 own = SDL_GetWindowPixelFormat(window_);
        if (own != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(own) && SDL_BYTESPERPIXEL(own) == 4)
            format = own;
    }
    canvas_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!canvas_) {
        Log::warning(std::string("No canvas texture (") + SDL_GetError() + "); the window is drawn piece by piece");
        return false;
    }
    canvasFailed_ = false;
    canvasSize_ = {width, height};
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    return true;
}

void Window::canvasLost() {
    showsLastFrameAt_.reset();
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    canvasFailed_ = false;
}

bool Window::finerThanCanvas() const {
    const auto [w, h] = outputSize();
    if (w <= 0 || h <= 0) return false;
    const SDL_Rect box = letterbox(w, h);
    return box.w > kCanvasWidth || box.h > kCanvasHeight;
}

void Window::beginFrame(bool intoCanvas) {
    // At exactly the canvas's size nothing is scaled, so nothing can seam:
    // the texture and its copy would be spent for nothing.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frameOutput_ = {w, h};
    drawingFine_ = false;
    if (!intoCanvas && w == kCanvasWidth && h == kCanvasHeight) {
        drawingIntoCanvas_ = false;
        return;
    }
    SDL_Point size{kCanvasWidth, kCanvasHeight};
    if (!intoCanvas && w > 0 && h > 0) {
        const SDL_Rect box = letterbox(w, h);
        if (box.w > kCanvasWidth || box.h > kCanvasHeight) size = {box.w, box.h};
    }
    drawingIntoCanvas_ = makeCanvas(size.x, size.y) && SDL_SetRenderTarget(renderer_, canvas_) == 0;
    if (canvas_ && !drawingIntoCanvas_) {
        Log::warning(std::string("Can't draw into the canvas texture (") + SDL_GetError() + ")");
        canvasLost();
        canvasFailed_ = true;
    }
    drawingFine_ = drawingIntoCanvas_ && (size.x != kCanvasWidth || size.y != kCanvasHeight);
}

void Window::showPicture(SDL_Surface* picture) {
    drawingIntoCanvas_ = false;
    showsLastFrameAt_.reset();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture);
    if (!texture) {
        Log::warning(std::string("Can't show the first frame: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // With the logical size set, "all of it" is the letterboxed canvas area,
    // as for the canvas itself.
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_DestroyTexture(texture);  // SDL draws the copy first
}

SDL_Point Window::outputSize() const {
    // While the canvas is the target, SDL gives the canvas's size.
    if (drawingIntoCanvas_) return frameOutput_;
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

SDL_Rect Window::pixelsOf(const SDL_Rect& canvas, int width, int height) {
    const auto down = [](int v, int to, int from) {
        const long long p = static_cast<long long>(v) * to;
        return static_cast<int>(p >= 0 ? p / from : -((-p + from - 1) / from));
    };
    const auto up = [&down](int v, int to, int from) { return -down(-v, to, from); };
    const int x0 = down(canvas.x, width, kCanvasWidth);
    const int y0 = down(canvas.y, height, kCanvasHeight);
    const int x1 = up(canvas.x + canvas.w, width, kCanvasWidth);
    const int y1 = up(canvas.y + canvas.h, height, kCanvasHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<SDL_Rect> Window::partialArea(const SDL_Rect& damage) const {
    const auto [w, h] = outputSize();
    if (w <= 0 || h <= 0) return std::nullopt;
    if (!showsLastFrameAt_ || showsLastFrameAt_->x != w || showsLastFrameAt_->y != h) return std::nullopt;
    int stepX = 1;
    int stepY = 1;
    // Scaled into the window or drawn at its scale, a part's edges must
    // fall on whole pixels of both, or its pictures are filtered a fraction
    // of a pixel off the whole frame's.
    if (w != kCanvasWidth || h != kCanvasHeight) {
        if (!canvas_) return std::nullopt;
        const SDL_Rect box = letterbox(w, h);
        stepX = kCanvasWidth / std::gcd(kCanvasWidth, box.w);
        stepY = kCanvasHeight / std::gcd(kCanvasHeight, box.h);
        if (stepX > kLongestStep || stepY > kLongestStep) return std::nullopt;
    }
    const int x0 = std::max(0, damage.x / stepX * stepX);
    const int y0 = std::max(0, damage.y / stepY * stepY);
    const int x1 = std::min(kCanvasWidth, (damage.x + damage.w + stepX - 1) / stepX * stepX);
    const int y1 = std::min(kCanvasHeight, (damage.y + damage.h + stepY - 1) / stepY * stepY);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Window::finishFrame(const SDL_Rect* area) {
    const auto [w, h] = outputSize();
    if (!drawingIntoCanvas_) {
        // Drawn straight into the window.
        showsLastFrameAt_ = SDL_Point{w, h};
        return;
    }
    drawingIntoCanvas_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (drawingFine_) {
        drawingFine_ = false;
        // Copied in output pixels, outside the logical size's rounding, and
        // the logical size put back for the pointer's events.
        const SDL_Rect box = letterbox(w, h);
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        if (area) {
            const SDL_Rect part = pixelsOf(*area, canvasSize_.x, canvasSize_.y);
            const SDL_Rect all{0, 0, canvasSize_.x, canvasSize_.y};
            SDL_Rect from;
            if (SDL_IntersectRect(&part, &all, &from)) {
                const SDL_Rect to{box.x + from.x, box.y + from.y, from.w, from.h};
                SDL_RenderCopy(renderer_, canvas_, &from, &to);
            }
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            const SDL_Rect to{box.x, box.y, canvasSize_.x, canvasSize_.y};
            SDL_RenderCopy(renderer_, canvas_, nullptr, &to);
            showsLastFrameAt_ = SDL_Point{w, h};
        }
        SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
        return;
    }
    if (area) {
        // Only the changed part, on the pixels the whole copy gave it; the
        // copy is placed in output pixels, outside the logical size's
        // rounding, and the logical size put back for the pointer's events.
        if (area->w <= 0 || area->h <= 0) return;
        const SDL_Rect box = letterbox(w, h);
        const SDL_Rect to{box.x + area->x * box.w / kCanvasWidth, box.y + area->y * box.h / kCanvasHeight,
                          area->w * box.w / kCanvasWidth, area->h * box.h / kCanvasHeight};
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderCopy(renderer_, canvas_, area, &to);
        SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // With the logical size set, "all of it" is the letterboxed canvas area.
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    showsLastFrameAt_ = SDL_Point{w, h};
}

SDL_Point Window::size() const {
    SDL_Point p{0, 0};
    if (const auto real = X11Placement::size(window_)) return *real;
    SDL_GetWindowSize(window_, &p.x, &p.y);
    return p;
}

void Window::placeByHand() {
    if (X11Placement::hasWindowManager(window_)) return;
    if (fullscreen()) {
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0)
            X11Placement::place(window_, display);
    } else if (windowed_.w > 0 && windowed_.h > 0) {
        // SDL waits for the manager to give the old size back; no one will.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

Window::~Window() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double Window::frameInterval() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

std::string Window::describe() const {
    return driver_ + ", " + rendererName_ + " renderer" + (vsync_ ? " with vsync" : "");
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    showsLastFrameAt_.reset();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Can't switch full screen: ") + SDL_GetError());
        return;
    }
    placeByHand();
}

SDL_Point Window::canvasToWindow(Vector2 canvas) const {
    int x = 0;
    int y = 0;
    SDL_RenderLogicalToWindow(renderer_, canvas.x, canvas.y, &x, &y);
    return {x, y};
}

}  // namespace vantor

namespace vantor {

void Window::pushMove(Vector2 canvas) const {
    const SDL_Point at = canvasToWindow(canvas);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

void Window::pushWheel(Vector2 canvas, float notches) const {
    pushMove(canvas);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.y = -static_cast<Sint32>(notches);
    e.wheel.preciseY = -notches;
    SDL_PushEvent(&e);
}

void Window::pushClick(Vector2 canvas) const {
    pushMove(canvas);
    const SDL_Point at = canvasToWindow(canvas);
    const Uint32 windowId = SDL_GetWindowID(window_);
    SDL_Event e;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_zero(e);
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
}

}  // namespace vantor
