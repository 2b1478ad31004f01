/*
 * Connects the browser's input events to the game's devices and hands the devices out together as
 * one Platform. The callbacks get the Impl as their user data and pass what happened to its
 * keyboard or mouse, which keep it as state until the game next reads them. A callback that
 * returns true stops the browser's own action for that event. The page's controls reach the same
 * keyboard and mouse through the accessors, so both sides work on one state.
 */
#include "platform/web/WebPlatform.h"

#include <emscripten/html5.h>

#include <string>

#include "platform/web/Canvas.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebDisplay.h"
#include "platform/web/WebKeyboard.h"
#include "platform/web/WebMessageBox.h"
#include "platform/web/WebMouse.h"
#include "system/GameFiles.h"

namespace kelvo::web {

struct WebPlatform::Impl {
    explicit Impl(std::string folder)
        : clock(pacer), platform{display,    keyboard, mouse,
                                 audio,      clock,    random,
                                 messageBox, folder,   BesideExecutable(folder).highScoresFile} {
        const char* const window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        const char* const document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
        emscripten_set_keydown_callback(window, this, EM_TRUE, &Impl::OnKey);
        emscripten_set_keyup_callback(window, this, EM_TRUE, &Impl::OnKey);
        emscripten_set_blur_callback(window, this, EM_TRUE, &Impl::OnBlur);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &Impl::OnMouse);
        // Heard on the document, since a button pressed on the picture may be let go outside it
        // and would otherwise stay down.
        emscripten_set_mouseup_callback(document, this, EM_TRUE, &Impl::OnMouse);
        emscripten_set_mousemove_callback(document, this, EM_TRUE, &Impl::OnMouse);
        emscripten_set_pointerlockchange_callback(document, this, EM_TRUE, &Impl::OnLock);
        emscripten_set_pointerlockerror_callback(document, this, EM_TRUE, &Impl::OnLockError);
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto& impl = *static_cast<Impl*>(self);
        // A repeat changes no held state but gets the same answer as the first press, so a held
        // arrow key does not start scrolling the page.
        if (e->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return impl.keyboard.Owns(e->code);
        return impl.keyboard.Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    }
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
        // Keys and buttons let go of while away are never reported.
        auto& impl = *static_cast<Impl*>(self);
        impl.keyboard.ReleaseAll();
        impl.mouse.LetGo();
        return EM_FALSE;
    }
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& impl = *static_cast<Impl*>(self);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) impl.mouse.Pressed(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) impl.mouse.Released(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) impl.mouse.Moved(e->movementX, e->movementY);
        // Only the press on the canvas is kept from the browser; releases and moves are left to
        // the page.
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }
    static EM_BOOL OnLock(int, const EmscriptenPointerlockChangeEvent* e, void* self) {
        static_cast<Impl*>(self)->mouse.LockChanged(e->isActive);
        return EM_FALSE;
    }
    static EM_BOOL OnLockError(int, const void*, void* self) {
        static_cast<Impl*>(self)->mouse.LockRefused();
        return EM_FALSE;
    }

    // Members are built in this order: the pacer before the clock that takes it, the text renderer
    // before the display, and platform last, after the devices it is given.
    AnimationFramePacer pacer;
    text::TextRenderer text;
    WebDisplay display{text};
    WebKeyboard keyboard;
    WebMouse mouse;
    WebAudio audio;
    WebClock clock;
    DefaultRandom random;
    WebMessageBox messageBox;
    Platform platform;
};

WebPlatform::WebPlatform(std::string programFolder) : impl_(std::make_unique<Impl>(std::move(programFolder))) {}
// Defined here because the unique_ptr can only delete Impl where its type is complete.
WebPlatform::~WebPlatform() = default;
Platform& WebPlatform::Get() { return impl_->platform; }
AnimationFramePacer& WebPlatform::Pacer() { return impl_->pacer; }
bool WebPlatform::Paused() const { return impl_->mouse.Paused(); }
WebKeyboard& WebPlatform::Keys() { return impl_->keyboard; }
WebMouse& WebPlatform::Pointer() { return impl_->mouse; }
void WebPlatform::LetGo() {
    impl_->keyboard.ReleaseAll();
    impl_->mouse.LetGo();
}

}  // namespace kelvo::web
