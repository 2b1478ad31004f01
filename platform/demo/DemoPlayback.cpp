/*
 * Replays a loaded demo by standing between the game and a base platform: readings the game asks
 * for are answered from the records, while drawing, sound and message boxes go on to the base. A
 * call is counted per channel and matched by its number against the one record at pos_. When the
 * number matches, the record is taken and pos_ moves on; when it does not, a repeatable reading
 * keeps its last value and a one-off answer throws. Each pump ends a pass and compares the totals
 * of any check records waiting there, and Finish compares the ending. A mismatch surfaces as a
 * DemoError, a recorded failure as a GameFailure.
 */
#include "platform/demo/DemoPlayback.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace kelvo::demo {

namespace {

// Sixteen digits with leading zeros plus the terminator fill the 17 bytes, so 255 becomes
// 00000000000000ff.
std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

}  // namespace

// The recording leaves out a reading equal to the one before, so a call without a record of its
// own gets last again. If records exist for calls 0 and 3, calls 1 and 2 return what call 0
// decoded. The reference points into last and changes with the next record of that kind.
template <typename T, typename Decode>
const T& Playback::Reading(Channel c, std::optional<T>& last, Decode decode) {
    const int64_t k = Begin(c);
    if (IsNext(c, k)) {
        last = decode(demo_.records[pos_]);
        Advance();
    } else if (!last) {
        Required(c, k);  // throws: nothing is in force yet
    }
    return *last;
}

class Playback::PClock : public Clock {
public:
    explicit PClock(Playback& p) : p_(p) {}
    float Timer() override {
        // The record holds the float's bit pattern, not a rounded number: 0x3F800000 comes back as
        // exactly 1.0f. A numeric conversion here would give a wholly different time.
        return p_.Reading(Channel::Timer, p_.timer_, [](const Record& r) {
            const auto bits = static_cast<uint32_t>(r.value);
            float v;
            std::memcpy(&v, &bits, sizeof bits);
            return v;
        });
    }
    int32_t TickCount() override {
        return p_.Reading(Channel::Ticks, p_.ticks_, [](const Record& r) { return static_cast<int32_t>(r.value); });
    }
    void Sleep(int32_t ms) override {
        // Sleep is not counted as a call, so skipping the waits leaves the totals that Verify
        // compares unchanged.
        if (p_.options_.honourSleep) p_.base_.clock.Sleep(ms);
    }

private:
    Playback& p_;
};

class Playback::PKeyboard : public Keyboard {
public:
    explicit PKeyboard(Playback& p) : p_(p) {}
    bool Acquire() override {
        // The viewer's own keyboard is acquired alongside, but its answer is dropped; the game
        // hears only the recorded one.
        if (p_.options_.viewerKeyboard) p_.options_.viewerKeyboard->Acquire();
        return p_.Recorded(Channel::KeyboardAcquire).value != 0;
    }
    void ReadState(KeySnapshot& keys) override {
        // keys_ keeps a pointer into the demo's snapshots, so a repeated reading costs no copy
        // until this line fills the caller's. The Escape set below therefore lands in the caller's
        // snapshot and leaves the recording unchanged.
        keys = *p_.Reading(Channel::Keys, p_.keys_, [&](const Record& r) { return &p_.demo_.keys[r.ref]; });
        if (Keyboard* viewer = p_.options_.viewerKeyboard) {
            try {
                viewer->ReadState(p_.viewerKeys_);
            } catch (const GameFailure&) {
                // A viewer keyboard that cannot be read counts as no key held, so an Escape from
                // an earlier read does not linger and end the show.
                p_.viewerKeys_.fill(0);
            }
            // The viewer's Escape ends the show the way the game ends.
            if (p_.viewerKeys_[dik::ESCAPE]) {
                keys[dik::ESCAPE] = kKeyDown;
                p_.stoppedByViewer_ = true;
            }
        }
    }
    void Unacquire() override {
        if (p_.options_.viewerKeyboard) p_.options_.viewerKeyboard->Unacquire();
    }

private:
    Playback& p_;
};

class Playback::PMouse : public Mouse {
public:
    explicit PMouse(Playback& p) : p_(p) {}
    bool Acquire() override { return p_.Recorded(Channel::MouseAcquire).value != 0; }
    MouseState ReadState() override {
        return p_.Reading(Channel::Mouse, p_.mouse_, [&](const Record& r) { return p_.demo_.mice[r.ref]; });
    }
    bool AsyncButton(MouseButton b) override {
        const int i = b == MouseButton::Left ? 0 : 1;
        // Each button has its own channel and its own last value, so a change of one does not
        // disturb the repeats of the other.
        const Channel c = i == 0 ? Channel::AsyncLeft : Channel::AsyncRight;
        return p_.Reading(c, p_.async_[i], [](const Record& r) { return r.value != 0; });
    }
    void Unacquire() override {}
    // The viewer's mouse is never acquired, so there is nothing to hold.
    void SetInUse(bool) override {}

private:
    Playback& p_;
};

class Playback::PDisplay : public Display {
public:
    explicit PDisplay(Playback& p) : p_(p) {}
    bool Open(int32_t w, int32_t h, int32_t bpp) override {
        const bool recorded = p_.Recorded(Channel::DisplayOpen).value != 0;
        // A display the recording had but this machine cannot give ends the
        // game here as it would there; the ending then differs and says so.
        return recorded && p_.base_.display.Open(w, h, bpp);
    }
    bool IsOpen() const override { return p_.base_.display.IsOpen(); }
    Surface& BackBuffer() override { return p_.base_.display.BackBuffer(); }
    void Flip() override {
        // Counted before the real flip, so a failure recorded for this call is thrown in its place
        // and the totals still agree.
        p_.Begin(Channel::Flip);
        p_.base_.display.Flip();
    }
    void Close() override { p_.base_.display.Close(); }
    bool PumpEvents() override {
        // The viewer's window is pumped first, but its answer waits until the recorded pump is
        // taken and the pass is counted and checked. Closing the window then ends the program
        // whatever the recording says.
        const bool viewerOpen = p_.base_.display.PumpEvents();
        const bool open = p_.Recorded(Channel::Pump).value != 0;
        p_.Pumped();
        if (!viewerOpen) {
            p_.stoppedByViewer_ = true;
            throw EndProgram(kExitEnded);
        }
        return open;
    }

private:
    Playback& p_;
};

class Playback::PAudio : public AudioDevice {
public:
    explicit PAudio(Playback& p) : p_(p) {}
    bool Open() override {
        const bool recorded = p_.Recorded(Channel::AudioOpen).value != 0;
        try {
            open_ = p_.base_.audio.Open();
        } catch (const GameFailure&) {
            open_ = false;
        }
        // The game gets the recorded answer even if this machine has no sound; open_ keeps the
        // real one, which decides whether Load and Play reach the device.
        return recorded;
    }
    // The sound is for the viewer only: a device or a file missing here
    // changes nothing in the game.
    void Load(const std::string& path) override {
        if (!open_ || !p_.options_.sound) return;
        try {
            p_.base_.audio.Load(path);
        } catch (const GameFailure&) {}
    }
    void Play(const std::string& path, bool looping) override {
        // Counted ahead of the early return, so muting the sound changes neither the call total
        // nor where a recorded failure strikes.
        p_.Begin(Channel::Play);
        if (!open_ || !p_.options_.sound) return;
        try {
            p_.base_.audio.Play(path, looping);
        } catch (const GameFailure&) {}
    }
    void Close() override { p_.base_.audio.Close(); }

private:
    Playback& p_;
    bool open_ = false;
};

class Playback::PRandom : public Random {
public:
    explicit PRandom(Playback& p) : p_(p) {}
    float Next() override {
        // The numbers are generated afresh from the seed, not read from the demo, so this count is
        // what shows a game that draws more or fewer than it did.
        ++p_.draws_;
        return random_.Next();
    }
    void Seed(uint64_t seed) override {
        const uint64_t recorded = static_cast<uint64_t>(p_.Recorded(Channel::Seed).value);
        if (recorded != seed) {
            p_.OutOfStep("the game seeds its generator with " + Hex(seed) + " where the recording had " +
                         Hex(recorded));
        }
        random_.Seed(seed);
    }

private:
    Playback& p_;
    DefaultRandom random_;
};

class Playback::PMessageBox : public MessageBox {
public:
    explicit PMessageBox(Playback& p) : p_(p) {}
    Answer AskYesNoCancel(const std::string&, const std::string&) override {
        // No question is put to the viewer; the recorded answer stands in for it.
        return static_cast<Answer>(p_.Recorded(Channel::Question).value);
    }
    void ShowOk(const std::string& title, const std::string& text) override { p_.base_.messageBox.ShowOk(title, text); }

private:
    Playback& p_;
};

// The parts receive *this while it is still being built; their constructors only store the
// reference. Watch then has to run once before the first call, as otherwise nothing describes the
// first record.
Playback::Playback(Platform& base, const Demo& demo, PlaybackOptions options)
    : base_(base),
      demo_(demo),
      options_(std::move(options)),
      parts_(LayerParts::Make<PClock, PKeyboard, PMouse, PDisplay, PAudio, PRandom, PMessageBox>(*this)),
      platform_(parts_.On(base)) {
    Watch();
}

Playback::~Playback() = default;

// Moving pos_ must go together with Watch, whose cached channel, index and behind_ describe the
// record at pos_.
void Playback::Advance() {
    ++pos_;
    Watch();
}

void Playback::Watch() {
    const Record* r = Peek();
    const bool none =
        !r || r->type == static_cast<uint8_t>(RecordType::Check) || r->type == static_cast<uint8_t>(RecordType::End);
    // Checks and the end belong to no call, so no channel is watched while one is next; Pumped and
    // Finish take them instead.
    watched_ = none ? kNoChannel : r->channel;
    watchedIndex_ = none ? 0 : r->index;
    // No call is counted between pos_ moving and the next Begin, so the
    // counts tell now whether that call finds the record passed by.
    behind_ = !none && r->index < calls_.Made(r->channel);
}

// Needs a record at pos_ whose index is not above k, since behind_ is set for it at the end.
// Taking the record clears that again, because Advance runs Watch for the next one. A record for
// call 5 met by call 7 is reported as left behind.
void Playback::Meet(int64_t k) {
    const Record& r = demo_.records[pos_];
    // A record for a call that has gone by without taking it.
    if (behind_ || r.index < k) LeftBehind(r);
    if (r.type == static_cast<uint8_t>(RecordType::Failure)) Failed(r);
    // This call's reading: unless the call takes it, the next call finds it
    // left behind.
    behind_ = true;
}

// Out of the way of every reading's path (no strings made on it).
void Playback::Failed(const Record& r) {
    // The record is taken before the throw, so a game that catches the failure and carries on
    // meets the next record.
    Advance();
    throw GameFailure(demo_.texts[r.ref]);
}

void Playback::LeftBehind(const Record& r) const {
    OutOfStep(std::string("the recording has a ") + ChannelName(r.channel) + " reading the game did not take");
}

// For answers that have no earlier value to fall back on: the record must be there for exactly
// this call. Otherwise the error tells apart a demo that ran out, a game that outlived the
// recorded end, and a different record in the way.
const Record& Playback::Required(Channel c, int64_t k) {
    const Record* r = Peek();
    if (IsNext(c, k)) {
        Advance();
        return *r;
    }
    if (!r) RanOut();
    if (r->type == static_cast<uint8_t>(RecordType::End)) {
        OutOfStep(std::string("the game goes on after the recorded end (it asks for the ") + ChannelName(c) + ")");
    }
    OutOfStep(std::string("the game asks for the ") + ChannelName(c) + " where the recording has something else");
}

void Playback::OutOfStep(const std::string& what) const {
    // passes_ counts finished passes, so trouble after the third pump is reported at pass 4.
    throw DemoError(DemoError::Kind::OutOfStep, demo_.path + ": out of step at pass " + std::to_string(passes_ + 1) +
                                                    ": " + what + "; the game no longer plays as it did when recorded");
}

void Playback::RanOut() const {
    throw DemoError(DemoError::Kind::RanOut, demo_.path + ": the demo runs out after " + std::to_string(passes_) +
                                                 " passes, before the game ends (the recording was cut short)");
}

// The counts are compared before the hash, so the message names the simplest difference first. The
// hash is skipped when the recording has none or no hash function was given.
void Playback::Verify(const Totals& t, bool hashToo) const {
    if (t.passes != passes_) OutOfStep("a check of pass " + std::to_string(t.passes) + " comes at another pass");
    if (t.calls != calls_.Total()) {
        OutOfStep("the game made " + std::to_string(calls_.Total()) + " platform calls where the recording made " +
                  std::to_string(t.calls));
    }
    if (t.draws != draws_) {
        OutOfStep("the game drew " + std::to_string(draws_) + " random numbers where the recording drew " +
                  std::to_string(t.draws));
    }
    if (hashToo && t.hasHash && hash_) {
        const uint64_t h = hash_();
        if (h != t.hash) OutOfStep("the game's state is " + Hex(h) + " where the recording had " + Hex(t.hash));
    }
}

void Playback::ScoreFile(std::string& text, bool& found) {
    const int64_t k = Begin(Channel::ScoreFile);
    // Without a record for this call, text and found stay as the caller set them.
    if (!IsNext(Channel::ScoreFile, k)) return;
    const Record& r = demo_.records[pos_];
    text = demo_.texts[r.ref];
    found = r.value != 0;
    Advance();
}

void Playback::Pumped() {
    ++passes_;
    while (const Record* r = Peek()) {
        if (r->type != static_cast<uint8_t>(RecordType::Check)) break;
        Advance();
        // Once the viewer has pressed Escape the game has seen a key the recording lacks, so
        // checks are still taken but no longer compared.
        if (!stoppedByViewer_) Verify(demo_.checks[r->ref], true);
    }
    if (options_.onPass) options_.onPass(passes_);
}

void Playback::Finish(int32_t status, uint64_t finalHash) {
    // An ending the viewer caused has nothing in the recording to match.
    if (stoppedByViewer_) return;
    const Record* r = Peek();
    if (!r) {
        if (!demo_.complete) {
            throw DemoError(DemoError::Kind::RanOut, demo_.path + ": the demo was cut short; the game ended after " +
                                                         std::to_string(passes_) +
                                                         " passes with nothing recorded to compare it with");
        }
        OutOfStep("the demo has no end");
    }
    if (r->type != static_cast<uint8_t>(RecordType::End)) {
        OutOfStep("the game ended after " + std::to_string(passes_) + " passes; the recording goes on to pass " +
                  std::to_string(demo_.passes));
    }
    const Ending& e = demo_.ending;
    // The hash is left out here because the caller passes the final one, compared below after the
    // status.
    Verify(e.totals, false);
    if (e.status != status) {
        OutOfStep("the game ended with status " + std::to_string(status) + " where the recording ended with " +
                  std::to_string(e.status));
    }
    if (e.totals.hasHash && e.totals.hash != finalHash) {
        OutOfStep("the final state is " + Hex(finalHash) + " where the recording ended in " + Hex(e.totals.hash));
    }
    Advance();
}

}  // namespace kelvo::demo
