/*
 * Talks to the X server about a window that SDL made. Each call first turns the SDL window into
 * its X display and window id, then sends Xlib requests on that same connection. When there is no
 * such id, the answers are "a manager runs", no placement and no size, which leaves callers with
 * plain SDL behaviour. A build without VANTOR_HAS_X11 gives those answers at once.
 */
#include "frontend/X11Placement.h"

#include "engine/Log.h"

#include <SDL_syswm.h>

#ifdef VANTOR_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <string>

namespace vantor {

#ifdef VANTOR_HAS_X11

namespace {

struct XWindow {
    Display* display = nullptr;
    ::Window window = 0;
};

std::optional<XWindow> xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, so it must be
    // filled in before the query, which fails without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return XWindow{info.info.x11.display, info.info.x11.window};
}

}  // namespace

bool X11Placement::hasWindowManager(SDL_Window* window) {
    const auto x = xWindowOf(window);
    if (!x) return true;
    // A running manager (of the extended hints kind every current one is)
    // names its check window on the root.
    const Atom check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup above passes True for "only if it exists", so None means no client has ever named
    // this property on the server.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &left, &data);
    // Success alone is not enough: a property missing from the root also returns Success, with
    // type None and no items.
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
}

void X11Placement::place(SDL_Window* window, const SDL_Rect& where) {
    const auto x = xWindowOf(window);
    // X rejects a zero width or height with an error, and a negative one would become huge in the
    // unsigned casts below.
    if (!x || where.w <= 0 || where.h <= 0) return;
    XMoveResizeWindow(x->display, x->window, where.x, where.y, static_cast<unsigned>(where.w),
                      static_cast<unsigned>(where.h));
    XRaiseWindow(x->display, x->window);
    // Xlib buffers requests; this sends them and waits until the server has handled them.
    XSync(x->display, False);
    Log::info("No window manager: the window placed at " + std::to_string(where.x) + "," + std::to_string(where.y) +
              " " + std::to_string(where.w) + "x" + std::to_string(where.h));
}

std::optional<SDL_Point> X11Placement::size(SDL_Window* window) {
    const auto x = xWindowOf(window);
    if (!x) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x->display, x->window, &attributes)) return std::nullopt;
    return SDL_Point{attributes.width, attributes.height};
}

#else

bool X11Placement::hasWindowManager(SDL_Window*) { return true; }
void X11Placement::place(SDL_Window*, const SDL_Rect&) {}
std::optional<SDL_Point> X11Placement::size(SDL_Window*) { return std::nullopt; }

#endif

}  // namespace vantor
