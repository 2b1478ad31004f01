// The four sounds through Web Audio: each wave checked and turned into an
// AudioBuffer once, when sound starts.
#pragma once

#include <string>
#include <unordered_map>

#include "base/Failure.h"
#include "platform/AudioDevice.h"

namespace kelvo::web {

class WebAudio : public AudioDevice {
public:
    bool Open() override;
    void Load(const std::string& path) override {
        if (!open_) throw GameFailure("no sound device for " + path);
        if (!ids_.count(path)) ids_.emplace(path, Decode(path));
    }
    void Play(const std::string& path, bool looping) override;
    void Close() override;

private:
    // The samples go to an AudioBuffer once, when sound starts.
    int Decode(const std::string& path);

    bool open_ = false;
    std::unordered_map<std::string, int> ids_;
};

}  // namespace kelvo::web
