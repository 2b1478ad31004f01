// The desktop's mix of the game's sounds: 22050 Hz, 16-bit, stereo. Every
// sound started plays from its beginning over all the others, on a voice of
// its own (voices are added when all are busy, so a new sound never cuts an
// older one off, and a finished one frees its voice). The voices are summed
// with room to spare and the sum goes through a limiter before it becomes
// 16-bit samples, so that sounds that pile up (a busy moment has dozens) are
// turned down for that moment instead of clipping; a sound alone, whose
// peaks stay below the limiter's threshold, comes out as it is.
//
// Start, the volume and the counts are the game thread's; Mix runs on the
// audio thread. They share one lock, held for a buffer's mix at most.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kelvo {

// The limiter: the sum, delayed by kLookahead frames, times a
// gain that has come down smoothly over those frames before a peak that
// would pass the threshold arrives, and rises again slowly after it, so that
// no sample passes the threshold and no gain step is heard.
class Limiter {
public:
    static constexpr size_t kLookahead = 32;  // frames: 1.5 ms
    // The highest level that comes out, as a fraction of full scale.
    static constexpr float kThreshold = 0.9f;

    Limiter();
    // One stereo frame in (on the 16-bit scale, any size), the frame of
    // kLookahead frames before out.
    void Process(float left, float right, float& outLeft, float& outRight);

private:
    float release_;
    // Ring buffers, kLookahead long: the frames waiting to come out, the
    // gain each frame needs, and the smoothed gains being averaged.
    std::vector<float> left_, right_, need_, held_;
    size_t at_ = 0;
    float envelope_ = 1.0f;
    double sum_;  // of held_
};

class SoundMix {
public:
    static constexpr int32_t kRate = 22050;
    static constexpr size_t kFirstVoices = 64;
    static constexpr size_t kMaxVoices = 4096;

    SoundMix();

    // Starts `frames` frames of interleaved stereo samples, which must stay
    // where they are while they play. False when kMaxVoices play already.
    bool Start(const int16_t* samples, size_t frames, bool looping);
    void StopAll();
    // The volume, 0 to 100, and mute; a change fades in over one buffer.
    void SetVolume(int32_t percent, bool mute);

    // The audio thread's: the next `frames` frames of the mix.
    void Mix(int16_t* out, size_t frames);

    // Voices playing now, and voices there are room for.
    int32_t Playing() const;
    size_t Voices() const;
    // Frames mixed so far.
    uint64_t Mixed() const { return mixed_.load(); }
    // For a test that steps the sound with the game: while the lock is held
    // the audio thread waits before its next buffer. Start may be called
    // under it.
    std::unique_lock<std::recursive_mutex> Hold() { return std::unique_lock<std::recursive_mutex>(lock_); }
    // Waits until at least `frames` frames have been mixed; false when that
    // takes longer than `within` (the audio thread has stopped).
    bool WaitForMixed(uint64_t frames, std::chrono::milliseconds within = std::chrono::seconds(10)) const;

private:
    struct Voice {
        const int16_t* samples = nullptr;  // null: the voice is free
        size_t frames = 0;
        size_t at = 0;
        bool looping = false;
    };

    mutable std::recursive_mutex lock_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;  // one buffer's sum, kept so that a mix allocates nothing
    Limiter limiter_;
    float gain_ = 1.0f;        // the gain reached by the last buffer
    float targetGain_ = 1.0f;  // the gain the volume asks for
    std::atomic<uint64_t> mixed_{0};
    mutable std::mutex mixedLock_;
    mutable std::condition_variable mixedChanged_;
};

// The gain of a volume: its square, close to how loud it sounds.
inline float VolumeGain(int32_t percent, bool mute) {
    if (mute || percent <= 0) return 0.0f;
    const float v = static_cast<float>(percent > 100 ? 100 : percent) / 100.0f;
    return v * v;
}

}  // namespace kelvo
