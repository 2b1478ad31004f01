#include "platform/demo/DemoRecorder.h"

#include <cstring>

namespace kelvo::demo {

namespace {

// Readings that are written only when they change: true, with the new value
// kept, when v differs from the previous reading or is the first.
template <typename T>
bool Changed(std::optional<T>& last, const T& v) {
    if (last && *last == v) return false;
    last = v;
    return true;
}

}  // namespace

// Writes a GameFailure under the number of the call that met it, where the playback will throw it
// again, and then rethrows the same exception. Exceptions of other types pass without a record. It
// also serves calls that return nothing, such as a flip.
template <typename F>
auto Recorder::Guarded(Channel c, int64_t index, F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const GameFailure& f) {
        writer_.Failure(c, index, f.what());
        throw;
    }
}

template <typename F>
bool Recorder::Answered(Channel c, F&& call) {
    // The number is taken once, before the call, so the answer or the failure goes under it. A
    // failure leaves Guarded by throwing, so no answer is written after it.
    const int64_t k = Call(c);
    const bool v = Guarded(c, k, call);
    writer_.Bool(c, k, v);
    return v;
}

class Recorder::RClock : public Clock {
public:
    explicit RClock(Recorder& r) : r_(r) {}
    float Timer() override {
        const int64_t k = r_.Call(Channel::Timer);
        const float v = r_.base_.clock.Timer();
        // Compares and keeps the bits rather than the float: a NaN then equals itself and is not
        // written again each time, while 0.0 and -0.0 count as different.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (Changed(r_.timer_, bits)) r_.writer_.Timer(k, bits);
        return v;
    }
    int32_t TickCount() override {
        const int64_t k = r_.Call(Channel::Ticks);
        const int32_t v = r_.base_.clock.TickCount();
        if (Changed(r_.ticks_, v)) r_.writer_.Ticks(k, v);
        return v;
    }
    // The game delay follows from what the game read, so sleeps are not kept.
    void Sleep(int32_t ms) override { r_.base_.clock.Sleep(ms); }

private:
    Recorder& r_;
};

class Recorder::RKeyboard : public Keyboard {
public:
    explicit RKeyboard(Recorder& r) : r_(r) {}
    bool Acquire() override {
        return r_.Answered(Channel::KeyboardAcquire, [&] { return r_.base_.keyboard.Acquire(); });
    }
    void ReadState(KeySnapshot& keys) override {
        const int64_t k = r_.Call(Channel::Keys);
        // When this throws, keys_ keeps the last snapshot that was read, and the next success is
        // compared with that one.
        r_.Guarded(Channel::Keys, k, [&] { r_.base_.keyboard.ReadState(keys); });
        if (!r_.keys_ || *r_.keys_ != keys) {
            // The writer is given the old snapshot as well as the new one, so keys_ may be
            // replaced only afterwards. The first reading is set against a snapshot with no key
            // down.
            r_.writer_.Keys(k, r_.keys_.value_or(KeySnapshot{}), keys);
            r_.keys_ = keys;
        }
    }
    void Unacquire() override { r_.base_.keyboard.Unacquire(); }

private:
    Recorder& r_;
};

class Recorder::RMouse : public Mouse {
public:
    explicit RMouse(Recorder& r) : r_(r) {}
    bool Acquire() override {
        return r_.Answered(Channel::MouseAcquire, [&] { return r_.base_.mouse.Acquire(); });
    }
    MouseState ReadState() override {
        const int64_t k = r_.Call(Channel::Mouse);
        const MouseState s = r_.Guarded(Channel::Mouse, k, [&] { return r_.base_.mouse.ReadState(); });
        if (Changed(r_.mouse_, s)) r_.writer_.Mouse(k, s);
        return s;
    }
    bool AsyncButton(MouseButton b) override {
        // Each button has its own channel and its own previous value, so a change of one writes
        // nothing for the other.
        const int i = b == MouseButton::Left ? 0 : 1;
        const Channel c = i == 0 ? Channel::AsyncLeft : Channel::AsyncRight;
        const int64_t k = r_.Call(c);
        const bool v = r_.base_.mouse.AsyncButton(b);
        if (Changed(r_.async_[i], v)) r_.writer_.Bool(c, k, v);
        return v;
    }
    void Unacquire() override { r_.base_.mouse.Unacquire(); }
    void SetInUse(bool inUse) override { r_.base_.mouse.SetInUse(inUse); }

private:
    Recorder& r_;
};

class Recorder::RDisplay : public Display {
public:
    explicit RDisplay(Recorder& r) : r_(r) {}
    bool Open(int32_t w, int32_t h, int32_t bpp) override {
        return r_.Answered(Channel::DisplayOpen, [&] { return r_.base_.display.Open(w, h, bpp); });
    }
    bool IsOpen() const override { return r_.base_.display.IsOpen(); }
    Surface& BackBuffer() override { return r_.base_.display.BackBuffer(); }
    void Flip() override {
        const int64_t k = r_.Call(Channel::Flip);
        r_.Guarded(Channel::Flip, k, [&] { r_.base_.display.Flip(); });
        // Reached only when the flip succeeded, so a failed one is counted as a call but not as a
        // frame.
        ++r_.frames_;
    }
    void Close() override { r_.base_.display.Close(); }
    bool PumpEvents() override {
        const bool v = r_.base_.display.PumpEvents();
        // Runs after the real pump, as the record needs its answer. This is also where the pass is
        // counted and the file flushed.
        r_.Pump(v);
        return v;
    }

private:
    Recorder& r_;
};

class Recorder::RAudio : public AudioDevice {
public:
    explicit RAudio(Recorder& r) : r_(r) {}
    bool Open() override {
        return r_.Answered(Channel::AudioOpen, [&] { return r_.base_.audio.Open(); });
    }
    // Loading gives the game nothing to read back: a wave that cannot be
    // loaded ends the recording as it ends the game.
    void Load(const std::string& path) override { r_.base_.audio.Load(path); }
    void Play(const std::string& path, bool looping) override {
        // Counted even though a play that succeeds leaves no record; the playback counts it too,
        // and the totals in the checks rely on that.
        const int64_t k = r_.Call(Channel::Play);
        r_.Guarded(Channel::Play, k, [&] { r_.base_.audio.Play(path, looping); });
    }
    void Close() override { r_.base_.audio.Close(); }

private:
    Recorder& r_;
};

// Draws are not written: the generator is the same at playback, so only
// the seed and the number of draws are kept, to check it.
class Recorder::RRandom : public Random {
public:
    explicit RRandom(Recorder& r) : r_(r) {}
    float Next() override {
        // Draws are counted apart from the platform calls and so appear in Totals as draws, not as
        // calls.
        ++r_.draws_;
        return r_.base_.random.Next();
    }
    void Seed(uint64_t seed) override {
        r_.writer_.Seed(r_.Call(Channel::Seed), seed);
        r_.base_.random.Seed(seed);
    }

private:
    Recorder& r_;
};

class Recorder::RMessageBox : public MessageBox {
public:
    explicit RMessageBox(Recorder& r) : r_(r) {}
    Answer AskYesNoCancel(const std::string& title, const std::string& text) override {
        const int64_t k = r_.Call(Channel::Question);
        const Answer a =
            r_.Guarded(Channel::Question, k, [&] { return r_.base_.messageBox.AskYesNoCancel(title, text); });
        r_.writer_.Question(k, static_cast<int>(a));
        // The answer may be all there is before the game ends.
        r_.FlushAnswer();
        return a;
    }
    void ShowOk(const std::string& title, const std::string& text) override { r_.base_.messageBox.ShowOk(title, text); }

private:
    Recorder& r_;
};

Recorder::Recorder(Platform& base, const std::string& path, const Header& header, int64_t maxBytes)
    : base_(base),
      writer_(path, header),
      maxBytes_(maxBytes),
      lastPassBytes_(writer_.Written()),
      parts_(LayerParts::Make<RClock, RKeyboard, RMouse, RDisplay, RAudio, RRandom, RMessageBox>(*this)),
      platform_(parts_.On(base)) {}

Recorder::Recorder(Platform& base, int scratch, const Header& header, int64_t maxBytes)
    : base_(base),
      writer_(scratch, "the game's recording", header),
      scratch_(true),
      maxBytes_(maxBytes),
      lastPassBytes_(writer_.Written()),
      parts_(LayerParts::Make<RClock, RKeyboard, RMouse, RDisplay, RAudio, RRandom, RMessageBox>(*this)),
      platform_(parts_.On(base)) {}

Recorder::~Recorder() {
    if (finished_) return;
    // A scratch recording is nobody's file: it just goes, unsynced.
    if (scratch_) {
        writer_.Abandon();
        return;
    }
    try {
        Finish(kExitFailed, "the recording stopped before the game ended", std::nullopt);
    } catch (...) {}
}

Totals Recorder::Now(std::optional<uint64_t> hash) const {
    Totals t;
    t.passes = passes_;
    t.calls = calls_.Total();
    t.draws = draws_;
    // Kept beside the hash because 0 can be a real hash; without the flag it would look the same
    // as having none.
    t.hasHash = hash.has_value();
    t.hash = hash.value_or(0);
    return t;
}

void Recorder::Pump(bool open) {
    writer_.Pump(Call(Channel::Pump), open);
    ++passes_;
    if (passes_ % kCheckEvery == 0) {
        writer_.Check(Now(hash_ ? std::optional<uint64_t>(hash_()) : std::nullopt));
    }
    // A demo too long to load would lose the whole game: a recording into
    // a file ends at its last pass that fits.
    if (!scratch_ && stopped_.empty() && !Fits()) {
        StopAtLastPass();
        return;
    }
    try {
        writer_.Flush();
    } catch (const DemoError& e) {
        // A demo that cannot be written ends the game like any failure;
        // one the game keeps for itself just stops.
        if (!scratch_) throw GameFailure(e.what());
        Stop(e.what());
    }
    if (stopped_.empty()) {
        lastPass_ = Now(std::nullopt);
        lastPassBytes_ = writer_.Written();
    }
    if (scratch_ && stopped_.empty() && writer_.Written() > maxBytes_) {
        Stop("the game has gone on longer than a demo can hold");
    }
}

void Recorder::StopAtLastPass() {
    try {
        // An answer flushed since then leaves part of a pass, which no
        // check can vouch for: the demo then plays to its last check.
        writer_.StopAt(lastPass_, writer_.Written() == lastPassBytes_);
    } catch (const DemoError& e) {
        throw GameFailure(e.what());
    }
    stopped_ = "the game has gone on longer than a demo can hold";
    if (onStop_) onStop_(stopped_);
}

void Recorder::FlushAnswer() {
    if (!stopped_.empty()) return;
    // What does not fit waits for the pass's end, which stops the recording.
    if (!scratch_ && !Fits()) return;
    try {
        writer_.Flush();
    } catch (const DemoError& e) {
        if (!scratch_) throw GameFailure(e.what());
        Stop(e.what());
    }
}

void Recorder::Stop(const std::string& why) {
    if (stopped_.empty()) stopped_ = why;
    writer_.Abandon();
}

void Recorder::ScoreFile(const std::string& text, bool found) {
    writer_.ScoreFile(calls_.Next(Channel::ScoreFile), text, found);
}

std::optional<std::string> Recorder::SoFar(uint64_t finalHash, std::string& why) {
    if (!stopped_.empty()) {
        why = stopped_;
        return std::nullopt;
    }
    Ending e;
    e.totals = Now(finalHash);
    e.status = kExitEnded;
    try {
        std::string bytes = writer_.SoFar(e);
        if (static_cast<int64_t>(bytes.size()) <= maxBytes_) return bytes;
        why = "the game has gone on longer than a demo can hold";
    } catch (const DemoError& error) {
        why = error.what();
    }
    // A scratch recording that could not be read back cannot be trusted
    // for the next score either.
    if (scratch_) Stop(why);
    return std::nullopt;
}

void Recorder::Finish(int32_t status, const std::string& message, std::optional<uint64_t> finalHash) {
    if (finished_) return;
    // Set before writing, so that if the file refuses the end record, the destructor does not try
    // to write a second one.
    finished_ = true;
    Ending e;
    e.totals = Now(finalHash);
    e.status = status;
    e.message = message;
    writer_.End(e);
    writer_.Close();
}

}  // namespace kelvo::demo
