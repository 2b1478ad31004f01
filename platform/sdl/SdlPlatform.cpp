// The real back end. The window shows the 640 x 480 back buffer through a
// streaming texture, scaled with its aspect kept; the keyboard snapshot is
// SDL's key state in DirectInput codes, with the keys that game controllers
// hold added; the mouse is SDL's relative mode while the window has the
// focus; sounds go through SDL2_mixer. Alt+Enter switches between full
// screen and a window at any moment.
//
// Switching away must not end or break the game, so losing the focus only
// lets the mouse go (it is taken again when the window comes back), and a
// minimised window skips presenting instead of failing. In a window the
// pointer is held only on the screens that read the mouse (PointerHold).
//
// Frames are paced by FramePacer: the display's vsync shows them where it
// runs at 60 Hz or a multiple, a 60 Hz clock elsewhere; the game's sleep
// goes through the pacer so that a frame can be shown within it.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ControllerMap.h"
#include "platform/Failure.h"
#include "platform/FramePacer.h"
#include "platform/PointerHold.h"
#include "platform/Process.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPacing.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SilentAudio.h"
#include "platform/sdl/WrapText.h"
#include "platform/sdl/X11Watch.h"

namespace kelvo::sdl {

namespace {

// The video and event subsystems, held for the platform's lifetime.
class VideoSubsystem {
public:
    VideoSubsystem() {
        x11::Watch();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw GameFailure(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        // Where no display can be reached SDL falls back on a driver that
        // shows nothing, and the game would run unseen.
        if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !Requested(driver)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            const char* x = std::getenv("DISPLAY");
            throw GameFailure(std::string("there is no display to show the game on") +
                              (x && *x ? std::string(" (cannot reach the X display ") + x + ")"
                                       : std::string(" (DISPLAY is not set)")));
        }
    }
    ~VideoSubsystem() {
        // SDL's video, stopping, would take down windows on a lost server and
        // wait for it for ever; the end of the process gives everything back.
        if (x11::Lost()) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

private:
    static bool ShowsNothing(const char* driver) {
        return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    }
    // Asked for by name (SDL_VIDEODRIVER), as the tests do.
    static bool Requested(const char* driver) {
        const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        return hint && SDL_strcasestr(hint, driver) != nullptr;
    }
};

// Game controllers are a comfort, not a need: when their subsystem cannot
// start, the game plays on the keyboard alone.
class ControllerSubsystem {
public:
    ControllerSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~ControllerSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ControllerSubsystem(const ControllerSubsystem&) = delete;
    ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

// The controllers plugged in, opened as SDL announces them (those present at
// the start are announced too) and closed when they are pulled out; their
// buttons and sticks go into the map.
class SdlControllers {
public:
    explicit SdlControllers(const ControllerSubsystem& subsystem) : subsystem_(subsystem) {}

    void Added(int deviceIndex) {
        if (!subsystem_.Ok() || !SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (const auto& [openId, controller] : open_) {
            if (openId == id) return;
        }
        ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
        if (!controller) return;
        const SDL_JoystickID openedId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
        open_.emplace_back(openedId, std::move(controller));
        map.Added(openedId);
    }

    void Removed(SDL_JoystickID id) {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->first == id) {
                open_.erase(it);
                break;
            }
        }
        map.Removed(id);
    }

    static PadButton ButtonOf(Uint8 button) {
        switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return PadButton::Other;
        }
    }

    static PadAxis AxisOf(Uint8 axis) {
        switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        default: return PadAxis::Other;
        }
    }

    ControllerMap map;

private:
    const ControllerSubsystem& subsystem_;
    std::vector<std::pair<SDL_JoystickID, ControllerPtr>> open_;
};

class SdlDisplay;
class SdlMouse;

// SDL has one event queue for the whole process. Everything that takes
// events off it goes through here, so an event seen while polling for a
// mouse button (a close request, say) is not lost to the message pump.
class EventQueue {
public:
    void Connect(SdlDisplay* display, SdlMouse* mouse, SdlAudio* audio, SdlControllers* controllers) {
        display_ = display;
        mouse_ = mouse;
        audio_ = audio;
        controllers_ = controllers;
    }
    void Drain();
    bool QuitRequested() const { return quit_; }
    // The Return of an Alt+Enter switches the screen; the game must not see
    // it as its own Return (which would pause the game) while it is held.
    bool SwallowingReturn() const { return swallowReturn_; }
    void ReturnReleased() { swallowReturn_ = false; }
    // True once per button press seen since the last call.
    bool TakePress(int button) {
        const bool p = pressed_[button];
        pressed_[button] = false;
        return p;
    }
    int32_t TakeWheel() {
        const int32_t w = wheel_;
        wheel_ = 0;
        return w;
    }
    SdlAudio* Audio() const { return audio_; }

private:
    SdlDisplay* display_ = nullptr;
    SdlMouse* mouse_ = nullptr;
    SdlAudio* audio_ = nullptr;
    SdlControllers* controllers_ = nullptr;
    bool quit_ = false;
    bool swallowReturn_ = false;
    bool pressed_[2] = {false, false};
    int32_t wheel_ = 0;
};

class SdlDisplay : public Display, private PacedScreen {
public:
    SdlDisplay(EventQueue& events, SdlOptions options) : events_(events), options_(options), pacer_(*this, {}) {}
    ~SdlDisplay() override { Close(); }

    bool Open(int32_t w, int32_t h, int32_t bpp) override {
        Close();
        if (bpp != 16 || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.integerScale ? "nearest" : "linear");
        fullscreen_ = !options_.windowed;
        windowedW_ = w;
        windowedH_ = h;
        // Resizable in both modes, since Alt+Enter can make either a window.
        const Uint32 flags =
            SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // A full-screen window starts at the desktop's size, so it covers the
        // screen even where no window manager carries out the full-screen
        // request (a bare X server).
        int winW = w, winH = h;
        SDL_Rect desktop{};
        if (fullscreen_ && DesktopBounds(0, desktop)) {
            winW = desktop.w;
            winH = desktop.h;
        }
        window_.reset(SDL_CreateWindow("Kelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags));
        if (!window_) return false;
        x11::WatchWindow(window_.get());
        SDL_SetWindowMinimumSize(window_.get(), 160, 120);
        // The question box had the focus; without a window manager nobody
        // hands it on, and the keys would go nowhere.
        SDL_RaiseWindow(window_.get());
        SDL_SetWindowInputFocus(window_.get());
        if (!MakeRenderer(w, h)) {
            Close();
            return false;
        }
        try {
            back_ = std::make_unique<Surface>(w, h);
        } catch (const GameFailure&) {
            Close();
            return false;
        }
        picW_ = w;
        picH_ = h;
        // From now on the loop pumps every pass and ends on a termination signal.
        terminationPoll_.emplace();
        return true;
    }

    bool IsOpen() const override { return back_ != nullptr; }

    Surface& BackBuffer() override {
        if (!back_) throw GameFailure("the display is not open");
        return *back_;
    }

    void Flip() override {
        if (!back_ || !window_) throw GameFailure("flip without a display");
        ThrowIfLost();
        if (deviceReset_) {
            pacer_.Drop();
            texture_.reset();
            renderer_.reset();
            if (!MakeRenderer(picW_, picH_)) {
                throw GameFailure(std::string("the display was lost and cannot be made again: ") + SDL_GetError());
            }
            deviceReset_ = false;
        }
        pacer_.Flip();
    }

    void Close() override {
        pacer_.Drop();
        terminationPoll_.reset();
        if (x11::Lost()) {
            // Nothing is left to give back to a server that is gone.
            texture_.release();
            renderer_.release();
            window_.release();
        }
        if (window_) SDL_SetRelativeMouseMode(SDL_FALSE);
        texture_.reset();
        renderer_.reset();
        window_.reset();
        back_.reset();
    }

    bool PumpEvents() override {
        pacer_.Idle();
        events_.Drain();
        if (events_.Audio()) events_.Audio()->Reap();
        ThrowIfLost();
        return !events_.QuitRequested() && !process::TerminationRequested();
    }

    SDL_Window* Window() const { return window_.get(); }
    void DeviceReset() { deviceReset_ = true; }
    // The window went to another display, whose rate may differ.
    void DisplayChanged() {
        if (renderer_) pacer_.SetPlan(SetUpPacing(window_.get(), renderer_.get()));
    }
    // The game's own sleep; a frame waiting to be shown is shown within it.
    void Sleep(int32_t ms) { pacer_.Sleep(ms); }
    bool Fullscreen() const { return fullscreen_; }

    void ToggleFullscreen() {
        SDL_Window* win = window_.get();
        if (!win) return;
        const int index = std::max(0, SDL_GetWindowDisplayIndex(win));
        if (!fullscreen_) {
            // The window's size comes back when it is a window again.
            SDL_GetWindowSize(win, &windowedW_, &windowedH_);
            // Cover the screen first, as where no window manager carries out
            // the request nothing else would.
            SDL_Rect bounds{};
            if (DesktopBounds(index, bounds)) {
                SDL_SetWindowPosition(win, bounds.x, bounds.y);
                SDL_SetWindowSize(win, bounds.w, bounds.h);
            }
            if (SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullscreen_ = true;
        } else {
            if (SDL_SetWindowFullscreen(win, 0) != 0) return;
            fullscreen_ = false;
            SDL_SetWindowSize(win, windowedW_, windowedH_);
            SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index));
        }
        SDL_RaiseWindow(win);
    }

private:
    static void ThrowIfLost() {
        if (const char* why = x11::Lost()) throw GameFailure(std::string("the display was lost: ") + why);
    }

    static bool DesktopBounds(int index, SDL_Rect& bounds) {
        return SDL_GetDisplayBounds(index, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    }

    bool MakeRenderer(int32_t w, int32_t h) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) return false;
        pacer_.SetPlan(SetUpPacing(window_.get(), renderer_.get()));
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h));
        return texture_ != nullptr;
    }

    // The pacer's side of the screen: the machine's steady clock, the upload
    // of the back buffer and the present of what was uploaded.
    double Now() override { return SteadySeconds(); }
    void WaitUntil(double t) override { SleepUntil(t); }

    void Take() override {
        if (SDL_UpdateTexture(texture_.get(), nullptr, back_->Pixels(), back_->PitchBytes()) != 0) {
            throw GameFailure(std::string("cannot upload the frame: ") + SDL_GetError());
        }
    }

    bool Show() override {
        // Nothing reaches a server that is gone; the next pump or flip says so.
        if (!renderer_ || x11::Lost()) return false;
        const Uint32 flags = SDL_GetWindowFlags(window_.get());
        int outW = 0, outH = 0;
        if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
            SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
        }
        const Rect r = LetterboxRect(outW, outH, picW_, picH_, options_.integerScale);
        if (r.Empty()) return false;  // nothing to show while minimised
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        const SDL_Rect dst{r.left, r.top, r.Width(), r.Height()};
        if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst) != 0) {
            throw GameFailure(std::string("cannot draw the frame: ") + SDL_GetError());
        }
        SDL_RenderPresent(renderer_.get());
        return true;
    }

    EventQueue& events_;
    SdlOptions options_;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr texture_;
    std::unique_ptr<Surface> back_;
    std::optional<process::TerminationPoll> terminationPoll_;
    int32_t picW_ = 0, picH_ = 0;
    bool deviceReset_ = false;
    bool fullscreen_ = false;
    int windowedW_ = 640, windowedH_ = 480;
    FramePacer pacer_;
};

class SdlKeyboard : public Keyboard {
public:
    SdlKeyboard(EventQueue& events, SdlControllers& controllers) : events_(events), controllers_(controllers) {}

    bool Acquire() override {
        acquired_ = true;
        return true;
    }
    void ReadState(KeySnapshot& keys) override {
        if (!acquired_) throw GameFailure("keyboard read failed: the keyboard is not acquired");
        // Taking the events (not only pumping them) brings in the
        // controllers' buttons and an Alt+Enter of this very moment.
        events_.Drain();
        int n = 0;
        const Uint8* state = SDL_GetKeyboardState(&n);
        keys.fill(0);
        for (int sc = 0; sc < n; ++sc) {
            if (!state[sc]) continue;
            const int dik = DikFromScancode(sc);
            if (dik > 0) keys[static_cast<size_t>(dik)] = 0x80;
        }
        if (events_.SwallowingReturn()) {
            if (SDL_SCANCODE_RETURN < n && state[SDL_SCANCODE_RETURN]) {
                keys[DikFromScancode(SDL_SCANCODE_RETURN)] = 0;
            } else {
                events_.ReturnReleased();
            }
        }
        controllers_.map.Apply(keys);
    }
    void Unacquire() override { acquired_ = false; }

private:
    EventQueue& events_;
    SdlControllers& controllers_;
    bool acquired_ = false;
};

class SdlMouse : public Mouse {
public:
    SdlMouse(EventQueue& events, SdlDisplay& display) : events_(events), display_(display) {}

    bool Acquire() override {
        acquired_ = true;
        SDL_Window* w = display_.Window();
        hold_.Focus(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS));
        hold_.Windowed(!display_.Fullscreen());
        hold_.Acquire();
        Apply();
        return true;
    }

    MouseState ReadState() override {
        if (!acquired_) throw GameFailure("mouse read failed: the mouse is not acquired");
        events_.Drain();
        MouseState s;
        int x = 0, y = 0;
        const Uint32 buttons = Unswallowed(SDL_GetRelativeMouseState(&x, &y));
        const int32_t wheel = events_.TakeWheel();
        // Movement and buttons while the pointer is not held belong to the desktop.
        if (!hold_.Held()) return s;
        s.dx = x;
        s.dy = y;
        s.wheel = wheel;
        s.buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 0x80 : 0;
        s.buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? 0x80 : 0;
        s.buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? 0x80 : 0;
        return s;
    }

    bool AsyncButton(MouseButton b) override {
        events_.Drain();
        const int i = b == MouseButton::Left ? 0 : 1;
        const Uint32 mask = SDL_BUTTON(b == MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
        const bool down = (Unswallowed(SDL_GetMouseState(nullptr, nullptr)) & mask) != 0;
        const bool pressed = events_.TakePress(i);
        // The click that brings the window to the front only brings it there.
        if (acquired_ && !hold_.Held()) return false;
        return down || pressed;
    }

    void Unacquire() override {
        acquired_ = false;
        hold_.Unacquire();
        Apply();
    }

    void SetInUse(bool inUse) override {
        hold_.InUse(inUse);
        Apply();
    }

    void FocusChanged(bool gained) {
        hold_.Focus(gained);
        Apply();
    }

    // After Alt+Enter.
    void WindowModeChanged() {
        hold_.Windowed(!display_.Fullscreen());
        Apply();
    }

    // A button pressed over the window (SDL reports no others). True when it
    // took the pointer: then the game must not see that click.
    bool ClickInWindow(Uint8 button) {
        if (!hold_.Click()) return false;
        Apply();
        if (button >= 1 && button <= 32) swallowed_ |= SDL_BUTTON(button);
        return true;
    }

private:

    // Relative mode hides and confines the pointer; it follows the hold.
    void Apply() {
        const bool on = hold_.Held();
        if (on == applied_) return;
        applied_ = on;
        if (x11::Lost()) return;
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        SDL_GetRelativeMouseState(nullptr, nullptr);  // forget motion from before
        events_.TakePress(0);
        events_.TakePress(1);
    }

    // The buttons down, without the one that took the pointer until it is let go.
    Uint32 Unswallowed(Uint32 buttons) {
        swallowed_ &= buttons;
        return buttons & ~swallowed_;
    }

    EventQueue& events_;
    SdlDisplay& display_;
    PointerHold hold_;
    bool acquired_ = false;
    bool applied_ = false;
    Uint32 swallowed_ = 0;
};

void EventQueue::Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && display_) display_->DisplayChanged();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && mouse_) mouse_->FocusChanged(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (mouse_) mouse_->FocusChanged(false);
                // SDL lets the keyboard go on focus loss; the controllers too.
                if (controllers_) controllers_->map.ReleaseAll();
            }
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat && display_) {
                display_->ToggleFullscreen();
                if (mouse_) mouse_->WindowModeChanged();
                if (e.key.keysym.scancode == SDL_SCANCODE_RETURN) swallowReturn_ = true;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (controllers_) controllers_->Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controllers_) controllers_->Removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (controllers_) {
                controllers_->map.Button(e.cbutton.which, SdlControllers::ButtonOf(e.cbutton.button),
                                         e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (controllers_) controllers_->map.Axis(e.caxis.which, SdlControllers::AxisOf(e.caxis.axis), e.caxis.value);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The click that takes the pointer again in a window only takes it.
            if (mouse_ && mouse_->ClickInWindow(e.button.button)) break;
            if (e.button.button == SDL_BUTTON_LEFT) pressed_[0] = true;
            if (e.button.button == SDL_BUTTON_RIGHT) pressed_[1] = true;
            break;
        case SDL_MOUSEWHEEL:
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (display_) display_->DeviceReset();
            break;
        default:
            break;
        }
    }
}

class SdlClock : public Clock {
public:
    explicit SdlClock(SdlDisplay& display)
        : display_(display),
          start_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        const double fraction =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
        midnightOffset_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    }

    // Counts on from the start's time of day, so it keeps rising past midnight.
    float Timer() override {
        return static_cast<float>(midnightOffset_ +
                                  static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_);
    }
    int32_t TickCount() override { return static_cast<int32_t>(SDL_GetTicks()); }
    void Sleep(int32_t ms) override { display_.Sleep(ms); }

private:
    SdlDisplay& display_;
    Uint64 start_;
    double frequency_;
    double midnightOffset_ = 0;
};

// Over the game's window when there is one. `echoUnseen`: an OK message that
// cannot be shown goes to standard error instead.
class SdlMessageBox : public MessageBox {
public:
    SdlMessageBox(const SdlDisplay* display, bool echoUnseen) : display_(display), echoUnseen_(echoUnseen) {}

    Answer AskYesNoCancel(const std::string& title, const std::string& text) override {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
            {0, 1, "No"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
        };
        int id = -1;
        if (!Show(title, text, buttons, 3, &id)) {
            throw GameFailure("cannot show the question \"" + title + "\": " + SDL_GetError());
        }
        if (id == 0) return Answer::Yes;
        if (id == 1) return Answer::No;
        return Answer::Cancel;  // also a box closed without a button
    }

    void ShowOk(const std::string& title, const std::string& text) override {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
        };
        int id = -1;
        // Where no box can be shown the message still reaches the player.
        if (!Show(title, text, buttons, 1, &id) && echoUnseen_) {
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        }
    }

private:
    static constexpr size_t kBoxColumns = 60;

    bool Show(const std::string& title, const std::string& text, const SDL_MessageBoxButtonData* buttons, int count,
              int* id) {
        const std::string wrapped = WrapText(text, kBoxColumns);
        const SDL_MessageBoxData data{SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                      display_ ? display_->Window() : nullptr,
                                      title.c_str(),
                                      wrapped.c_str(),
                                      count,
                                      buttons,
                                      nullptr};
        return SDL_ShowMessageBox(&data, id) == 0;
    }

    const SdlDisplay* display_;
    bool echoUnseen_;
};

}  // namespace

struct SdlPlatform::Impl {
    Impl(SdlOptions options, GameFiles files)
        : mixer(options.sound ? std::make_unique<SdlAudio>() : nullptr),
          controllers(controllerSubsystem),
          display(events, options),
          keyboard(events, controllers),
          mouse(events, display),
          clock(display),
          messageBox(&display, true),
          platform{display,
                   keyboard,
                   mouse,
                   mixer ? static_cast<AudioDevice&>(*mixer) : silent,
                   clock,
                   random,
                   messageBox,
                   std::move(files.dataFolder),
                   std::move(files.highScoresFile)} {
        events.Connect(&display, &mouse, mixer.get(), &controllers);
    }

    // Declared in the order of making; given back in the reverse order, the
    // subsystems last.
    VideoSubsystem video;
    ControllerSubsystem controllerSubsystem;
    // Without sound the audio subsystem is never started.
    std::unique_ptr<SdlAudio> mixer;
    SilentAudio silent;
    SdlControllers controllers;
    EventQueue events;
    SdlDisplay display;
    SdlKeyboard keyboard;
    SdlMouse mouse;
    SdlClock clock;
    DefaultRandom random;
    SdlMessageBox messageBox;
    Platform platform;
};

SdlPlatform::SdlPlatform(SdlOptions options, GameFiles files)
    : impl_(std::make_unique<Impl>(options, std::move(files))) {}
SdlPlatform::~SdlPlatform() = default;
Platform& SdlPlatform::Get() { return impl_->platform; }

// SDL shows message boxes with or without its video subsystem running.
std::unique_ptr<MessageBox> MakeMessageBox() { return std::make_unique<SdlMessageBox>(nullptr, false); }

}  // namespace kelvo::sdl
