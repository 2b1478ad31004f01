#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "media/WaveFile.h"

namespace kelvo::web {

namespace {

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(int, kelvo_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        const context = new Context();
        // Every sound goes through one gain, the page's volume and mute.
        const output = context.createGain();
        output.gain.value = KelvoPage.soundLevel();
        output.connect(context.destination);
        const audio = Module.kelvoAudio = {context : context, output : output, buffers : []};
        // Browsers start sound only after the player has done something; a
        // hidden page keeps its sound stopped.
        const resume = function() {
            if (audio.context.state !== "running" && !document.hidden) audio.context.resume();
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
    source.connect(audio.output);
    source.start();
});

EM_JS(void, kelvo_audio_close, (), {
    if (Module.kelvoAudio) Module.kelvoAudio.context.close();
    Module.kelvoAudio = null;
});

// clang-format on

}  // namespace

bool WebAudio::Open() {
    open_ = kelvo_audio_open() != 0;
    return open_;
}

void WebAudio::Play(const std::string& path, bool looping) {
    Load(path);
    kelvo_audio_play(ids_.at(path), looping ? 1 : 0);
}

void WebAudio::Close() {
    if (open_) kelvo_audio_close();
    open_ = false;
    ids_.clear();
}

int WebAudio::Decode(const std::string& path) {
    const WaveSamples wave = ReadWaveSamples(path);
    const int id = static_cast<int>(ids_.size());
    const int frames = static_cast<int>(wave.samples[0].size());
    kelvo_audio_load(id, wave.channels, frames, wave.rate, wave.samples[0].data(),
                     wave.channels > 1 ? wave.samples[1].data() : wave.samples[0].data());
    return id;
}

}  // namespace kelvo::web
