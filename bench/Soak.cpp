// One hour of game time of headless play with scripted random input: the
// start and high-score screens, play with the pause and options menu, name
// entries and game overs, game after game. The clock moves a sixtieth of a
// second each pass. Prints the heap in use (small and separately mapped
// blocks alike) and the peak resident memory after the first minute and
// after the hour.
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// What the heap holds now, the blocks the allocator maps on their own (a
// font file, a surface) with the rest: flat when nothing leaks, even while
// the peak resident size creeps up with the allocator's fragmentation.
long HeapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvo;
    const std::string assets = argc > 1 ? argv[1] : KELVO_SOURCE_DIR "/assets";
    const double hours = argc > 2 ? std::atof(argv[2]) : 1.0;
    // The table is rewritten after every name entry: play in a copy.
    char folder[] = "/tmp/kelvo-soak-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::error_code ec;
    std::filesystem::copy(assets, folder, ec);
    if (ec) {
        std::fprintf(stderr, "kelvo_soak: cannot copy %s: %s\n", assets.c_str(), ec.message().c_str());
        return 1;
    }

    headless::HeadlessPlatform hp(folder);
    hp.audio.requireFiles = false;
    hp.clock.Set(30000.0f);
    frmKelvo game(hp.Get());
    game.sound.InitSound();
    game.SetUp();
    std::mt19937 rng(20261218);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto& kb = hp.keyboard;
    const int movers[] = {dik::LEFT, dik::RIGHT, dik::UP, dik::DOWN};
    const int64_t passes = static_cast<int64_t>(hours * 3600 * 60);
    int64_t games = 0, names = 0, maxLevel = 0;
    long rssMinute = 0, heapMinute = 0;
    bool wasStarted = false, wasNaming = false;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        for (int64_t p = 1; p <= passes; ++p) {
            hp.clock.Advance(1.0 / 60.0);
            kb.ReleaseAll();
            hp.mouse.SetButton(MouseButton::Left, false);
            hp.mouse.SetButton(MouseButton::Right, false);
            if (!game.blnGameStarted) {
                hp.mouse.Move(static_cast<int>(rng() % 21) - 10, static_cast<int>(rng() % 21) - 10);
                if (chance(0.02)) hp.mouse.SetButton(MouseButton::Left, true);
                if (chance(0.004)) hp.mouse.SetButton(MouseButton::Right, true);
            } else if (game.blnPaused) {
                if (chance(0.05)) kb.Press(chance(0.5) ? dik::UP : dik::DOWN);
                if (chance(0.05)) kb.Press(chance(0.5) ? dik::LEFT : dik::RIGHT);
                if (chance(0.01)) kb.Press(dik::KEY_1 + static_cast<int>(rng() % 5));
                // Every line but "Exit Game", which would end the soak.
                if (chance(0.03) && !(game.g.intMenuPage == 1 && game.g.intMenuItem == 2)) kb.Press(dik::RETURN);
            } else if (game.blnInputHighScore) {
                if (chance(0.1)) kb.Press(dik::Q + static_cast<int>(rng() % 35));
                if (chance(0.005)) kb.Press(dik::RETURN);
            } else if (game.blnGameOver) {
                if (chance(0.01)) kb.Press(dik::RETURN);
            } else {
                if (chance(0.9)) kb.Press(dik::SPACE);
                kb.Press(movers[(p / 40 + rng() % 2) % 4]);
                if (chance(0.0005)) kb.Press(dik::RETURN);
            }
            game.RunPass();
            hp.display.PumpEvents();
            // The test back end logs every sound and sleep; those logs are
            // not the game's memory.
            hp.audio.played.clear();
            hp.clock.sleeps.clear();
            if (game.blnGameStarted && !wasStarted) ++games;
            if (game.blnInputHighScore && !wasNaming) ++names;
            wasNaming = game.blnInputHighScore;
            wasStarted = game.blnGameStarted;
            if (game.g.lngCurrentLevel > maxLevel) maxLevel = game.g.lngCurrentLevel;
            if (p == 60 * 60) {
                rssMinute = PeakRssKb();
                heapMinute = HeapInUseKb();
            }
        }
    } catch (const EndProgram& e) {
        std::fprintf(stderr, "kelvo_soak: the game ended: %d %s\n", e.Status(), e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvo_soak: %s\n", e.what());
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "soak_game_hours=%.2f soak_games=%lld soak_name_entries=%lld soak_max_level=%lld soak_wall_seconds=%.1f\n",
        hours, static_cast<long long>(games), static_cast<long long>(names), static_cast<long long>(maxLevel), wall);
    std::printf("soak_heap_kb_1min=%ld soak_heap_kb_1h=%ld\n", heapMinute, HeapInUseKb());
    std::printf("soak_peak_rss_kb_1min=%ld soak_peak_rss_kb_1h=%ld\n", rssMinute, PeakRssKb());
    std::filesystem::remove_all(folder, ec);
    return 0;
}
