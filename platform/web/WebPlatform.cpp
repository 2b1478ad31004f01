#include "platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Failure.h"
#include "media/TextRenderer.h"
#include "media/WaveFile.h"
#include "platform/AudioDevice.h"
#include "platform/web/DomKeys.h"
#include "system/GameFiles.h"

namespace kelvo::web {

namespace {

constexpr const char* kCanvas = "#canvas";

// Page glue. The page's own script (page.js) draws the dialogs and the
// overlays; these reach into the module's memory, so they live here.
// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_present, (const uint8_t* rgba, int w, int h), {
    const page = Module.kelvoPresent || (Module.kelvoPresent = {});
    if (!page.ctx) {
        page.ctx = Module.canvas.getContext("2d", {alpha : false});
        page.image = page.ctx.createImageData(w, h);
    }
    page.image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    page.ctx.putImageData(page.image, 0, 0);
    if (!Module.kelvoFirstFrameAt) Module.kelvoFirstFrameAt = performance.now();
    Module.kelvoFrames = (Module.kelvoFrames || 0) + 1;
});

EM_JS(int, kelvo_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        const audio = Module.kelvoAudio = {context : new Context(), buffers : []};
        // Browsers start sound only after the player has done something.
        const resume = function() {
            if (audio.context.state !== "running") audio.context.resume();
        };
        for (const type of["pointerdown", "keydown", "touchstart"]) document.addEventListener(type, resume, true);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, kelvo_audio_load, (int id, int channels, int frames, int rate, const float* left, const float* right), {
    const audio = Module.kelvoAudio;
    const buffer = audio.context.createBuffer(channels, Math.max(frames, 1), rate);
    buffer.copyToChannel(HEAPF32.subarray(left >> 2, (left >> 2) + frames), 0);
    if (channels > 1) buffer.copyToChannel(HEAPF32.subarray(right >> 2, (right >> 2) + frames), 1);
    audio.buffers[id] = buffer;
});

EM_JS(void, kelvo_audio_play, (int id, int looping), {
    const audio = Module.kelvoAudio;
    // Sounds of the time before the player's first gesture are not kept
    // for later, which would play them all at once.
    if (!audio || audio.context.state !== "running") return;
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers[id];
    source.loop = !!looping;
    source.connect(audio.context.destination);
    source.start();
});

EM_JS(void, kelvo_audio_close, (), {
    if (Module.kelvoAudio) Module.kelvoAudio.context.close();
    Module.kelvoAudio = null;
});

EM_JS(double, kelvo_seconds_since_midnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});

EM_JS(void, kelvo_show_ok, (const char* title, const char* text), {
    KelvoPage.showOk(UTF8ToString(title), UTF8ToString(text));
});

EM_JS(void, kelvo_set_paused, (int on), { KelvoPage.setPaused(!!on); });
// clang-format on

// RGB565 to the canvas' RGBA bytes, each channel widened by repeating its
// bits, for all 65536 pixel values at once.
std::vector<uint32_t> MakeRgbaTable() {
    std::vector<uint32_t> t(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        const uint32_t r8 = (r << 3) | (r >> 2), g8 = (g << 2) | (g >> 4), b8 = (b << 3) | (b >> 2);
        t[p] = r8 | (g8 << 8) | (b8 << 16) | 0xFF000000u;
    }
    return t;
}

class WebDisplay : public Display {
public:
    // The back buffer draws its text with the platform's renderer.
    explicit WebDisplay(text::TextRenderer& text) : text_(text) {}

    bool Open(int32_t w, int32_t h, int32_t bpp) override {
        Close();
        if (bpp != 16 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
        try {
            back_ = std::make_unique<Surface>(w, h, &text_);
        } catch (const GameFailure&) {
            return false;
        }
        emscripten_set_canvas_element_size(kCanvas, w, h);
        rgba_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        if (table_.empty()) table_ = MakeRgbaTable();
        return true;
    }
    bool IsOpen() const override { return back_ != nullptr; }
    Surface& BackBuffer() override {
        if (!back_) throw GameFailure("the display is not open");
        return *back_;
    }
    void Flip() override {
        if (!back_) throw GameFailure("flip without a display");
        const uint16_t* in = back_->Pixels();
        for (size_t k = 0; k < rgba_.size(); ++k) rgba_[k] = table_[in[k]];
        kelvo_present(reinterpret_cast<const uint8_t*>(rgba_.data()), back_->Width(), back_->Height());
    }
    void Close() override { back_.reset(); }
    // The browser delivers its events between frames; nothing asks the
    // page to close but the browser itself, which ends everything.
    bool PumpEvents() override { return true; }

private:
    text::TextRenderer& text_;
    std::unique_ptr<Surface> back_;
    std::vector<uint32_t> rgba_;
    std::vector<uint32_t> table_;
};

class WebKeyboard : public Keyboard {
public:
    bool Acquire() override {
        acquired_ = true;
        return true;
    }
    void ReadState(KeySnapshot& keys) override {
        if (!acquired_) throw GameFailure("keyboard read failed: the keyboard is not acquired");
        keys = held_;
    }
    void Unacquire() override { acquired_ = false; }

    // True when the key is the game's, so the page does not also scroll or
    // type with it.
    bool Key(const char* code, bool down) {
        const int dik = DikFromDomCode(code);
        if (dik <= 0) return false;
        // Before the game takes the keyboard (and after it ends), the keys
        // belong to the page's own buttons.
        if (!acquired_) {
            held_[static_cast<size_t>(dik)] = 0;
            return false;
        }
        held_[static_cast<size_t>(dik)] = down ? kKeyDown : 0;
        return !PageKeeps(dik);
    }
    void ReleaseAll() { held_.fill(0); }
    bool Owns(const char* code) const {
        const int dik = DikFromDomCode(code);
        return acquired_ && dik > 0 && !PageKeeps(dik);
    }
    // Keys the game may see but whose browser meaning stays: function keys
    // (reload, full screen, the developer tools), Tab and the modifiers.
    static bool PageKeeps(int dik) {
        return (dik >= dik::F1 && dik <= dik::F10) || dik == dik::F11 || dik == dik::F12 || dik == dik::TAB ||
               dik == dik::LCONTROL || dik == dik::RCONTROL || dik == dik::LMENU || dik == dik::RMENU ||
               dik >= dik::LWIN;
    }

private:
    KeySnapshot held_{};
    bool acquired_ = false;
};

// The mouse is the game's while the pointer is locked to the canvas (or,
// where the browser refuses pointer lock, while the page has it), and, as a
// window on the desktop holds the pointer (PointerHold.h), only on the
// screens that read it: the page gives the lock back when play starts. The
// click that asks for the lock only takes the mouse. When the browser takes
// the lock away (its Escape, another tab) the game waits until the picture
// is clicked again.
class WebMouse : public Mouse {
public:
    bool Acquire() override {
        acquired_ = true;
        Forget();
        return true;
    }
    MouseState ReadState() override {
        if (!acquired_) throw GameFailure("mouse read failed: the mouse is not acquired");
        MouseState s;
        if (!Taken()) return s;
        s.dx = dx_;
        s.dy = dy_;
        dx_ = dy_ = 0;
        s.buttons[0] = down_[0] ? kKeyDown : 0;
        s.buttons[1] = down_[1] ? kKeyDown : 0;
        s.buttons[2] = down_[2] ? kKeyDown : 0;
        return s;
    }
    bool AsyncButton(MouseButton b) override {
        const int i = b == MouseButton::Left ? 0 : 1;
        const bool answer = down_[i] || pressed_[i];
        pressed_[i] = false;
        return Taken() && answer;
    }
    void Unacquire() override {
        acquired_ = false;
        Release();
        Forget();
    }
    void SetInUse(bool inUse) override {
        if (!inUse) Release();
        inUse_ = inUse;
    }

    void Pressed(int button) {
        if (paused_ && !inUse_) {
            Resume();
            return;
        }
        if (!Taken()) {
            // Asked for in the click's own handler, as browsers require.
            if (acquired_ && inUse_) emscripten_request_pointerlock(kCanvas, EM_TRUE);
            return;
        }
        const int i = button == 0 ? 0 : button == 2 ? 1 : 2;
        down_[i] = true;
        if (i < 2) pressed_[i] = true;
    }
    void Released(int button) {
        const int i = button == 0 ? 0 : button == 2 ? 1 : 2;
        down_[i] = false;
    }
    void Moved(int32_t dx, int32_t dy) {
        if (!Taken()) return;
        dx_ += dx;
        dy_ += dy;
    }
    void LockChanged(bool active) {
        if (active) {
            locked_ = true;
            Resume();
        } else if (locked_) {
            locked_ = false;
            // Given back by us is no loss; taken by the browser is.
            if (!releasing_) paused_ = true;
            releasing_ = false;
            kelvo_set_paused(paused_);
        }
        Forget();
    }
    void LockRefused() {
        lockRefused_ = true;
        Resume();
    }
    void LetGo() { down_[0] = down_[1] = down_[2] = false; }
    bool Paused() const { return paused_; }

private:
    bool Taken() const { return acquired_ && inUse_ && (locked_ || lockRefused_); }
    // Once asked, the lock's end is on its way: asking again every pass
    // until the browser reports it would only repeat the request.
    void Release() {
        if (!locked_ || releasing_) return;
        releasing_ = true;
        emscripten_exit_pointerlock();
    }
    void Resume() {
        paused_ = false;
        kelvo_set_paused(false);
    }
    void Forget() {
        dx_ = dy_ = 0;
        pressed_[0] = pressed_[1] = false;
        LetGo();
    }

    bool acquired_ = false, inUse_ = true, locked_ = false, lockRefused_ = false, paused_ = false, releasing_ = false;
    int32_t dx_ = 0, dy_ = 0;
    bool down_[3] = {false, false, false};
    bool pressed_[2] = {false, false};
};

class WebAudio : public AudioDevice {
public:
    bool Open() override {
        open_ = kelvo_audio_open() != 0;
        return open_;
    }
    void Load(const std::string& path) override {
        if (!open_) throw GameFailure("no sound device for " + path);
        if (!ids_.count(path)) ids_.emplace(path, Decode(path));
    }
    void Play(const std::string& path, bool looping) override {
        Load(path);
        kelvo_audio_play(ids_.at(path), looping ? 1 : 0);
    }
    void Close() override {
        if (open_) kelvo_audio_close();
        open_ = false;
        ids_.clear();
    }

private:
    // The samples go to an AudioBuffer once, when sound starts.
    int Decode(const std::string& path) {
        std::string file;
        ReadWaveFile(path, file);
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        WaveSamples wave;
        std::string why;
        if (!ParseWave(bytes, &wave, &why)) throw GameFailure("damaged wave file " + path + ": " + why);
        const int id = static_cast<int>(ids_.size());
        const int frames = static_cast<int>(wave.samples[0].size());
        kelvo_audio_load(id, wave.channels, frames, wave.rate, wave.samples[0].data(),
                         wave.channels > 1 ? wave.samples[1].data() : wave.samples[0].data());
        return id;
    }

    bool open_ = false;
    std::unordered_map<std::string, int> ids_;
};

class WebClock : public Clock {
public:
    explicit WebClock(FramePacer& pacer)
        : pacer_(pacer), start_(emscripten_get_now()), midnightOffset_(kelvo_seconds_since_midnight()) {}

    // Counts on from the start's time of day, so it keeps rising past midnight.
    float Timer() override { return static_cast<float>(midnightOffset_ + (emscripten_get_now() - start_) / 1000.0); }
    int32_t TickCount() override { return static_cast<int32_t>(emscripten_get_now() - start_); }
    // The page cannot stop for a sleep; the pacer counts it in refreshes.
    void Sleep(int32_t ms) override { pacer_.Slept(ms); }

private:
    FramePacer& pacer_;
    double start_;
    double midnightOffset_;
};

class WebMessageBox : public MessageBox {
public:
    // The page asks the question before the game starts (it cannot wait for
    // an answer in the middle of a frame).
    Answer AskYesNoCancel(const std::string& title, const std::string&) override {
        throw GameFailure("the question \"" + title + "\" is asked by the page before the game starts");
    }
    void ShowOk(const std::string& title, const std::string& text) override {
        kelvo_show_ok(title.c_str(), text.c_str());
    }
};

}  // namespace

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
        emscripten_set_mouseup_callback(document, this, EM_TRUE, &Impl::OnMouse);
        emscripten_set_mousemove_callback(document, this, EM_TRUE, &Impl::OnMouse);
        emscripten_set_pointerlockchange_callback(document, this, EM_TRUE, &Impl::OnLock);
        emscripten_set_pointerlockerror_callback(document, this, EM_TRUE, &Impl::OnLockError);
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto& impl = *static_cast<Impl*>(self);
        if (e->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return impl.keyboard.Owns(e->code);
        return impl.keyboard.Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    }
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
        auto& impl = *static_cast<Impl*>(self);
        // Keys and buttons let go of while away are never reported.
        impl.keyboard.ReleaseAll();
        impl.mouse.LetGo();
        return EM_FALSE;
    }
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& impl = *static_cast<Impl*>(self);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) impl.mouse.Pressed(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) impl.mouse.Released(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) impl.mouse.Moved(e->movementX, e->movementY);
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

    FramePacer pacer;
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
WebPlatform::~WebPlatform() = default;
Platform& WebPlatform::Get() { return impl_->platform; }
FramePacer& WebPlatform::Pacer() { return impl_->pacer; }
bool WebPlatform::Paused() const { return impl_->mouse.Paused(); }

}  // namespace kelvo::web
