// The pieces of the browser's back end that need no browser: its key
// table against the desktop's, the pacing of 60 game frames a second from
// animation frames at any display rate, and the reading of wave files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include "platform/WaveFile.h"
#include "platform/sdl/KeyMap.h"
#include "platform/web/DomKeys.h"
#include "platform/web/FramePacer.h"

namespace kelvo::web {
namespace {

// KeyboardEvent.code names and the USB HID usage of the same key, as the
// UI Events code table gives them; the desktop's table maps the usage (an
// SDL scancode) to the game's code, and the browser's must agree.
TEST(DomKeys, EachKeyPressesWhatTheSameKeyPressesOnTheDesktop) {
    // clang-format off
    const struct {
        const char* code;
        int hid;
    } keys[] = {
        {"Escape", 41}, {"Enter", 40}, {"Space", 44}, {"ArrowUp", 82}, {"ArrowDown", 81}, {"ArrowLeft", 80},
        {"ArrowRight", 79}, {"Backspace", 42}, {"Digit1", 30}, {"Digit5", 34}, {"Digit0", 39}, {"KeyA", 4},
        {"KeyK", 14}, {"KeyZ", 29}, {"Minus", 45}, {"Equal", 46}, {"BracketLeft", 47}, {"Backslash", 49},
        {"Semicolon", 51}, {"Quote", 52}, {"Backquote", 53}, {"Comma", 54}, {"Period", 55}, {"Slash", 56},
        {"Tab", 43}, {"CapsLock", 57}, {"ShiftLeft", 225}, {"ShiftRight", 229}, {"ControlLeft", 224},
        {"ControlRight", 228}, {"AltLeft", 226}, {"AltRight", 230}, {"MetaLeft", 227}, {"F1", 58}, {"F12", 69},
        {"Numpad0", 98}, {"Numpad9", 97}, {"NumpadEnter", 88}, {"NumpadAdd", 87}, {"NumpadDecimal", 99},
        {"Home", 74}, {"End", 77}, {"PageUp", 75}, {"PageDown", 78}, {"Insert", 73}, {"Delete", 76},
        {"IntlBackslash", 100}, {"Pause", 72}, {"PrintScreen", 70}, {"ContextMenu", 101},
    };
    // clang-format on
    for (const auto& k : keys) {
        EXPECT_EQ(DikFromDomCode(k.code), sdl::DikFromScancode(k.hid)) << k.code;
        EXPECT_GT(DikFromDomCode(k.code), 0) << k.code;
    }
    EXPECT_EQ(DikFromDomCode("Unidentified"), 0);
    EXPECT_EQ(DikFromDomCode(""), 0);
}

TEST(DomKeys, EveryGameCodeOfTheDesktopHasABrowserKey) {
    std::set<int> desktop, browser;
    for (int sc = 0; sc < 512; ++sc) {
        if (const int dik = sdl::DikFromScancode(sc)) desktop.insert(dik);
    }
    for (const DomKey& k : kDomKeys) {
        EXPECT_TRUE(browser.insert(k.dik).second) << "two browser keys for code " << k.dik << ": " << k.code;
    }
    EXPECT_EQ(browser, desktop);
}

// The animation frames of a display at `hz` for `seconds`, with the game
// frames they run; each callback runs `lateMs` after its frame's time, its
// pass takes 1 ms and then the game sleeps `sleepMs`.
std::vector<double> GameFrames(double hz, double seconds, double sleepMs = 0, double gapAt = -1, double lateMs = 0) {
    FramePacer pacer;
    std::vector<double> frames;
    bool gapOver = false;
    for (int64_t k = 0; k / hz < seconds; ++k) {
        const double tick = 1000.0 * static_cast<double>(k) / hz;
        if (gapAt >= 0 && tick >= gapAt) {
            if (!gapOver && tick < gapAt + 100) continue;  // 100 ms without animation frames
            gapOver = true;
        }
        if (!pacer.Due(tick, tick + lateMs)) continue;
        frames.push_back(tick);
        if (sleepMs > 0) pacer.Slept(tick + lateMs + 1, sleepMs);
    }
    return frames;
}

TEST(FramePacer, SixtyGameFramesASecondAtEveryDisplayRate) {
    for (const double hz : {60.0, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        const std::vector<double> f = GameFrames(hz, 10.0);
        EXPECT_NEAR(static_cast<double>(f.size()), 600.0, 2.0) << hz << " Hz";
        // Steady: every second holds 60 of them (give or take the one at
        // its edge), and no gap is longer than a game frame and a refresh.
        for (size_t k = 1; k < f.size(); ++k) {
            EXPECT_LE(f[k] - f[k - 1], 1000.0 / 60.0 + 1000.0 / hz + 1e-9) << hz << " Hz at " << f[k];
        }
        for (double from = 0; from + 1000 <= 10000; from += 250) {
            const auto in = std::count_if(f.begin(), f.end(), [&](double t) { return t >= from && t < from + 1000; });
            EXPECT_NEAR(static_cast<double>(in), 60.0, 1.0) << hz << " Hz, the second from " << from << " ms";
        }
    }
}

TEST(FramePacer, ALateFrameStartsTheCadenceAgainInsteadOfCatchingUp) {
    const std::vector<double> f = GameFrames(60.0, 2.0, 0, 500.0);
    size_t gap = 0;
    for (size_t k = 1; k < f.size(); ++k) {
        if (f[k] - f[k - 1] > 90) gap = k;
    }
    ASSERT_GT(gap, 0u);
    for (size_t k = gap + 1; k < f.size(); ++k) EXPECT_GT(f[k] - f[k - 1], 15.0) << "back to back at " << f[k];
}

TEST(FramePacer, TheGamesSleepHoldsTheNextFrameBack) {
    // 11 ms of sleep fits in a 60 Hz frame; 20 ms takes two, as on the
    // desktop, whatever the display's rate.
    for (const double hz : {60.0, 120.0, 144.0}) {
        EXPECT_NEAR(static_cast<double>(GameFrames(hz, 10.0, 11).size()), 600.0, 2.0) << hz << " Hz";
        EXPECT_NEAR(static_cast<double>(GameFrames(hz, 10.0, 20).size()), 300.0, 2.0) << hz << " Hz";
        EXPECT_NEAR(static_cast<double>(GameFrames(hz, 10.0, 40).size()), 200.0, 2.0) << hz << " Hz";
        // A callback the browser runs late in its frame sleeps no longer.
        EXPECT_NEAR(static_cast<double>(GameFrames(hz, 10.0, 11, -1, 5).size()), 600.0, 2.0) << hz << " Hz";
    }
    // 17 ms and a pass no longer fit in a frame, on the desktop as here.
    EXPECT_NEAR(static_cast<double>(GameFrames(60.0, 10.0, 17).size()), 300.0, 2.0);
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WaveFile, TheShippedWavesReadAsTheirSamples) {
    for (const char* name : {"shot", "EShot", "SmallExplosion", "BigExplosion"}) {
        const std::vector<uint8_t> b = Bytes(std::string(KELVO_SOURCE_DIR "/assets/") + name + ".wav");
        WaveSamples w;
        std::string why;
        ASSERT_TRUE(ParseWave(b, &w, &why)) << name << ": " << why;
        EXPECT_EQ(w.channels, 2) << name;
        EXPECT_EQ(w.rate, 22050) << name;
        EXPECT_EQ(w.samples[0].size(), (b.size() - 44) / 4) << name;
        // The first frame's left sample, read by hand.
        const auto first = static_cast<int16_t>(b[44] | (b[45] << 8));
        EXPECT_FLOAT_EQ(w.samples[0][0], first / 32768.0f) << name;
        float peak = 0;
        for (float s : w.samples[1]) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name;
    }
}

TEST(WaveFile, DamagedFilesSayWhatIsWrong) {
    const std::vector<uint8_t> good = Bytes(KELVO_SOURCE_DIR "/assets/shot.wav");
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a wave file"},
        {"text", std::vector<uint8_t>(40, 'x'), "not a wave file"},
        {"compressed", with(20, 2), "not PCM"},
        {"24-bit", with(34, 24), "not PCM"},
        {"no channels", with(22, 0), "not PCM"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no wave data"},
        {"no samples after the header", std::vector<uint8_t>(good.begin(), good.begin() + 44), "no samples"},
    };
    for (const auto& c : cases) {
        WaveSamples w;
        std::string why;
        EXPECT_FALSE(ParseWave(c.bytes, &w, &why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
    // A data chunk longer than the file plays what there is.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 44 + 400);
    WaveSamples w;
    std::string why;
    ASSERT_TRUE(ParseWave(cut, &w, &why)) << why;
    EXPECT_EQ(w.samples[0].size(), 100u);
}

}  // namespace
}  // namespace kelvo::web
