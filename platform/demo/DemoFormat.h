// The demo file: a header, then what the game read from the platform, in the
// order it read it. A reading equal to the previous one of its kind is left
// out, so a frame that repeats the last one costs a byte or two.
// docs/demo-format.md describes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ExitStatus.h"
#include "base/Fnv1a.h"
#include "platform/Input.h"

namespace kelvo::demo {

constexpr char kMagic[8] = {'K', 'E', 'L', 'V', 'O', 'D', 'E', 'M'};
// Version 2 added the score file's readings; version 1 files still load.
constexpr uint16_t kVersion = 2;
constexpr uint16_t kOldestVersion = 1;
// A check record follows every this many passes.
constexpr int64_t kCheckEvery = 64;
// A demo is read whole and parsed into memory, where a keyboard record of four
// bytes becomes a snapshot of 256. Busy play records about 7 bytes a pass, so
// 16 MiB holds over ten hours of it at 60 passes a second, longer than any
// session, while the most a file of that size can take parsed stays near a
// gigabyte.
constexpr int64_t kMaxDemoBytes = int64_t{16} << 20;

// Every kind of call the game makes on the platform that can change what it
// does next. Each counts its calls; a record names the call by its number.
enum class Channel : uint8_t {
    Timer,
    Ticks,
    Keys,
    Mouse,
    AsyncLeft,
    AsyncRight,
    Pump,
    Question,
    DisplayOpen,
    AudioOpen,
    KeyboardAcquire,
    MouseAcquire,
    Seed,
    Flip,  // counted only: a record appears when one fails
    Play,  // the same
    // The score table's text as the game read it from its file (a load, or
    // a save under the file's lock). Not a platform call: it is counted apart
    // from the platform's calls, so a version 1 demo, which has none, still
    // checks.
    ScoreFile,
};
constexpr int kChannels = 16;
const char* ChannelName(Channel c);

enum class RecordType : uint8_t {
    // 0 to 12: a reading of the channel with the same number.
    Failure = 16,
    Check = 17,
    End = 18,
    PumpClosed = 19,  // a Pump reading that answered false
    ScoreFile = 20,   // a reading of the score file's channel
};

struct Header {
    std::string programVersion;
    bool hasHighScores = false;
    std::string highScores;  // hscores.dat as it was when the recording began
};

// Totals at a point of the game; the playback compares them with its own.
struct Totals {
    int64_t passes = 0;
    int64_t calls = 0;
    int64_t draws = 0;
    bool hasHash = false;
    uint64_t hash = 0;
};

struct Ending {
    Totals totals;
    int32_t status = 0;
    std::string message;
};

// What can go wrong with a demo; main turns it into the exit status.
class DemoError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,  // cannot be opened or read
        Unwritable,  // cannot be made or written
        Damaged,     // foreign, truncated inside its header, or bytes that make no sense
        RanOut,      // cut short: it ends before the game does
        OutOfStep,   // the game no longer does what the recording did
    };
    DemoError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }
    int ExitStatus() const { return kind_ == Kind::OutOfStep ? kExitOutOfStep : kExitUnusable; }

private:
    Kind kind_;
};

// Appends records as the game goes; Flush hands them to the file.
//
// A write the file refuses (a full disk) breaks the writer for good: the
// file is cut back to its last checksum, so it holds what a playback plays
// of a demo cut short, never an end record after a gap, and a file the
// writer made that holds nothing whole is removed again. Every call that
// writes from then on throws the same DemoError (Unwritable), which names
// the file and the pass the demo stops after.
class Writer {
public:
    // Creates or truncates the file, for reading back too where it may;
    // throws DemoError (Unwritable) when it cannot.
    Writer(const std::string& path, const Header& header);
    // Writes to a descriptor already open for reading and writing (a scratch
    // file without a name), which it then owns, even when it throws; name
    // only names it in messages. Such a file is cut back, never removed.
    Writer(int fd, const std::string& name, const Header& header);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Timer(int64_t index, uint32_t bits);
    void Ticks(int64_t index, int32_t ticks);
    void Keys(int64_t index, const KeySnapshot& before, const KeySnapshot& now);
    void Mouse(int64_t index, const MouseState& s);
    // AsyncLeft, AsyncRight and the set-up answers.
    void Bool(Channel c, int64_t index, bool value);
    void Question(int64_t index, int answer);
    void Seed(int64_t index, uint64_t seed);
    void Pump(int64_t index, bool open);
    void ScoreFile(int64_t index, const std::string& text, bool found);
    void Failure(Channel c, int64_t index, const std::string& message);
    void Check(const Totals& t);
    void End(const Ending& e);
    // Throws DemoError (Unwritable) when the file cannot take the bytes.
    void Flush();
    // Flushes and closes the file, once the disk has confirmed that it holds
    // every byte; throws as Flush does.
    void Close();
    // The whole demo as if the game ended now with e: every byte written so
    // far, read back from the file, and the end record. The recording goes
    // on as before. Throws DemoError when the file cannot be read back.
    std::string SoFar(const Ending& e);
    // Bytes handed to the file so far, and those waiting for the next Flush.
    int64_t Written() const { return written_; }
    int64_t Pending() const { return static_cast<int64_t>(pending_.size()); }
    // The most a check record takes.
    static constexpr int64_t kCheckBytes = 1 + 3 * 10 + 1 + 8 + 4;
    // Ends the file where the last Flush left it, with t the totals there:
    // what waits is dropped and, when vouch is set and no checksum ends the
    // file already, a check of t vouches for its last stretch. The file is
    // then closed as Close closes it, and records are dropped as after
    // Abandon. Throws as Close does.
    void StopAt(const Totals& t, bool vouch);
    // Lets the file go: from now on records are dropped, and neither Flush
    // nor Close throws.
    void Abandon();

private:
    void Open(const Header& header);
    void Begin(uint8_t type, Channel c, int64_t index);
    void Byte(uint8_t b);
    void Varint(uint64_t v);
    void Signed(int64_t v);
    void String(const std::string& s);
    void WriteTotals(const Totals& t);  // the body a check and the end share
    void Sum();                         // the checksum of the stretch, then a new stretch
    // Cuts the file back to its last checksum and throws.
    [[noreturn]] void Break(int error);

    struct Descriptor {
        int fd = -1;
        ~Descriptor();
    };

    std::string path_;
    // Owned from the start, so a header the file refuses closes it again.
    Descriptor file_;
    bool made_ = false;    // the writer made the file
    int64_t written_ = 0;  // the bytes the file holds
    // Those up to its last checksum (of the header, a check or the end),
    // which is as far as a playback of a demo cut short goes, and the
    // passes they hold.
    int64_t vouched_ = 0;
    int64_t vouchedPasses_ = 0;
    int64_t passes_ = 0;  // the passes recorded so far
    std::string broken_;  // the failure that broke the writer
    bool abandoned_ = false;
    std::string pending_;
    size_t summedUpTo_ = 0;
    // 32-bit FNV-1a, the checksum of the header and of the stretch before
    // each check and end record.
    Fnv32 sum_;
    std::array<int64_t, kChannels> lastIndex_;
    uint32_t lastTimer_ = 0;
    int32_t lastTicks_ = 0;
};

// One record of a loaded demo.
struct Record {
    uint8_t type = 0;
    Channel channel = Channel::Timer;
    int64_t index = 0;
    int64_t value = 0;  // timer bits, ticks, bool, answer, seed (as bits), pump, score file found
    uint32_t ref = 0;   // into keys, mice, texts or totals of the Demo
};

struct Demo {
    std::string path;
    Header header;
    std::vector<Record> records;
    std::vector<KeySnapshot> keys;
    std::vector<MouseState> mice;
    std::vector<std::string> texts;  // failure messages and score-file texts
    std::vector<Totals> checks;
    bool complete = false;  // ends with an end record
    Ending ending;
    int64_t passes = 0;  // pump records
};

// Reads and checks the whole file: throws DemoError (Unreadable or Damaged)
// naming the file. A file cut short after its header loads with what it
// has and complete false.
Demo Load(const std::string& path);
// The same from bytes in memory; path only names them in messages.
Demo Parse(const std::string& bytes, const std::string& path);

}  // namespace kelvo::demo
