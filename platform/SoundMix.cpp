#include "platform/SoundMix.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

constexpr float kFullScale = 32767.0f;
// The gain comes back up with a time constant of a tenth of a second: fast
// enough that a quiet sound after a loud moment is not held down, slow
// enough that the gain does not follow the waveform.
constexpr double kReleaseSeconds = 0.1;
// A buffer is mixed in pieces of this many frames, the sum's room.
constexpr size_t kPiece = 1024;

}  // namespace

Limiter::Limiter()
    : release_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * SoundMix::kRate)))),
      left_(kLookahead, 0.0f),
      right_(kLookahead, 0.0f),
      need_(kLookahead, 1.0f),
      held_(kLookahead, 1.0f),
      sum_(static_cast<double>(kLookahead)) {}

void Limiter::Process(float left, float right, float& outLeft, float& outRight) {
    // The oldest frame comes out now, kLookahead frames late, at the average
    // of the gains of the last kLookahead frames. Each of those was at most
    // the lowest need of the frames waiting when it was taken, this one
    // among them, so the average never passes what this frame needs, and
    // it ramps down smoothly over the look-ahead before a peak.
    const size_t slot = at_;
    at_ = (at_ + 1) % kLookahead;
    const float gain = std::min(1.0f, static_cast<float>(sum_ / kLookahead));
    outLeft = left_[slot] * gain;
    outRight = right_[slot] * gain;
    // The newest frame takes the slot, with the gain it needs to stay at the
    // threshold.
    const float peak = std::max(std::fabs(left), std::fabs(right));
    const float limit = kThreshold * kFullScale;
    left_[slot] = left;
    right_[slot] = right;
    need_[slot] = peak > limit ? limit / peak : 1.0f;
    // Down at once to the lowest need waiting, back up slowly.
    const float lowest = *std::min_element(need_.begin(), need_.end());
    envelope_ = std::min(lowest, envelope_ + (1.0f - envelope_) * release_);
    sum_ += envelope_ - held_[slot];
    held_[slot] = envelope_;
}

SoundMix::SoundMix() : voices_(kFirstVoices), sum_(2 * kPiece) {}

bool SoundMix::Start(const int16_t* samples, size_t frames, bool looping) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples == nullptr; });
    if (free == voices_.end()) {
        if (voices_.size() >= kMaxVoices) return false;
        // Every voice is busy: more rather than cut a sound off.
        const size_t n = voices_.size();
        voices_.resize(std::min(n * 2, kMaxVoices));
        free = voices_.begin() + static_cast<std::ptrdiff_t>(n);
    }
    if (frames == 0) return true;
    *free = Voice{samples, frames, 0, looping};
    return true;
}

void SoundMix::StopAll() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (Voice& v : voices_) v = Voice{};
}

void SoundMix::SetVolume(int32_t percent, bool mute) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    targetGain_ = VolumeGain(percent, mute);
}

void SoundMix::Mix(int16_t* out, size_t frames) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const size_t total = frames;
    // The volume moves from where it was to where it is asked over the buffer.
    const float from = gain_, to = targetGain_;
    for (size_t done = 0; done < total;) {
        const size_t n = std::min(kPiece, total - done);
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(2 * n), 0.0f);
        for (Voice& v : voices_) {
            if (!v.samples) continue;
            for (size_t f = 0; f < n; ++f) {
                sum_[2 * f] += v.samples[2 * v.at];
                sum_[2 * f + 1] += v.samples[2 * v.at + 1];
                if (++v.at == v.frames) {
                    if (!v.looping) {
                        v = Voice{};
                        break;
                    }
                    v.at = 0;
                }
            }
        }
        for (size_t f = 0; f < n; ++f) {
            const float g = from + (to - from) * static_cast<float>(done + f + 1) / static_cast<float>(total);
            float l = 0, r = 0;
            limiter_.Process(sum_[2 * f] * g, sum_[2 * f + 1] * g, l, r);
            out[2 * (done + f)] = static_cast<int16_t>(std::lrint(std::clamp(l, -kFullScale, kFullScale)));
            out[2 * (done + f) + 1] = static_cast<int16_t>(std::lrint(std::clamp(r, -kFullScale, kFullScale)));
        }
        done += n;
    }
    gain_ = to;
    {
        std::lock_guard<std::mutex> told(mixedLock_);
        mixed_.fetch_add(total);
    }
    mixedChanged_.notify_all();
}

int32_t SoundMix::Playing() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return static_cast<int32_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

size_t SoundMix::Voices() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return voices_.size();
}

bool SoundMix::WaitForMixed(uint64_t frames, std::chrono::milliseconds within) const {
    std::unique_lock<std::mutex> wait(mixedLock_);
    return mixedChanged_.wait_for(wait, within, [&] { return mixed_.load() >= frames; });
}

}  // namespace kelvo
