// The playback's readings call by call, on demos made in memory: each call
// that goes wrong is told at that call, with what went wrong (a reading the
// game passed by, a failure the recording met, a demo run out or ended, a
// call the recording did not make), and calls in step pass however the
// channels interleave.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Failure.h"
#include "platform/demo/DemoFormat.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/headless/HeadlessPlatform.h"

namespace kelvo::test {
namespace {

using demo::Channel;
using demo::Record;
using demo::RecordType;

Record Reading(Channel c, int64_t k) { return {static_cast<uint8_t>(c), c, k, 0, 0}; }
Record Failure(Channel c, int64_t k) { return {static_cast<uint8_t>(RecordType::Failure), c, k, 0, 0}; }
Record End() { return {static_cast<uint8_t>(RecordType::End), Channel::Timer, 0, 0, 0}; }

void Call(Platform& p, Channel c) {
    switch (c) {
        case Channel::Timer: p.clock.Timer(); break;
        case Channel::Ticks: p.clock.TickCount(); break;
        case Channel::Seed: p.random.Seed(0); break;
        case Channel::Play: p.audio.Play("a.wav", false); break;
        default: FAIL() << "no call for channel " << static_cast<int>(c);
    }
}

// A call's number and what it threw.
using Met = std::vector<std::pair<size_t, std::string>>;

// Makes the calls until one throws DemoError; a failure the recording met
// is the game's to catch, and the calls go on.
Met Play(const std::vector<Record>& records, const std::vector<Channel>& calls) {
    demo::Demo d;
    d.path = "t.demo";
    d.records = records;
    d.texts = {"the sound failed"};
    headless::HeadlessPlatform hp;
    demo::PlaybackOptions options;
    options.honourSleep = false;
    options.sound = false;
    demo::Playback playback(hp.Get(), d, options);
    Met met;
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            Call(playback.Get(), calls[i]);
        } catch (const demo::DemoError& e) {
            met.emplace_back(i, e.what());
            break;
        } catch (const GameFailure& e) {
            met.emplace_back(i, e.what());
        }
    }
    return met;
}

TEST(PlaybackStep, EachCallOutOfStepIsToldAtThatCall) {
    constexpr Channel T = Channel::Timer, K = Channel::Ticks, S = Channel::Seed, P = Channel::Play;
    const std::string behind = "out of step at pass 1: the recording has a ";
    struct Case {
        const char* what;
        std::vector<Record> records;
        std::vector<Channel> calls;
        Met met;  // each message's telling part
    };
    const Case cases[] = {
        {"in step, other channels called between",
         {Reading(T, 0), Reading(S, 0), Reading(K, 0), Reading(T, 3)},
         {T, P, S, T, K, T, P, T, K, T},
         {}},
        {"a reading the game passed by reading another first",
         {Reading(T, 0), Reading(K, 0), Reading(T, 1)},
         {T, T, K, P},
         {{3, behind + "clock reading the game did not take"}}},
        {"a record its call does not take, then another channel",
         {Reading(T, 0), Reading(P, 0)},
         {T, P, T},
         {{2, behind + "sound reading the game did not take"}}},
        {"a record its call does not take, then the same channel",
         {Reading(T, 0), Reading(P, 0)},
         {T, P, P},
         {{2, behind + "sound reading the game did not take"}}},
        {"a failure at its call, the game going on in step",
         {Reading(T, 0), Failure(P, 1), Reading(T, 1)},
         {T, P, P, T, P, T},
         {{2, "the sound failed"}}},
        {"a failure at its call, the next reading already passed by",
         {Reading(T, 0), Failure(P, 0), Reading(T, 1)},
         {T, T, P, K},
         {{2, "the sound failed"}, {3, behind + "clock reading the game did not take"}}},
        {"a failure of a call that went by",
         {Reading(T, 0), Reading(K, 0), Failure(P, 0)},
         {T, P, K, T},
         {{3, behind + "sound reading the game did not take"}}},
        {"the first reading not in the demo",
         {Reading(K, 0)},
         {T},
         {{0, "asks for the clock where the recording has"}}},
        {"a call the demo has not",
         {Reading(T, 0), Reading(K, 0)},
         {T, S},
         {{1, "asks for the seed where the recording"}}},
        {"the demo run out", {Reading(T, 0)}, {T, T, S}, {{2, "the demo runs out after 0 passes"}}},
        {"a call after the end",
         {Reading(T, 0), End()},
         {T, T, S},
         {{2, "after the recorded end (it asks for the seed)"}}},
    };
    for (const Case& c : cases) {
        const Met met = Play(c.records, c.calls);
        ASSERT_EQ(met.size(), c.met.size()) << c.what << (met.empty() ? "" : ": " + met[0].second);
        for (size_t i = 0; i < met.size(); ++i) {
            EXPECT_EQ(met[i].first, c.met[i].first) << c.what << ": " << met[i].second;
            EXPECT_NE(met[i].second.find(c.met[i].second), std::string::npos) << c.what << ": " << met[i].second;
        }
    }
}

}  // namespace
}  // namespace kelvo::test
