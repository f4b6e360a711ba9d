#pragma once

#include "engine/Vector2.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace vantor {

struct WindowOptions {
    std::string title = "Vantor";
    bool fullscreen = false;
    bool hidden = false;
    // The GPU renderer with vsync (falling back to SDL's software renderer).
    // Off by default: the software renderer draws this 2D table fast enough,
    // starts in a fraction of the time and leaves the GL driver's tens of
    // megabytes unloaded.
    bool gpu = false;
    // Screenshots may be drawn without a display, by SDL's offscreen driver.
    bool allowOffscreen = false;
    // The window's size in points; unset, the canvas's (less on a small screen).
    int width = 0;
    int height = 0;
};

// The game's window: a resizable, high-DPI aware SDL window whose renderer
// has the fixed 1280 x 720 canvas as its logical size, so the canvas is
// scaled to fit and letterboxed, and pointer events arrive in canvas units.
//
// A frame is drawn into one canvas-sized texture and that is scaled into the
// window in a single filtered copy: pieces drawn side by side (a sliced
// panel's nine parts) then meet exactly at every window size, where scaling
// each piece on its own leaves one-pixel gaps at fractional scales. A window
// of exactly the canvas's pixels is drawn into directly: nothing is scaled.
// Where the canvas's place in the window is larger than the canvas, the
// texture is made that large instead and the frame drawn at the window's
// scale (the SceneRenderer maps the canvas onto it, texts rasterised at that
// scale stay sharp) and copied in pixel for pixel.
//
// Full screen uses the desktop's size. Without a window manager nobody acts
// on SDL's request, so the window is moved and sized by hand to what SDL
// then takes it to be (the whole display, or the window it was before).
class Window {
public:
    static constexpr int kCanvasWidth = 1280;
    static constexpr int kCanvasHeight = 720;

    // Starts SDL's video and opens the window; null with a message for the
    // player in `error` when there is no display to open it on.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    // The hints open() sets, for setting them before other threads use SDL.
    static void setHints(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    bool vsync() const { return vsync_; }
    // Seconds between two frames at the display's rate.
    double frameInterval() const;
    // "x11, software renderer" and the like, for the log.
    std::string describe() const;

    // Drawing goes to the canvas from here (straight into a window of just
    // the canvas's size; in a larger one, into a texture of the canvas's
    // place in the window), unless asked for the canvas itself...
    void beginFrame(bool intoCanvas = false);
    // ... and is scaled (drawn at the window's scale: copied) into the
    // window here (not yet shown): all of it, or only `area` of it (from
    // partialArea) over the frame shown before.
    void finishFrame(const SDL_Rect* area = nullptr);
    // The canvas rectangle to draw and show for a frame that differs from
    // the one shown only inside `damage`: `damage` grown to whole steps of
    // the scaling, so that its copy lands on whole window pixels just where
    // the whole canvas's copy puts them. Nothing when the frame must be
    // drawn whole: the window does not show the last frame drawn (the
    // first, a new size, a picture shown instead), or the scale has no
    // short step (a window of an odd size).
    std::optional<SDL_Rect> partialArea(const SDL_Rect& damage) const;
    // Scales with a step longer than this are drawn whole.
    static constexpr int kLongestStep = 64;
    void present() { SDL_RenderPresent(renderer_); }
    // Instead of beginFrame/draw/finishFrame: a whole canvas-sized frame
    // drawn elsewhere, scaled into the window like the canvas.
    void showPicture(SDL_Surface* picture);
    // After the renderer lost its textures: the canvas is made again.
    void canvasLost();
    // Whether this frame is being drawn into the canvas texture.
    bool drawingIntoCanvas() const { return drawingIntoCanvas_; }
    // Whether frames are drawn at a finer scale than the canvas's (the
    // window's place for the canvas is larger than it): a canvas-sized
    // picture shown there is coarser than a frame drawn.
    bool finerThanCanvas() const;

    // The pixels of a target of width x height (the canvas mapped onto all
    // of it) that a canvas rectangle touches, edges rounded outwards.
    static SDL_Rect pixelsOf(const SDL_Rect& canvas, int width, int height);

    // The window's size in points as the display shows it.
    SDL_Point size() const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Window coordinates (points) of a canvas position.
    SDL_Point canvasToWindow(Vector2 canvas) const;
    // Queues a made-up left click (move, press, release) at a canvas point as
    // SDL events, so it takes the same path through SDL's letterbox mapping
    // and the InputRouter as a person's click.
    void pushClick(Vector2 canvas) const;
    // The same, moving the mouse there without pressing.
    void pushMove(Vector2 canvas) const;
    // Moves the mouse there and turns the wheel by `notches` towards the
    // person (further down a list; negative: away, up).
    void pushWheel(Vector2 canvas, float notches) const;

private:
    Window() = default;
    bool makeCanvas(int width, int height);  // on first need, and at another size
    // Without a window manager: gives the window the geometry SDL expects.
    void placeByHand();
    // The window's size in pixels, also while the canvas is the target.
    SDL_Point outputSize() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;  // null: drawn straight into the window
    SDL_Point canvasSize_{0, 0};       // the texture's: the canvas's, or its place in the window
    bool drawingFine_ = false;          // this frame goes to a texture larger than the canvas
    bool canvasFailed_ = false;
    bool drawingIntoCanvas_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before full screen
    bool vsync_ = false;
    // The output size at which the window shows the last frame drawn; none
    // while it shows something else.
    std::optional<SDL_Point> showsLastFrameAt_;
    SDL_Point frameOutput_{0, 0};  // the output's size as the frame began
    std::string driver_;
    std::string rendererName_;
};

}  // namespace vantor
