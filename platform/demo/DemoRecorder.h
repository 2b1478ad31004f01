// The recording layer: a Platform whose parts wrap those of another and
// write to a demo everything the game reads from them, as it reads it. The
// file is flushed at every pass's window events, so whatever ends the game
// leaves a demo that plays up to that pass.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"
#include "platform/demo/Layer.h"

namespace kelvo::demo {

class Recorder {
public:
    // Throws DemoError (Unwritable) when the file cannot be written. The
    // recording stops before the file would grow past maxBytes, keeping the
    // game up to its last whole pass as a demo cut short; the game goes on.
    Recorder(Platform& base, const std::string& path, const Header& header, int64_t maxBytes = kMaxDemoBytes);
    // Records into a scratch file's descriptor, which the recorder then owns
    // even when it throws (ScratchFile.h), for a game that records itself
    // without being asked: a file that fails or grows past the demo's limit
    // stops the recording, never the game.
    Recorder(Platform& base, int scratch, const Header& header, int64_t maxBytes = kMaxDemoBytes);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // What the game runs on.
    Platform& Get() { return platform_; }
    // Called at every check record, so a playback that goes its own way is
    // caught near where it turned.
    void SetStateHash(std::function<uint64_t()> hash) { hash_ = std::move(hash); }
    // Told once, with why, when a recording into a file stops at its limit.
    void OnStop(std::function<void(const std::string&)> told) { onStop_ = std::move(told); }
    // Writes the end record with how the game ended and closes the file.
    void Finish(int32_t status, const std::string& message, std::optional<uint64_t> finalHash);
    int64_t Passes() const { return passes_; }
    // Flips so far: the frames shown.
    int64_t Frames() const { return frames_; }

    // The score file's text as the game has just read it, and whether the
    // file was there.
    void ScoreFile(const std::string& text, bool found);
    // The demo of the game up to this moment, as if it ended here with the
    // state finalHash: what a score keeps as its run. Empty, with why set,
    // when the recording has stopped, cannot be read back or would be too
    // long to load.
    std::optional<std::string> SoFar(uint64_t finalHash, std::string& why);
    // Why the recording stopped; empty while it goes on.
    const std::string& Stopped() const { return stopped_; }

private:
    class RClock;
    class RKeyboard;
    class RMouse;
    class RDisplay;
    class RAudio;
    class RRandom;
    class RMessageBox;

    int64_t Call(Channel c) { return calls_.Next(c); }
    Totals Now(std::optional<uint64_t> hash) const;
    // Runs a call that may fail and writes its failure before passing it on.
    template <typename F>
    auto Guarded(Channel c, int64_t index, F&& call) -> decltype(call());
    // A set-up call whose yes or no is written every time.
    template <typename F>
    bool Answered(Channel c, F&& call);
    void Pump(bool open);

    void Stop(const std::string& why);
    // Whether what waits, and a check after it, still fits in the file.
    bool Fits() const { return writer_.Written() + writer_.Pending() + Writer::kCheckBytes <= maxBytes_; }
    // Ends a recording into a file at its last whole pass.
    void StopAtLastPass();
    // A question's answer, flushed at once when it fits.
    void FlushAnswer();

    Platform& base_;
    Writer writer_;
    // A scratch recording stops instead of ending the game.
    bool scratch_ = false;
    int64_t maxBytes_;
    std::string stopped_;
    std::function<uint64_t()> hash_;
    std::function<void(const std::string&)> onStop_;
    // The totals and the file's size where the last pass was flushed: where
    // a recording into a file stops.
    Totals lastPass_;
    int64_t lastPassBytes_ = 0;
    CallCounts calls_;
    int64_t passes_ = 0;
    int64_t draws_ = 0;
    int64_t frames_ = 0;
    bool finished_ = false;
    // The previous reading of each kind that is written only when it changes.
    std::optional<uint32_t> timer_;
    std::optional<int32_t> ticks_;
    std::optional<KeySnapshot> keys_;
    std::optional<MouseState> mouse_;
    std::optional<bool> async_[2];

    LayerParts parts_;
    Platform platform_;
};

}  // namespace kelvo::demo
