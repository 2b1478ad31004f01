// What the recording and the playback layers share. Each wraps a base
// Platform in a clock, keyboard, mouse, display, sound device, generator and
// message box of its own and hands the game a Platform made of them, and
// each numbers the calls of every channel as the records name them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"

namespace kelvo::demo {

class CallCounts {
public:
    // The number of this call of the channel; the first is 0.
    int64_t Next(Channel c) { return n_[static_cast<size_t>(c)]++; }
    // The calls of the channel so far.
    int64_t Made(Channel c) const { return n_[static_cast<size_t>(c)]; }
    // The platform's calls of every channel together; the score file's
    // readings are the game's own and not among them.
    int64_t Total() const {
        int64_t n = 0;
        for (int64_t k : n_) n += k;
        return n - Made(Channel::ScoreFile);
    }

private:
    std::array<int64_t, kChannels> n_{};
};

struct LayerParts {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Mouse> mouse;
    std::unique_ptr<Display> display;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Random> random;
    std::unique_ptr<MessageBox> messageBox;

    // The parts of the given kinds, each made on the layer.
    template <class C, class K, class M, class D, class A, class R, class B, class Layer>
    static LayerParts Make(Layer& layer) {
        return {std::make_unique<C>(layer), std::make_unique<K>(layer), std::make_unique<M>(layer),
                std::make_unique<D>(layer), std::make_unique<A>(layer), std::make_unique<R>(layer),
                std::make_unique<B>(layer)};
    }
    // The Platform the game runs on: these parts, in the base's folders.
    Platform On(const Platform& base) const {
        return Platform{*display,
                        *keyboard,
                        *mouse,
                        *audio,
                        *clock,
                        *random,
                        *messageBox,
                        base.programFolder,
                        base.highScoresFile,
                        base.highScoresInMemory};
    }
};

}  // namespace kelvo::demo
