#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/Failure.h"
#include "platform/Letterbox.h"
#include "platform/sdl/LibraryLines.h"
#include "platform/sdl/SdlPacing.h"
#include "platform/sdl/X11Watch.h"

namespace kelvo::sdl {

namespace {

bool ShowsNothing(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Asked for by name (SDL_VIDEODRIVER), as the tests do.
bool Requested(const char* driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint && SDL_strcasestr(hint, driver) != nullptr;
}

// Made once, for OpenGL from the start, as the renderer SDL picks first
// wants: a window made without it is made again under the renderer, and its
// first copy flashes on the screen and goes. Where OpenGL cannot be loaded,
// a plain window for the software renderer.
SDL_Window* CreateGameWindow(int w, int h, Uint32 flags) {
    if (SDL_Window* window = SDL_CreateWindow("Kelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                              flags | SDL_WINDOW_OPENGL)) {
        return window;
    }
    return SDL_CreateWindow("Kelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

}  // namespace

VideoSubsystem::VideoSubsystem() {
    x11::Watch();
    LibraryLines said;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = SDL_GetError();
        throw GameFailure("cannot start SDL video: " + why + said.Failed());
    }
    // Where no display can be reached SDL falls back on a driver that
    // shows nothing, and the game would run unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !Requested(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const char* x = std::getenv("DISPLAY");
        throw GameFailure(
            std::string("there is no display to show the game on (") +
            (x && *x ? std::string("cannot reach the X display ") + x : std::string("DISPLAY is not set")) +
            said.Failed() + ")");
    }
}

VideoSubsystem::~VideoSubsystem() {
    // SDL's video, stopping, would take down windows on a lost server and
    // wait for it for ever; the end of the process gives everything back.
    if (x11::Lost()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlWindow::Open(int32_t w, int32_t h, int32_t bpp) {
    Close();
    if (bpp != 16 || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    fullscreen_ = options_.settings.fullscreen;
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
    window_.reset(CreateGameWindow(winW, winH, flags));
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
        back_ = std::make_unique<Surface>(w, h, &text_);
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

Surface& SdlWindow::BackBuffer() {
    if (!back_) throw GameFailure("the display is not open");
    return *back_;
}

void SdlWindow::Flip() {
    if (!back_ || !window_) throw GameFailure("flip without a display");
    ThrowIfLost();
    if (deviceReset_) {
        pacer_.Drop();
        prescaled_.reset();
        texture_.reset();
        renderer_.reset();
        if (!MakeRenderer(picW_, picH_)) {
            throw GameFailure(std::string("the display was lost and cannot be made again: ") + SDL_GetError());
        }
        deviceReset_ = false;
    }
    pacer_.Flip();
}

void SdlWindow::Close() {
    pacer_.Drop();
    terminationPoll_.reset();
    if (x11::Lost()) {
        // Nothing is left to give back to a server that is gone.
        prescaled_.release();
        texture_.release();
        renderer_.release();
        window_.release();
    }
    if (window_) SDL_SetRelativeMouseMode(SDL_FALSE);
    prescaled_.reset();
    texture_.reset();
    renderer_.reset();
    window_.reset();
    back_.reset();
}

void SdlWindow::DisplayChanged() {
    if (renderer_) SetPlan(SetUpPacing(window_.get(), renderer_.get()));
}

void SdlWindow::SetPlan(PacingPlan plan) {
    pacer_.SetPlan(plan);
    // Only a plan with vsync has a swap interval to set (an OpenGL renderer).
    swapControl_ = plan.vsync;
    swapInterval_ = plan.vsync ? std::max(1, plan.refreshesPerTick) : 0;
}

void SdlWindow::ToggleFullscreen() {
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

void SdlWindow::ThrowIfLost() {
    if (const char* why = x11::Lost()) throw GameFailure(std::string("the display was lost: ") + why);
}

bool SdlWindow::DesktopBounds(int index, SDL_Rect& bounds) {
    return SDL_GetDisplayBounds(index, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
}

bool SdlWindow::MakeRenderer(int32_t w, int32_t h) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return false;
    SetPlan(SetUpPacing(window_.get(), renderer_.get()));
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h));
    textureMode_ = -1;
    return texture_ != nullptr;
}

void SdlWindow::SetTextureScale(SDL_ScaleMode mode) {
    if (textureMode_ == mode) return;
    SDL_SetTextureScaleMode(texture_.get(), mode);
    textureMode_ = mode;
}

SDL_Texture* SdlWindow::Scaled(const Rect& shown) {
    const Scaling scaling = options_.settings.scaling;
    const int32_t k = SharpFactor(shown, picW_, picH_);
    const bool whole = shown.Width() == picW_ * k && shown.Height() == picH_ * k;
    // Whole multiples are nearest pixels in every mode but smooth; sharp
    // scaling by less than the picture's own size, or where the renderer
    // cannot draw into a texture, is smooth scaling.
    if (scaling == Scaling::Integer || (scaling == Scaling::Sharp && whole)) {
        SetTextureScale(SDL_ScaleModeNearest);
        return texture_.get();
    }
    if (scaling == Scaling::Smooth || k == 1 || !SDL_RenderTargetSupported(renderer_.get())) {
        SetTextureScale(SDL_ScaleModeLinear);
        return texture_.get();
    }
    // Sharp: nearest pixels up to k times, into a texture that is then
    // scaled smoothly down to the size shown.
    if (!prescaled_ || prescaledFactor_ != k) {
        prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           picW_ * k, picH_ * k));
        if (!prescaled_) throw GameFailure(std::string("cannot make the sharp picture: ") + SDL_GetError());
        SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
        prescaledFactor_ = k;
    }
    SetTextureScale(SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer_.get(), prescaled_.get()) != 0 ||
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0 ||
        SDL_SetRenderTarget(renderer_.get(), nullptr) != 0) {
        throw GameFailure(std::string("cannot draw the sharp picture: ") + SDL_GetError());
    }
    return prescaled_.get();
}

bool SdlWindow::PictureInWindow(Rect& shown) const {
    if (!renderer_ || !window_ || picW_ <= 0) return false;
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    if (SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH) != 0 || outW <= 0 || outH <= 0) return false;
    const Rect r = LetterboxRect(outW, outH, picW_, picH_, options_.settings.scaling == Scaling::Integer);
    if (r.Empty()) return false;
    // The renderer counts pixels, the mouse the window's points.
    const auto points = [](int32_t v, int win, int out) { return static_cast<int32_t>(int64_t{v} * win / out); };
    shown = Rect{points(r.left, winW, outW), points(r.top, winH, outH), points(r.right, winW, outW),
                 points(r.bottom, winH, outH)};
    return !shown.Empty();
}

double SdlWindow::Now() { return SteadySeconds(); }
void SdlWindow::WaitUntil(double t) { SleepUntil(t); }

void SdlWindow::Take() {
    if (SDL_UpdateTexture(texture_.get(), nullptr, back_->Pixels(), back_->PitchBytes()) != 0) {
        throw GameFailure(std::string("cannot upload the frame: ") + SDL_GetError());
    }
}

bool SdlWindow::Show(int32_t refreshes) {
    // Nothing reaches a server that is gone; the next pump or flip says so.
    if (!renderer_ || x11::Lost()) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    int outW = 0, outH = 0;
    if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
        SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    }
    const Rect r = LetterboxRect(outW, outH, picW_, picH_, options_.settings.scaling == Scaling::Integer);
    if (r.Empty()) return false;  // nothing to show while minimised
    SDL_Texture* picture = Scaled(r);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect dst{r.left, r.top, r.Width(), r.Height()};
    if (SDL_RenderCopy(renderer_.get(), picture, nullptr, &dst) != 0) {
        throw GameFailure(std::string("cannot draw the frame: ") + SDL_GetError());
    }
    if (swapControl_ && refreshes != swapInterval_ && SetSwapInterval(refreshes)) swapInterval_ = refreshes;
    SDL_RenderPresent(renderer_.get());
    return true;
}

}  // namespace kelvo::sdl
