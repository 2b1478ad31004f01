// The game's window: SDL's video, the window and its renderer, the 640 x 480
// back buffer shown through a streaming texture scaled with its aspect kept
// (sharp by default: nearest pixels up to a whole multiple, then smoothly to
// fit; or whole multiples only; or smoothly), Alt+Enter's switch between
// full screen and a window, and the frame pacing.
//
// Frames are paced by FramePacer: the display's vsync and swap interval hold
// them where it runs at 60 Hz or a multiple, a 60 Hz clock elsewhere; the
// game's sleep goes through the pacer, which counts it in refreshes. A
// minimised window skips presenting instead of failing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/ScreenSize.h"
#include "media/Surface.h"
#include "media/TextRenderer.h"
#include "platform/FramePacer.h"
#include "platform/sdl/SdlOptions.h"
#include "platform/sdl/SdlPtr.h"
#include "system/Process.h"

namespace kelvo::sdl {

// The video and event subsystems, held for the platform's lifetime.
class VideoSubsystem {
public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

class SdlWindow : private PacedScreen {
public:
    // The back buffer draws its text with the platform's renderer.
    SdlWindow(SdlOptions options, text::TextRenderer& text) : options_(options), text_(text), pacer_(*this, {}) {}
    ~SdlWindow() override { Close(); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // As the Display's: a 16-bit picture of w x h.
    bool Open(int32_t w, int32_t h, int32_t bpp);
    bool IsOpen() const { return back_ != nullptr; }
    Surface& BackBuffer();
    void Flip();
    void Close();

    // Between passes: on the clock, the wait for the next frame's tick.
    void Idle() { pacer_.Idle(); }
    // The game's own sleep, counted in refreshes by the pacer.
    void Sleep(int32_t ms) { pacer_.Sleep(ms); }

    SDL_Window* Window() const { return window_.get(); }
    bool Fullscreen() const { return fullscreen_; }
    bool HasFocus() const { return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS); }

    // Where the picture lies in the window, in the window's points as the
    // mouse counts them; false while nothing is shown.
    bool PictureInWindow(Rect& shown) const;

    // What the event queue hears of the window.
    void DeviceReset() { deviceReset_ = true; }
    // The window went to another display, whose rate may differ.
    void DisplayChanged();
    void ToggleFullscreen();

    // A display lost under the game is a failure at the next frame.
    static void ThrowIfLost();

private:
    static bool DesktopBounds(int index, SDL_Rect& bounds);
    bool MakeRenderer(int32_t w, int32_t h);
    // The texture to draw at `shown`, its scaling set as the settings ask.
    SDL_Texture* Scaled(const Rect& shown);
    void SetTextureScale(SDL_ScaleMode mode);

    // The pacer's side of the screen: the machine's steady clock, the upload
    // of the back buffer and the present of what was uploaded.
    double Now() override;
    void WaitUntil(double t) override;
    void Take() override;
    bool Show(int32_t refreshes) override;
    void SetPlan(PacingPlan plan);

    SdlOptions options_;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr texture_;
    int textureMode_ = -1;  // the scale mode set on texture_
    TexturePtr prescaled_;  // sharp scaling's picture at a whole multiple
    int32_t prescaledFactor_ = 0;
    std::unique_ptr<Surface> back_;
    text::TextRenderer& text_;
    std::optional<process::TerminationPoll> terminationPoll_;
    int32_t picW_ = 0, picH_ = 0;
    bool deviceReset_ = false;
    bool fullscreen_ = false;
    bool swapControl_ = false;
    int32_t swapInterval_ = 0;  // the one set last
    int windowedW_ = kScreenWidth, windowedH_ = kScreenHeight;
    FramePacer pacer_;
};

}  // namespace kelvo::sdl
