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
    // On to the next record (pos_ moves only here), and what the calls must
    // watch for in it.
    void Advance();
    void Watch();
    // Counts the call, throws a failure the recording met at it, and checks
    // that no record was left behind. Inline and on plain members: the game
    // reads the clock hundreds of times a pass.
    int64_t Begin(Channel c) {
        const int64_t k = calls_.Next(c);
        // Only a call of the next record's channel can reach that record; the
        // other channels' counts leave it as it was.
        if (behind_ || (c == watched_ && k >= watchedIndex_)) [[unlikely]]
            Meet(k);
        return k;
    }
    // Call k of the next record's channel, at or past that record, or any
    // call once the record is behind. Out of line: it comes once a record,
    // not once a call.
    [[gnu::noinline]] void Meet(int64_t k);
    // After Begin: the next record is this call's reading (a failure there
    // has been thrown).
    bool IsNext(Channel c, int64_t k) const { return c == watched_ && k == watchedIndex_; }
    // A reading written only when it changes: the file's next record when it
    // is this call's, else the reading in force; the first must be in the file.
    // Inlined into each device's call: in WebAssembly the call cost more
    // than the reading.
    template <typename T, typename Decode>
    [[gnu::always_inline]] inline const T& Reading(Channel c, std::optional<T>& last, Decode decode);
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
    // The next record's channel and call number, kept out of the records
    // because a reading comes hundreds of times a pass and the record only
    // changes with pos_. No channel when there is no next reading or failure.
    static constexpr auto kNoChannel = static_cast<Channel>(kChannels);
    Channel watched_ = kNoChannel;
    int64_t watchedIndex_ = 0;
    // Its call has been made and did not take it: the next call says so.
    bool behind_ = false;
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
