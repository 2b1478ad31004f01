// The playback layer: a Platform whose readings come from a demo instead of
// the machine. The picture, the sound and, when asked, the sleeps still go to
// the parts it wraps. When the game no longer reads what the demo holds, the
// playback throws DemoError saying where.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"
#include "platform/demo/Layer.h"

namespace kelvo::demo {

struct PlaybackOptions {
    // Sleep the game delay, as the game does (off for a timedemo).
    bool honourSleep = true;
    // Pass the sounds on to the wrapped device (off for a timedemo: nobody
    // hears them, and a test device that logs them would grow).
    bool sound = true;
    // A keyboard the viewer holds: its Escape ends the playback. May be null.
    Keyboard* viewerKeyboard = nullptr;
    // Called at every pass's window events with the number of passes so far.
    std::function<void(int64_t)> onPass;
};

class Playback {
public:
    Playback(Platform& base, const Demo& demo, PlaybackOptions options = {});
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    Platform& Get() { return platform_; }
    void SetStateHash(std::function<uint64_t()> hash) { hash_ = std::move(hash); }
    // After the game has ended: throws DemoError unless it ended where and
    // as the recording did (RanOut for a demo without an end).
    void Finish(int32_t status, uint64_t finalHash);
    // Escape on the viewer's keyboard, or the window closed.
    bool StoppedByViewer() const { return stoppedByViewer_; }
    int64_t Passes() const { return passes_; }

    // The score file's text the game has just read, and whether the file was
    // there: replaced by what the recording read at this point, so that a
    // table another game changed meanwhile plays as it was. A demo without
    // it (version 1) leaves them as read.
    void ScoreFile(std::string& text, bool& found);
    // Every record up to the end has been played: the game is where the
    // recording ended (a run, which ends as its score is saved).
    bool AtRecordedEnd() const {
        const Record* r = Peek();
        return r && r->type == static_cast<uint8_t>(RecordType::End);
    }

private:
    class PClock;
    class PKeyboard;
    class PMouse;
    class PDisplay;
    class PAudio;
    class PRandom;
    class PMessageBox;

    const Record* Peek() const { return pos_ < demo_.records.size() ? &demo_.records[pos_] : nullptr; }
    // Counts the call, throws a failure the recording met at it, and checks
    // that no record was left behind.
    int64_t Begin(Channel c);
    bool IsReading(const Record* r, Channel c, int64_t k) const;
    // A reading written only when it changes: the file's next record when it
    // is this call's, else the reading in force; the first must be in the file.
    template <typename T, typename Decode>
    const T& Reading(Channel c, std::optional<T>& last, Decode decode);
    // The record the call must have, for a kind that is written every time.
    const Record& Required(Channel c, int64_t k);
    // The call and the record it must have.
    const Record& Recorded(Channel c) { return Required(c, Begin(c)); }
    [[noreturn, gnu::noinline, gnu::cold]] void Failed(const Record& r);
    [[noreturn, gnu::noinline, gnu::cold]] void LeftBehind(const Record& r) const;
    [[noreturn]] void OutOfStep(const std::string& what) const;
    [[noreturn]] void RanOut() const;
    void Verify(const Totals& t, bool hashToo) const;
    void Pumped();

    Platform& base_;
    const Demo& demo_;
    PlaybackOptions options_;
    std::function<uint64_t()> hash_;
    size_t pos_ = 0;
    CallCounts calls_;
    int64_t passes_ = 0;
    int64_t draws_ = 0;
    bool stoppedByViewer_ = false;
    // The reading in force of each kind that is written only when it changes.
    std::optional<float> timer_;
    std::optional<int32_t> ticks_;
    std::optional<const KeySnapshot*> keys_;
    std::optional<MouseState> mouse_;
    std::optional<bool> async_[2];
    KeySnapshot viewerKeys_{};

    LayerParts parts_;
    Platform platform_;
};

}  // namespace kelvo::demo
