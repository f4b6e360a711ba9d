/*
 * Sorts SDL events into pointer, wheel, key and text input for the engine. handle() passes input
 * on at once, while work for the window is only flagged in the caller's Outcome, whose fields are
 * set here and never cleared. The mouse and the finger each keep their own press state, so a drag
 * or release counts only after a matching press. syncTextInput() runs apart from the events and
 * tells SDL whether to collect typed text, following the focus.
 */
#include "frontend/InputRouter.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/ScrollRect.h"

namespace vantor {

InputRouter::InputRouter(Engine& engine) : engine_(engine) {
    // SDL starts with text input on; it is turned on again for input fields.
    SDL_StopTextInput();
}

void InputRouter::pointerDown(float x, float y) { EventSystem::pointerDown(engine_, {x, y}); }

void InputRouter::pointerMove(float x, float y, bool held) {
    if (held)
        EventSystem::drag(engine_, {x, y});
    else
        EventSystem::pointerMove(engine_, {x, y});
}

void InputRouter::pointerUp(float x, float y) { EventSystem::pointerUp(engine_, {x, y}); }

// Climbs from the object under the last pointer position through its parents and gives the whole
// movement to the first enabled ScrollRect. Outer ones get nothing, even when the inner one can't
// move further.
void InputRouter::wheel(float dx, float dy) {
    for (GameObject* o = EventSystem::raycast(engine_, engine_.input().pointer()); o; o = o->parent()) {
        for (ScrollRect* s : o->getComponents<ScrollRect>()) {
            if (!s->isActiveAndEnabled()) continue;
            // Turning the wheel away from you shows what lies further up,
            // as dragging the content down does.
            s->scroll({-dx * kWheelStep, dy * kWheelStep});
            return;
        }
    }
}

// Goes by scancode, so the key's place on the keyboard counts, not the letter the layout puts
// there.
std::optional<Key> InputRouter::keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_A: return Key::A;
        // Zero stands apart from the ranges below because SDL numbers these keys 1 to 9 and then
        // 0, on the top row and on the keypad alike.
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0: return Key::Digit0;
        default: break;
    }
    // Counts on Digit1 to Digit9 being consecutive in Key: SDL_SCANCODE_4 lies 3 past
    // SDL_SCANCODE_1 and gives Digit1 + 3.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_KP_1));
    return std::nullopt;
}

void InputRouter::handle(const SDL_Event& e, Outcome& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.redraw = true; break;
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Nothing is under a mouse that has left the window.
                    engine_.input().setPointer({-1e6f, -1e6f});
                    out.redraw = true;
                    break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            out.redraw = true;
            break;
        // A device reset loses the textures themselves, not just what was drawn, so a redraw alone
        // isn't enough.
        case SDL_RENDER_DEVICE_RESET:
            out.redraw = true;
            out.texturesLost = true;
            break;

        // A touch also arrives as a made-up mouse event; the finger is used.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = true;
            pointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), mouseHeld_);
            break;
        case SDL_MOUSEBUTTONUP:
            // A left release without a left press taken here is dropped, so the mouse sends no
            // pointerUp without its pointerDown.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            pointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports both axes with the opposite sign when the direction is flipped; this
            // turns them back. The precise values hold parts of a notch, so 0.5 scrolls by 30
            // canvas units.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            wheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            break;
        }

        // Finger positions are fractions of the canvas (SDL has already
        // taken the letterbox off).
        case SDL_FINGERDOWN:
            // Touches that SDL makes up from the mouse are skipped, and so is a second finger
            // while the first is down; otherwise two fingers would pull one pointer to and fro.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_) break;
            finger_ = e.tfinger.fingerId;
            // A finger at 0.25, 0.5 lands on canvas point 320, 360.
            pointerDown(e.tfinger.x * kCanvasWidth, e.tfinger.y * kCanvasHeight);
            break;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            pointerMove(e.tfinger.x * kCanvasWidth, e.tfinger.y * kCanvasHeight, true);
            break;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            // A new touch may now become the pointer. A finger already resting on the screen
            // doesn't take over, since only SDL_FINGERDOWN sets finger_.
            finger_.reset();
            pointerUp(e.tfinger.x * kCanvasWidth, e.tfinger.y * kCanvasHeight);
            break;

        case SDL_KEYDOWN: {
            const SDL_Scancode code = e.key.keysym.scancode;
            const bool repeat = e.key.repeat != 0;
            unsigned mods = kModNone;
            if (e.key.keysym.mod & KMOD_SHIFT) mods |= kModShift;
            if (e.key.keysym.mod & KMOD_CTRL) mods |= kModCtrl;
            // F11 reaches both the engine and the window. Repeats are dropped, or holding the key
            // would switch fullscreen back and forth.
            if (code == SDL_SCANCODE_F11) {
                if (!repeat) {
                    engine_.input().pressKey(Key::F11, mods);
                    out.toggleFullscreen = true;
                }
                break;
            }
            if (code == SDL_SCANCODE_V && (mods & kModCtrl)) {
                // Paste: the clipboard's text arrives as if typed.
                if (char* text = SDL_GetClipboardText()) {
                    // typeText() must be done with the string when it returns, as SDL's copy is
                    // freed right after. Holding Ctrl+V pastes again at each repeat.
                    engine_.input().typeText(text);
                    SDL_free(text);
                }
                break;
            }
            const std::optional<Key> key = keyOf(code);
            // Held keys repeat for editing and moving the focus; pressing
            // something (Return, Space, the back key) is once per press.
            const bool once = key == Key::Escape || key == Key::Enter || key == Key::Space;
            // Left held down is pressed again at each repeat, Return just once. A key that keyOf()
            // doesn't know, such as F5, does nothing.
            if (key && !(repeat && once)) engine_.input().pressKey(*key, mods);
            break;
        }
        case SDL_TEXTINPUT: engine_.input().typeText(e.text.text); break;
        default: break;
    }
}

void InputRouter::syncTextInput() {
    InputField* field = EventSystem::focused();
    const bool wanted = field && field->isFocused();
    // textInput_ holds what SDL was last told, so SDL is called only on a change. It starts as
    // false, which matches the SDL_StopTextInput() in the constructor.
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        const Rect r = field->gameObject().transform().worldRect();
        SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height)};
        // Set before text input starts, so that an input method or on-screen keyboard can place
        // itself by the field from the beginning.
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace vantor
