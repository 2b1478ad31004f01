// The pieces of the browser's back end that need no browser: its key
// table against the desktop's, the keys the page types and holds, the
// game controllers' layout, the pacing of 60 game frames a second from
// animation frames at any display rate, the reading of wave files, and the
// merge of a save into the table the tabs share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <vector>

#include "app/web/ScoreMerge.h"
#include "media/WaveFile.h"
#include "platform/sdl/KeyMap.h"
#include "platform/web/AnimationFramePacer.h"
#include "platform/web/DomKeys.h"
#include "platform/web/PageKeys.h"
#include "platform/web/WebGamepads.h"

namespace kelvo::web {
namespace {

constexpr double kTickMs = 1000.0 / 60.0;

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
        // Compared with the desktop's table instead of with written-out codes, so a change to one
        // table alone fails here.
        EXPECT_EQ(DikFromDomCode(k.code), sdl::DikFromScancode(k.hid)) << k.code;
        // Without this a key unknown to both tables would pass, as 0 equals 0.
        EXPECT_GT(DikFromDomCode(k.code), 0) << k.code;
    }
    EXPECT_EQ(DikFromDomCode("Unidentified"), 0);
    EXPECT_EQ(DikFromDomCode(""), 0);
}

// Builds the set of codes each table can give and compares the sets, so a code that either side
// lacks fails.
TEST(DomKeys, EveryGameCodeOfTheDesktopHasABrowserKey) {
    std::set<int> desktop, browser;
    for (int sc = 0; sc < 512; ++sc) {
        // Two scancodes may share a code, as 49 and 50 do with 43; the set keeps it once.
        // Scancodes that give 0 are left out.
        if (const int dik = sdl::DikFromScancode(sc)) desktop.insert(dik);
    }
    for (const DomKey& k : kDomKeys) {
        // insert reports false when the code is already there. Unlike the desktop's table, the
        // browser's may name a code just once.
        EXPECT_TRUE(browser.insert(k.dik).second) << "two browser keys for code " << k.dik << ": " << k.code;
    }
    EXPECT_EQ(browser, desktop);
}

// The animation frames of a display at `hz` for `seconds`, their time
// stamps off by up to `jitterMs` either way, and the game frames they run;
// each of those sleeps `sleepMs` (below 0: none). From `gapAt` ms the browser
// sends no animation frame for `gapMs` (a busy page, a hidden tab).
struct Animation {
    double hz;
    double seconds;
    int32_t sleepMs = 11;
    double jitterMs = 0;
    // A negative gapAt means no gap.
    double gapAt = -1, gapMs = 0;
};

// Plays the browser's part: it offers the pacer one time stamp after another and returns the times
// at which a game frame was due. The pacer is new for each call, so it has to measure the refresh
// period afresh.
std::vector<double> GameFrames(const Animation& a) {
    AnimationFramePacer pacer;
    // Seeded from the rate, so a failing run can be repeated with the same jitter.
    std::mt19937 random(static_cast<unsigned>(a.hz * 1000));
    std::uniform_real_distribution<double> jitter(-a.jitterMs, a.jitterMs);
    std::vector<double> frames;
    for (int64_t k = 0; static_cast<double>(k) / a.hz < a.seconds; ++k) {
        // Worked out from the frame number instead of by adding up periods, so rounding errors do
        // not pile up over 300 seconds.
        const double t = 1000.0 * static_cast<double>(k) / a.hz + jitter(random);
        // The pacer is not told of these frames. It sees one long step between two time stamps, as
        // it would after a hidden tab.
        if (a.gapAt >= 0 && t >= a.gapAt && t < a.gapAt + a.gapMs) continue;
        if (!pacer.Due(t)) continue;
        frames.push_back(t);
        // Reported after each game frame, as the game sleeps once per pass. The next answer of Due
        // depends on it.
        pacer.Slept(a.sleepMs);
    }
    return frames;
}

// N frames span N - 1 intervals: 61 frames over 1000 ms are 60 a second. Needs at least two frames
// with different times.
double PerSecond(const std::vector<double>& f) {
    return static_cast<double>(f.size() - 1) * 1000 / (f.back() - f.front());
}

// Five minutes at each rate, the Chromium's own 60.0025 Hz among them:
// sixty game frames a second. Where the rate is a whole part of a tick the
// game frames are locked to the animation frames: after the first second,
// every one a tick's refreshes after the last, so none is ever dropped or
// doubled; elsewhere each second holds sixty and no gap is longer than a
// tick and a refresh.
TEST(AnimationFramePacer, SixtyGameFramesASecondAtEveryDisplayRate) {
    for (const double hz : {59.94, 60.0, 60.0025, 60.01, 75.0, 100.0, 120.0, 144.0, 165.0, 240.0}) {
        for (const double jitter : {0.0, 0.5}) {
            const std::vector<double> f = GameFrames({hz, 300.0, 11, jitter});
            const double fps = PerSecond(f);
            EXPECT_GE(fps, 59.7) << hz << " Hz, jitter " << jitter;
            EXPECT_LE(fps, 60.3) << hz << " Hz, jitter " << jitter;
            // The refreshes in one tick when the rate locks, such as 1 at 60 Hz, 2 at 120 and 4 at
            // 240. At 75, 100, 144 and 165 Hz it is 0, which picks the looser checks below.
            const int32_t perTick = AnimationFramePacer::RefreshesPerTick(1000 / hz);
            for (size_t k = 1; k < f.size(); ++k) {
                // The first second is left out, as the pacer is still measuring the period then.
                if (f[k] < 1000) continue;
                // Rounded to whole refreshes because jitter moves both ends. With 0.5 ms either
                // way a gap is off by at most 1 ms, well under half of the 4.17 ms refresh at 240
                // Hz.
                const double refreshes = std::round((f[k] - f[k - 1]) * hz / 1000);
                if (perTick > 0) {
                    ASSERT_EQ(refreshes, perTick) << hz << " Hz, jitter " << jitter << ", at " << f[k];
                } else {
                    // At 75 Hz without jitter the limit is 16.7 + 13.3 = 30 ms, so a gap of two
                    // refreshes (26.7 ms) passes and one of three (40 ms) fails.
                    ASSERT_LE(f[k] - f[k - 1], kTickMs + 1000 / hz + 2 * jitter) << hz << " Hz at " << f[k];
                    ASSERT_GE(refreshes, 1) << hz << " Hz at " << f[k];
                }
            }
            // The step is 997 ms, not 1000, so the windows start at shifting points between the
            // ticks instead of at the same one each time.
            for (double from = 1000; from + 1000 <= 300000; from += 997) {
                const auto in =
                    std::count_if(f.begin(), f.end(), [&](double t) { return t >= from && t < from + 1000; });
                ASSERT_NEAR(static_cast<double>(in), 60.0, 1.0) << hz << " Hz, the second from " << from << " ms";
            }
        }
    }
}

TEST(AnimationFramePacer, ThePeriodIsMeasuredAndLockedOnlyNearAWholePartOfATick) {
    // perTick 0 means not locked. 59.94 Hz is 0.1 % off a tick and still counts as one refresh per
    // tick, while 59.5 Hz is 0.8 % off and does not. At 50 Hz a refresh is longer than a tick, so
    // no whole number fits.
    const struct {
        double hz;
        int32_t perTick;
    } cases[] = {{60, 1}, {59.94, 1}, {60.0025, 1}, {119.88, 2}, {240, 4}, {59.5, 0},
                 {75, 0}, {100, 0},   {144, 0},     {165, 0},    {50, 0}};
    for (const auto& c : cases) {
        RefreshPeriod period;
        EXPECT_EQ(period.Ms(), 0) << "known before any frame";
        // The 500 ms gap must leave no trace in the result. In a plain mean of the 40 values it
        // would add about 12 ms at 60 Hz.
        for (int k = 0; k < 40; ++k) period.Add(k == 20 ? 500 : 1000 / c.hz);  // one long gap
        EXPECT_NEAR(period.Ms(), 1000 / c.hz, 1e-9) << c.hz << " Hz";
        EXPECT_EQ(AnimationFramePacer::RefreshesPerTick(period.Ms()), c.perTick) << c.hz << " Hz";
    }
}

TEST(AnimationFramePacer, AfterAGapTheFramesKeepTheirCadenceInsteadOfCatchingUp) {
    for (const double hz : {60.0, 75.0, 144.0}) {
        for (const double gap : {50.0, 400.0, 5000.0}) {
            const std::vector<double> f = GameFrames({hz, 10.0, 11, 0, 3000, gap});
            size_t after = 0;
            for (size_t k = 1; k < f.size(); ++k) {
                // Finds the frame that ended the gap. The 20 ms allow for where the gap falls
                // between frames. If no step is long enough, after stays 0 and the assertion below
                // fails.
                if (f[k] - f[k - 1] > gap - 20) after = k;
            }
            ASSERT_GT(after, 0u) << hz << " Hz, gap " << gap;
            for (size_t k = after + 1; k < f.size(); ++k) {
                // At 144 Hz the limit is 16.7 - 6.9 = 9.7 ms, so two game frames on neighbouring
                // refreshes fail. At 60 and 75 Hz it is too loose to catch that, and the rate
                // checked next does so instead.
                ASSERT_GT(f[k] - f[k - 1], kTickMs - 1000 / hz)
                    << hz << " Hz, gap " << gap << ", back to back at " << f[k];
            }
            // Counted from the first frame after the gap, so the gap itself does not lower the
            // rate, and frames run to catch up would raise it.
            EXPECT_NEAR(PerSecond(std::vector<double>(f.begin() + static_cast<long>(after), f.end())), 60, 0.5)
                << hz << " Hz, gap " << gap;
        }
    }
}

// The game's sleep counts in the refreshes of the 60 Hz display, whatever
// the browser's rate: 11 ms fits in a tick, 17 and 20 ms take two, 40 three.
TEST(AnimationFramePacer, TheGamesSleepHoldsTheNextFrameBackAsOnTheSixtyHertzDisplay) {
    // The rate is 60 divided by the ticks a frame takes. 16 ms still fits in a tick of 16.7 ms. 50
    // ms is exactly three ticks, and the frame then goes on the fourth, giving 15 a second.
    const struct {
        int32_t sleepMs;
        double fps;
    } delays[] = {{-1, 60}, {0, 60}, {11, 60}, {16, 60}, {17, 30}, {20, 30}, {40, 20}, {50, 15}};
    for (const double hz : {60.0, 59.94, 75.0, 120.0, 144.0}) {
        for (const auto& d : delays) {
            // The tolerance grows with the rate: 0.32 at 60 a second and about 0.1 at 15, which is
            // far less than a whole tick more or less would change.
            EXPECT_NEAR(PerSecond(GameFrames({hz, 20.0, d.sleepMs})), d.fps, 0.005 * d.fps + 0.02)
                << hz << " Hz, sleep " << d.sleepMs;
        }
    }
}

// A file that cannot be opened gives an empty vector and no error.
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
        // These files have a header of 44 bytes, and one frame takes 4: two channels of 16 bits.
        EXPECT_EQ(w.samples[0].size(), (b.size() - 44) / 4) << name;
        // The first frame's left sample, read by hand.
        const auto first = static_cast<int16_t>(b[44] | (b[45] << 8));
        // Dividing by 32768 brings the 16-bit range to -1 up to just below 1.
        EXPECT_FLOAT_EQ(w.samples[0][0], first / 32768.0f) << name;
        float peak = 0;
        // Channel 1 is the right one. The check above read the left, so between them both channels
        // are shown to be filled.
        for (float s : w.samples[1]) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name;
    }
}

TEST(WaveFile, DamagedFilesSayWhatIsWrong) {
    const std::vector<uint8_t> good = Bytes(KELVO_SOURCE_DIR "/assets/shot.wav");
    // Returns a copy of the good file with one byte changed, so each case below has a single
    // defect. In the wave header byte 20 starts the format tag, 22 the channel count and 34 the
    // bits per sample.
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
        // Looks for a part of the message, so the wording around it may change.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
    // A data chunk longer than the file plays what there is.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 44 + 400);
    // The file was cut to the header and 400 bytes of samples while its header still gives the old
    // length. 400 / 4 bytes per frame leaves 100 frames.
    WaveSamples w;
    std::string why;
    ASSERT_TRUE(ParseWave(cut, &w, &why)) << why;
    EXPECT_EQ(w.samples[0].size(), 100u);
}

// Snapshots every frameMs of what the page types: each press as the key and
// how long it was down.
struct Press {
    int dik;
    double ms;
};
// Turns a series of snapshots into a list of presses. A press is recorded when the key changes, so
// one still down at the end is left out, and two presses of the same key count as two only if a
// snapshot between them shows it up.
std::vector<Press> Presses(PageKeys& page, double frameMs, double forMs) {
    std::vector<Press> out;
    int down = 0;
    double since = 0;
    for (double t = 0; t < forMs; t += frameMs) {
        // Cleared for each snapshot, so a key is down just when Apply set it this time.
        KeySnapshot keys{};
        page.Apply(keys, t);
        int now = 0;
        // Starts at 1 because 0 stands for no key here. With several keys down the highest code
        // would win, so this suits typed keys that come one at a time.
        for (int k = 1; k < 256; ++k) {
            if (keys[static_cast<size_t>(k)]) now = k;
        }
        if (now != down && down != 0) out.push_back({down, t - since});
        if (now != down) since = t;
        down = now;
    }
    return out;
}

TEST(PageKeys, EachTypedKeyIsOnePressTheNameEntryTakes) {
    // The name entry takes a key at once unless it is the last one it took,
    // which must be down more than 0.2 s (Backspace 0.1 s) and less than
    // twice that, or it is taken twice.
    for (const double frameMs : {1000.0 / 60, 1000.0 / 144}) {
        PageKeys page;
        // Holds two repeated pairs, A A and Backspace Backspace, because a repeat takes a longer
        // press than a new key.
        for (int dik : {dik::A, dik::A, dik::B, dik::BACK, dik::BACK, dik::SPACE}) page.Type(dik);
        const std::vector<Press> presses = Presses(page, frameMs, 3000);
        ASSERT_EQ(presses.size(), 6u) << frameMs;
        const int keys[] = {dik::A, dik::A, dik::B, dik::BACK, dik::BACK, dik::SPACE};
        for (size_t k = 0; k < presses.size(); ++k) {
            EXPECT_EQ(presses[k].dik, keys[k]) << k;
            const bool again = k > 0 && keys[k] == keys[k - 1];
            const double gate = keys[k] == dik::BACK ? 100 : 200;
            if (again) {
                // One frame of margin on both sides, as the game sees the key once per frame. At
                // 60 Hz a repeated letter must be down between 216.7 and 383.3 ms, and a repeated
                // Backspace between 116.7 and 183.3 ms.
                EXPECT_GT(presses[k].ms, gate + frameMs) << k;
                EXPECT_LT(presses[k].ms, 2 * gate - frameMs) << k;
            } else {
                // A key that differs from the one before is down for exactly one snapshot.
                EXPECT_NEAR(presses[k].ms, frameMs, 1e-9) << k;
            }
        }
        EXPECT_FALSE(page.Typing());
    }
}

TEST(PageKeys, HeldKeysStayDownUntilLetGoAndTooManyTypedAreDropped) {
    PageKeys page;
    page.Hold(dik::SPACE, true);
    page.Hold(dik::LEFT, true);
    // Code 0 is no key and 300 lies beyond the 256 entries of a snapshot. Both must be ignored, or
    // Apply would write outside the array.
    page.Hold(0, true);
    page.Hold(300, true);
    KeySnapshot keys{};
    page.Apply(keys, 0);
    EXPECT_EQ(keys[dik::SPACE], kKeyDown);
    EXPECT_EQ(keys[dik::LEFT], kKeyDown);
    page.Hold(dik::LEFT, false);
    // Cleared first, so the zero read for LEFT below comes from this Apply.
    keys = {};
    page.Apply(keys, 16);
    EXPECT_EQ(keys[dik::SPACE], kKeyDown);
    EXPECT_EQ(keys[dik::LEFT], 0);

    for (size_t k = 0; k < PageKeys::kQueued + 10; ++k) page.Type(k % 2 ? dik::A : dik::B);
    // Lets go of SPACE, held since the start, and also empties the queue of typed keys; otherwise
    // one of them would show in the next snapshot.
    page.ReleaseAll();
    keys = {};
    page.Apply(keys, 32);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), kKeyDown), 0);
    for (size_t k = 0; k < PageKeys::kQueued + 10; ++k) page.Type(k % 2 ? dik::A : dik::B);
    // Ten more keys were typed than the queue takes, and exactly kQueued come out. A and B
    // alternate, so no key is a slow repeat and 100 seconds are enough to play them.
    EXPECT_EQ(Presses(page, 10, 100000).size(), PageKeys::kQueued);
}

TEST(WebGamepads, TheStandardLayoutIsTheDesktopsMapping) {
    const struct {
        int button;
        PadButton is;
    } buttons[] = {{0, PadButton::South},     {1, PadButton::East},      {2, PadButton::West},
                   {3, PadButton::North},     {9, PadButton::Start},     {12, PadButton::DpadUp},
                   {13, PadButton::DpadDown}, {14, PadButton::DpadLeft}, {15, PadButton::DpadRight},
                   {4, PadButton::Other},     {8, PadButton::Other},     {16, PadButton::Other}};
    // Buttons the game has no use for, such as 4, 8 and 16, must come out as Other instead of as a
    // neighbouring button.
    for (const auto& b : buttons) EXPECT_EQ(StandardButton(b.button), b.is) << b.button;
    EXPECT_EQ(StandardAxis(0), PadAxis::LeftX);
    EXPECT_EQ(StandardAxis(1), PadAxis::LeftY);
    EXPECT_EQ(StandardAxis(2), PadAxis::Other);
    // The map's dead zone applies to the API's axes as to SDL's.
    ControllerMap map;
    // -1.5 is beyond the range of an axis and is cut to -32767. Multiplied out as it is, it would
    // not fit in 16 bits.
    map.Axis(0, PadAxis::LeftX, AxisValue(-1.5));
    map.Axis(0, PadAxis::LeftY, AxisValue(0.2));
    KeySnapshot keys{};
    map.Apply(keys);
    EXPECT_EQ(AxisValue(-1.5), -32767);
    EXPECT_EQ(keys[dik::LEFT], kKeyDown);
    // 0.2 of the way is inside the dead zone, so DOWN stays up; 0.5 further down is outside it and
    // presses the key.
    EXPECT_EQ(keys[dik::DOWN], 0);
    map.Axis(0, PadAxis::LeftY, AxisValue(0.5));
    keys = {};
    map.Apply(keys);
    EXPECT_EQ(keys[dik::DOWN], kKeyDown);
}

// Writes rows the way the score file holds them, the score first and the name in quotes, as in
// 50000,"ACE" with a CR LF at the end.
std::string Table(std::initializer_list<std::pair<int32_t, const char*>> rows) {
    std::string out;
    for (const auto& [score, name] : rows) out += std::to_string(score) + ",\"" + name + "\"\r\n";
    return out;
}

TEST(ScoreMerge, ASaveAddsItsRowsToTheTableAsStoredNow) {
    const std::string shipped = Table({{50000, "ACE"},
                                       {40000, "MAVERICK"},
                                       {30000, "NOVA"},
                                       {25000, "LONE WOLF"},
                                       {20000, "COMET"},
                                       {15000, "BLAZE"},
                                       {10000, "ORBIT"},
                                       {5000, "PILOT"},
                                       {2500, "CADET"},
                                       {1000, "ROOKIE"}});
    // The shipped table after ALPHA entered at the top: the rows move down and ROOKIE, the tenth,
    // drops out.
    const std::string alpha = Table({{84525, "ALPHA"},
                                     {50000, "ACE"},
                                     {40000, "MAVERICK"},
                                     {30000, "NOVA"},
                                     {25000, "LONE WOLF"},
                                     {20000, "COMET"},
                                     {15000, "BLAZE"},
                                     {10000, "ORBIT"},
                                     {5000, "PILOT"},
                                     {2500, "CADET"}});
    // The same shipped table as saved by another tab, with BRAVO in place of ALPHA. Neither tab
    // knows of the other's row.
    const std::string bravo = Table({{93630, "BRAVO"},
                                     {50000, "ACE"},
                                     {40000, "MAVERICK"},
                                     {30000, "NOVA"},
                                     {25000, "LONE WOLF"},
                                     {20000, "COMET"},
                                     {15000, "BLAZE"},
                                     {10000, "ORBIT"},
                                     {5000, "PILOT"},
                                     {2500, "CADET"}});
    // Both new rows are in, so two old ones are gone: ROOKIE and CADET.
    const std::string both = Table({{93630, "BRAVO"},
                                    {84525, "ALPHA"},
                                    {50000, "ACE"},
                                    {40000, "MAVERICK"},
                                    {30000, "NOVA"},
                                    {25000, "LONE WOLF"},
                                    {20000, "COMET"},
                                    {15000, "BLAZE"},
                                    {10000, "ORBIT"},
                                    {5000, "PILOT"}});
    // Ten scores above BRAVO's 93630, so that row finds no place.
    const std::string high = Table({{99999, "A"},
                                    {99999, "B"},
                                    {99999, "C"},
                                    {99999, "D"},
                                    {99999, "E"},
                                    {99999, "F"},
                                    {99999, "G"},
                                    {99999, "H"},
                                    {99999, "I"},
                                    {99999, "J"}});
    const std::string twoAces = Table({{50000, "ACE"},
                                       {50000, "ACE"},
                                       {40000, "MAVERICK"},
                                       {30000, "NOVA"},
                                       {25000, "LONE WOLF"},
                                       {20000, "COMET"},
                                       {15000, "BLAZE"},
                                       {10000, "ORBIT"},
                                       {5000, "PILOT"},
                                       {2500, "CADET"}});
    // stored is the table as it is now, before is what this tab had loaded and after is what it
    // saves. The rows that after has and before lacks are what gets merged into stored.
    const struct {
        const char* what;
        std::string stored, before, after, merged;
    } cases[] = {
        {"another tab stored ALPHA since this one loaded", alpha, shipped, bravo, both},
        {"nothing stored since", shipped, shipped, bravo, bravo},
        {"the row no longer enters the stored table", high, shipped, bravo, high},
        {"a row equal to one there is still added", shipped, shipped, twoAces, twoAces},
        {"what follows the tenth row stays", alpha + "kept\r\n", shipped, bravo, both + "kept\r\n"},
        {"no save: the table was only read again", alpha, bravo, bravo, alpha},
    };
    // In the first case after differs from before by 93630 BRAVO. Put into the stored table it
    // stands above ALPHA, and CADET, now the eleventh row, drops out. In the two-ACE case the rows
    // must be counted, since an equal row is already there.
    for (const auto& c : cases)
        EXPECT_EQ(MergeSavedRows(c.stored, c.before, c.after, "/kelvo/hscores.dat"), c.merged) << c.what;
    try {
        // The other two tables are sound, so the failure can come only from the stored one.
        MergeSavedRows("not a table", shipped, bravo, "/kelvo/hscores.dat");
        ADD_FAILURE() << "a damaged stored table merged";
    } catch (const GameFailure& failure) {
        // The message must name the stored table, so that the player learns which of the tables is
        // damaged.
        EXPECT_NE(std::string(failure.what()).find(kStoredTableName), std::string::npos) << failure.what();
    }
}

}  // namespace
}  // namespace kelvo::web
