/*
 * Turns the answers a run gets from the machine into a compact byte stream and turns such a stream
 * back into a Demo. The Writer gathers encoded records in pending_, Flush hands them to the file,
 * and Check or End closes a stretch of records with its checksum. Numbers are mostly stored as
 * differences, so writer and RecordParser keep matching running state (last call number per
 * channel, last clock bits, last ticks, last keys) and records must be read in the order written.
 * Parse reads the header first, then the records, and cuts a stream without an end record back to
 * its last check.
 */
#include "platform/demo/DemoFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "base/LittleEndian.h"
#include "system/FileReplacement.h"
#include "system/InputFile.h"

namespace kelvo::demo {

namespace {

// The limit of both sides: the writer cuts score tables and messages to this length, because the
// parser refuses a longer text as damage.
constexpr uint32_t kMaxString = 1u << 20;
// Far enough below the top of int64_t that a call number and a step, each at most this large, can
// be added without overflow.
constexpr int64_t kMaxIndex = int64_t{1} << 60;

// Puts the sign in the lowest bit so that small numbers of either sign give short varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. UnZigZag undoes it: 5 gives 2 ^ -1, which is -3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace

const char* ChannelName(Channel c) {
    // Indexed by the channel's number, so the order must follow the enum; a channel added without
    // its text would leave a null pointer here.
    static const char* const kNames[kChannels] = {"clock",       "tick count",   "keyboard",        "mouse",
                                                  "left button", "right button", "window events",   "question",
                                                  "display",     "sound device", "keyboard set-up", "mouse set-up",
                                                  "seed",        "flip",         "sound",           "score file"};
    const auto k = static_cast<size_t>(c);
    return k < kChannels ? kNames[k] : "unknown";
}

// --- writing ---

namespace {

// Made here or emptied, for reading too so that the run of a score can be
// read back; a file that may only be written still takes the demo, without
// runs. made says whether the file is the writer's own.
int OpenDemoFile(const std::string& path, bool& made) {
    // Write-only is tried just when read-write was refused with EACCES; any other error would come
    // again and is returned at once, with errno still set for the caller's message.
    for (const int access : {O_RDWR, O_WRONLY}) {
        const int flags = access | O_CREAT | O_CLOEXEC | O_NOCTTY;
        // O_EXCL makes creation and the test for an existing file one step, so made is true only
        // when this very call created the file. An existing one is then opened again and emptied.
        int fd = ::open(path.c_str(), flags | O_EXCL, 0666);
        made = fd >= 0;
        if (!made && errno == EEXIST) fd = ::open(path.c_str(), flags | O_TRUNC, 0666);
        if (fd >= 0 || errno != EACCES) return fd;
    }
    return -1;
}

}  // namespace

Writer::Writer(const std::string& path, const Header& header) : path_(path) {
    file_.fd = OpenDemoFile(path, made_);
    if (file_.fd < 0) {
        throw DemoError(DemoError::Kind::Unwritable, path + ": cannot write the demo: " + std::strerror(errno));
    }
    Open(header);
}

// Takes the descriptor over: file_ closes it when the writer goes, also when Open throws out of
// this constructor.
Writer::Writer(int fd, const std::string& name, const Header& header) : path_(name) {
    file_.fd = fd;
    Open(header);
}

void Writer::Open(const Header& header) {
    // One before the first call number, so call 0 is a step of 1 and fits in the head byte.
    lastIndex_.fill(-1);
    std::string fields;
    {
        // The header's fields go through the same encoders as the records.
        std::swap(pending_, fields);
        // After the swap pending_ is empty, so it collects the fields alone; the second swap moves
        // them out again. Their length has to be known before they are appended, as it stands in
        // front of them.
        String(header.programVersion);
        Byte(header.hasHighScores ? 1 : 0);
        if (header.hasHighScores) String(header.highScores);
        std::swap(pending_, fields);
    }
    pending_.append(kMagic, sizeof kMagic);
    AppendLe(pending_, kVersion);
    // The length lets a reader step over fields it does not know.
    Varint(fields.size());
    pending_ += fields;
    Fnv32 h;
    // Covers everything so far: magic, version, length and fields.
    h.Add(pending_.data(), pending_.size());
    AppendLe(pending_, h.Value());
    // The header has its own checksum, so the first stretch of records starts after it. It also
    // makes the Flush below end in a sum, so the header counts as vouched for and a later failure
    // can cut the file back to it.
    summedUpTo_ = pending_.size();
    Flush();
}

// Writes nothing: records still in pending_ are dropped and no end record is added. A complete
// demo needs End and then Close.
Writer::~Writer() = default;

Writer::Descriptor::~Descriptor() {
    if (fd >= 0) ::close(fd);
}

void Writer::Byte(uint8_t b) { pending_.push_back(static_cast<char>(b)); }

// Seven bits a byte, lowest first, the top bit set on every byte but the last: 300 becomes 0xAC
// 0x02, and anything below 128 takes one byte.
void Writer::Varint(uint64_t v) {
    while (v >= 0x80) {
        Byte(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
}

void Writer::Signed(int64_t v) { Varint(ZigZag(v)); }

void Writer::String(const std::string& s) {
    Varint(s.size());
    pending_ += s;
}

// The head byte holds the type in its low five bits and a step of 1 to 7 in the top three: type 3
// with step 2 is 3 | 64 = 67. Top bits of zero say that the step follows as a varint. Call numbers
// must rise within a channel; the parser refuses a step below 1.
void Writer::Begin(uint8_t type, Channel c, int64_t index) {
    int64_t& last = lastIndex_[static_cast<size_t>(c)];
    const int64_t delta = index - last;
    last = index;
    if (delta >= 1 && delta <= 7) {
        Byte(static_cast<uint8_t>(type | (delta << 5)));
    } else {
        Byte(type);
        Varint(static_cast<uint64_t>(delta));
    }
}

void Writer::Timer(int64_t index, uint32_t bits) {
    Begin(static_cast<uint8_t>(Channel::Timer), Channel::Timer, index);
    // The float's bit pattern is subtracted as an integer: neighbouring floats of the same sign
    // differ by 1, so readings close together take few bytes. Widening first keeps the difference
    // of two uint32_t values exact and signed.
    Signed(int64_t{bits} - int64_t{lastTimer_});
    lastTimer_ = bits;
}

void Writer::Ticks(int64_t index, int32_t ticks) {
    Begin(static_cast<uint8_t>(Channel::Ticks), Channel::Ticks, index);
    Signed(int64_t{ticks} - int64_t{lastTicks_});
    lastTicks_ = ticks;
}

// Stores only the keys that changed, as code and new value. before must be the snapshot of the
// previous Keys record, or all zero for the first, because the parser applies the changes to the
// one it last built. Codes go out in rising order, which the parser insists on.
void Writer::Keys(int64_t index, const KeySnapshot& before, const KeySnapshot& now) {
    Begin(static_cast<uint8_t>(Channel::Keys), Channel::Keys, index);
    size_t n = 0;
    for (size_t k = 0; k < now.size(); ++k) n += before[k] != now[k];
    Varint(n);
    for (size_t k = 0; k < now.size(); ++k) {
        if (before[k] == now[k]) continue;
        Byte(static_cast<uint8_t>(k));
        Byte(now[k]);
    }
}

void Writer::Mouse(int64_t index, const MouseState& s) {
    Begin(static_cast<uint8_t>(Channel::Mouse), Channel::Mouse, index);
    Signed(s.dx);
    Signed(s.dy);
    Signed(s.wheel);
    for (uint8_t b : s.buttons) Byte(b);
}

// The channel's number doubles as the record type here, so this fits only channels the parser
// reads as a single 0 or 1.
void Writer::Bool(Channel c, int64_t index, bool value) {
    Begin(static_cast<uint8_t>(c), c, index);
    Byte(value ? 1 : 0);
}

void Writer::Question(int64_t index, int answer) {
    Begin(static_cast<uint8_t>(Channel::Question), Channel::Question, index);
    Byte(static_cast<uint8_t>(answer));
}

void Writer::Seed(int64_t index, uint64_t seed) {
    Begin(static_cast<uint8_t>(Channel::Seed), Channel::Seed, index);
    Varint(seed);
}

// Whether the window is open lies in the record type, so a pass usually costs one byte. Both types
// count on the Pump channel and so share one row of call numbers.
void Writer::Pump(int64_t index, bool open) {
    ++passes_;
    Begin(open ? static_cast<uint8_t>(Channel::Pump) : static_cast<uint8_t>(RecordType::PumpClosed), Channel::Pump,
          index);
}

void Writer::ScoreFile(int64_t index, const std::string& text, bool found) {
    Begin(static_cast<uint8_t>(RecordType::ScoreFile), Channel::ScoreFile, index);
    Byte(found ? 1 : 0);
    String(text.size() > kMaxString ? text.substr(0, kMaxString) : text);
}

// Carries its full call number and leaves lastIndex_ alone, so the steps of the channel's ordinary
// records do not depend on failures between them.
void Writer::Failure(Channel c, int64_t index, const std::string& message) {
    Byte(static_cast<uint8_t>(RecordType::Failure));
    Byte(static_cast<uint8_t>(c));
    Varint(static_cast<uint64_t>(index));
    String(message.size() > kMaxString ? message.substr(0, kMaxString) : message);
}

// sum_ may already hold the part of the stretch that Flush has sent off; only the bytes after
// summedUpTo_ are added. The checksum itself belongs to no stretch: the next one starts right
// behind it.
void Writer::Sum() {
    sum_.Add(pending_.data() + summedUpTo_, pending_.size() - summedUpTo_);
    AppendLe(pending_, sum_.Value());
    sum_ = Fnv32{};
    summedUpTo_ = pending_.size();
}

void Writer::WriteTotals(const Totals& t) {
    Varint(static_cast<uint64_t>(t.passes));
    Varint(static_cast<uint64_t>(t.calls));
    Varint(static_cast<uint64_t>(t.draws));
    Byte(t.hasHash ? 1 : 0);
    if (t.hasHash) AppendLe(pending_, t.hash);
}

void Writer::Check(const Totals& t) {
    Byte(static_cast<uint8_t>(RecordType::Check));
    WriteTotals(t);
    Sum();
}

void Writer::End(const Ending& e) {
    Byte(static_cast<uint8_t>(RecordType::End));
    WriteTotals(e.totals);
    Signed(e.status);
    String(e.message.size() > kMaxString ? e.message.substr(0, kMaxString) : e.message);
    Sum();
}

void Writer::Flush() {
    if (abandoned_) {
        // Let go of: nothing more is kept.
        pending_.clear();
        summedUpTo_ = 0;
        return;
    }
    // Once a write has failed, each later Flush throws the same message again, so the records
    // after the gap never reach the file.
    if (!broken_.empty()) {
        pending_.clear();
        throw DemoError(DemoError::Kind::Unwritable, broken_);
    }
    if (file_.fd < 0) return;
    // The checksum of an unfinished stretch is kept up to date, so the
    // bytes already handed to the file can go.
    sum_.Add(pending_.data() + summedUpTo_, pending_.size() - summedUpTo_);
    const int error = WriteAll(file_.fd, pending_.data(), pending_.size());
    const size_t n = pending_.size();
    // Taken before the buffer is cleared. With 100 bytes pending and the last checksum ending at
    // byte 80 this is false and vouched_ stays put; a check moves it only when the flush comes
    // before the next record.
    const bool endsInASum = n > 0 && summedUpTo_ == n;
    pending_.clear();
    summedUpTo_ = 0;
    // Break throws, so written_ and vouched_ still describe the file before this flush.
    if (error) Break(error);
    written_ += static_cast<int64_t>(n);
    if (endsInASum) {
        vouched_ = written_;
        vouchedPasses_ = passes_;
    }
}

void Writer::Close() {
    // A second Close does nothing. A writer that broke while closing its descriptor goes on to
    // Flush, which reports the failure again.
    if (abandoned_ || (file_.fd < 0 && broken_.empty())) return;
    // Flush may move the vouched mark past the end record; if the sync then fails, Break must cut
    // back to the mark from before it.
    const int64_t before = vouched_, beforePasses = vouchedPasses_;
    Flush();
    // A disk may take the bytes and fail to keep them (delayed allocation,
    // a network file system): the end record counts once the disk says so.
    // What cannot be synced (a pipe, a device) is taken as written.
    if (::fsync(file_.fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        vouched_ = before;
        vouchedPasses_ = beforePasses;
        Break(error);
    }
    const int fd = file_.fd;
    // Given up before the result is looked at, so that the destructor cannot close the same number
    // twice.
    file_.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        // Set here instead of through Break, which needs an open descriptor to cut the file back.
        broken_ = path_ + ": cannot write the demo: " + std::strerror(errno);
        throw DemoError(DemoError::Kind::Unwritable, broken_);
    }
}

// Ends by throwing in every case. The file is left at the last vouched byte, so what remains can
// still be parsed, and broken_ keeps the message for later calls.
void Writer::Break(int error) {
    broken_ = path_ + ": cannot write the demo: " + std::strerror(error);
    struct stat mine {
    }, named{};
    // Only a plain file is cut back; a device or a pipe keeps what it took.
    if (::fstat(file_.fd, &mine) == 0 && S_ISREG(mine.st_mode)) {
        // Nothing vouched means that not even the header arrived. The name is removed only if this
        // writer created the file and device and inode show that the name still leads to it.
        if (vouched_ == 0 && made_ && ::stat(path_.c_str(), &named) == 0 && named.st_dev == mine.st_dev &&
            named.st_ino == mine.st_ino) {
            ::unlink(path_.c_str());
        } else if (::ftruncate(file_.fd, vouched_) != 0) {
            broken_ += std::string("; the demo is left damaged: ") + std::strerror(errno);
        } else if (vouched_ > 0) {
            broken_ += vouchedPasses_ > 0 ? "; the demo is cut short after pass " + std::to_string(vouchedPasses_)
                                          : std::string("; the demo is cut short before its first pass");
        }
    }
    throw DemoError(DemoError::Kind::Unwritable, broken_);
}

// Ends the recording at what the file already holds: records still pending are dropped. With vouch
// set, a check is added when written records lie past the last checksum; t must count the passes
// of just those records, since the parser compares the two.
void Writer::StopAt(const Totals& t, bool vouch) {
    if (abandoned_) return;
    pending_.clear();
    summedUpTo_ = 0;
    passes_ = t.passes;
    if (vouch && vouched_ != written_) Check(t);
    Close();
    abandoned_ = true;
}

// Closes without a check or a sync, so records after the last check in the file do not count when
// it is read.
void Writer::Abandon() {
    abandoned_ = true;
    pending_.clear();
    summedUpTo_ = 0;
    if (file_.fd >= 0) ::close(file_.fd);
    file_.fd = -1;
}

std::string Writer::SoFar(const Ending& e) {
    if (abandoned_) throw DemoError(DemoError::Kind::Unreadable, path_ + ": the recording has stopped");
    // Puts every record into the file and leaves pending_ empty, so that End below encodes the end
    // record and nothing else.
    Flush();
    if (file_.fd < 0) throw DemoError(DemoError::Kind::Unreadable, path_ + ": the recording has stopped");
    // Read at offsets, so the next records still go after the last.
    std::string bytes(static_cast<size_t>(written_), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::pread(file_.fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // The file is shorter than what was written to it. pread sets no errno for that, so
            // the message gets one.
            if (r == 0) errno = EIO;
            throw DemoError(DemoError::Kind::Unreadable,
                            path_ + ": cannot read the demo back: " + std::strerror(errno));
        }
        got += static_cast<size_t>(r);
    }
    // The end record through the same encoders, on a copy of the stretch's
    // checksum, which the recording keeps going with.
    const Fnv32 sum = sum_;
    End(e);
    bytes += pending_;
    pending_.clear();
    summedUpTo_ = 0;
    // End finished and restarted the checksum; with the old value back, the recording goes on as
    // if no end had been encoded. The end record exists only in the returned bytes.
    sum_ = sum;
    return bytes;
}

// --- reading ---

namespace {

// Kept apart from Bad because the outcome differs: among the records a cut is tolerated and the
// demo plays up to its last check, while Bad always becomes a Damaged error.
struct Truncated {};
struct Bad {
    std::string why;
};

// Reads forward over bytes it does not own, which must outlive it. The reads throw Truncated
// before passing the end, so pos_ never exceeds the size.
class Cursor {
public:
    Cursor(const std::string& b, size_t pos) : b_(b), pos_(pos) {}
    size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= b_.size(); }
    uint8_t Byte() {
        if (pos_ >= b_.size()) throw Truncated{};
        return static_cast<uint8_t>(b_[pos_++]);
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            // Nine bytes have filled 63 bits, so the tenth may add one bit and no continuation
            // mark.
            if (shift == 63 && b > 1) throw Bad{"a number too long"};
            v |= uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return v;
        }
        throw Bad{"a number too long"};
    }
    int64_t Signed() { return UnZigZag(Varint()); }
    int64_t Count(int64_t max, const char* what) {
        const uint64_t v = Varint();
        // Compared unsigned, before the cast, so a value with its top bit set is refused instead
        // of turning negative.
        if (v > static_cast<uint64_t>(max)) throw Bad{std::string("an impossible ") + what};
        return static_cast<int64_t>(v);
    }
    int32_t Int32(const char* what) {
        const int64_t v = Signed();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            throw Bad{std::string("an impossible ") + what};
        }
        return static_cast<int32_t>(v);
    }
    std::string String() {
        const uint64_t n = Varint();
        if (n > kMaxString) throw Bad{"a text too long"};
        // Subtracting from the size cannot overflow, as pos_ + n might. The length limit comes
        // first, so an absurd length counts as damage and not as a cut file.
        if (b_.size() - pos_ < n) throw Truncated{};
        std::string s = b_.substr(pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return s;
    }
    // A little-endian field of sizeof(Unsigned) bytes.
    template <typename Unsigned>
    Unsigned Fixed() {
        if (b_.size() - pos_ < sizeof(Unsigned)) throw Truncated{};
        const Unsigned v = LoadLe<Unsigned>(reinterpret_cast<const unsigned char*>(b_.data()) + pos_);
        pos_ += sizeof(Unsigned);
        return v;
    }
    const char* Data(size_t at) const { return b_.data() + at; }

private:
    const std::string& b_;
    size_t pos_;
};

// Up to Seed the record types are the channel numbers themselves; flips, sounds and the score file
// do not pass this test.
bool IsReadingType(uint8_t type) { return type <= static_cast<uint8_t>(Channel::Seed); }
bool Is(uint8_t type, RecordType t) { return type == static_cast<uint8_t>(t); }

DemoError Damaged(const std::string& path, const std::string& why) {
    return DemoError(DemoError::Kind::Damaged, path + ": " + why);
}

// The magic, the version and the header's fields up to their checksum;
// gives where the records begin. Fields a later version adds after the
// known ones are skipped.
size_t ParseHeader(const std::string& bytes, const std::string& path, Header& header) {
    if (bytes.empty()) throw Damaged(path, "the file is empty, not a Kelvo demo");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw Damaged(path, "not a Kelvo demo");
    }
    Cursor c(bytes, sizeof kMagic);
    try {
        const uint16_t version = c.Fixed<uint16_t>();
        if (version < kOldestVersion || version > kVersion) {
            // A DemoError is neither Truncated nor Bad, so it leaves the try block unchanged.
            throw Damaged(path, "a demo of format version " + std::to_string(version) +
                                    "; this program reads versions " + std::to_string(kOldestVersion) + " to " +
                                    std::to_string(kVersion));
        }
        const int64_t headerLength = c.Count(kMaxString * 2, "header length");
        const size_t fieldsAt = c.Pos();
        if (bytes.size() - fieldsAt < static_cast<size_t>(headerLength)) throw Truncated{};
        {
            // A copy of its own bounds the field reads: a text length reaching past the header
            // throws Truncated instead of taking bytes from the records.
            const std::string fields = bytes.substr(fieldsAt, static_cast<size_t>(headerLength));
            Cursor f(fields, 0);
            header.programVersion = f.String();
            const uint8_t flags = f.Byte();
            // Only the lowest bit is looked at; the others are ignored.
            header.hasHighScores = (flags & 1) != 0;
            if (header.hasHighScores) header.highScores = f.String();
        }
        // Goes on from the stated length, not from where the known fields ended, which is what
        // steps over added ones.
        Cursor after(bytes, fieldsAt + static_cast<size_t>(headerLength));
        Fnv32 h;
        h.Add(bytes.data(), after.Pos());
        if (after.Fixed<uint32_t>() != h.Value()) throw Bad{"its header does not match its checksum"};
        return after.Pos();
    } catch (const Truncated&) {
        throw Damaged(path, "truncated inside its header");
    } catch (const Bad& b) {
        throw Damaged(path, "damaged: " + b.why);
    }
}

// The records after the header, one at a time, into the demo. A record cut
// short throws Truncated, one that makes no sense Bad.
class RecordParser {
public:
    RecordParser(const std::string& bytes, size_t from, Demo& d) : c_(bytes, from), d_(d), stretchFrom_(from) {
        last_.fill(-1);
        // Failures carry full call numbers, so their order is tracked apart from last_.
        lastFailure_.fill(-1);
    }
    bool AtEnd() const { return c_.AtEnd(); }
    // Reads one record; false after the end record.
    bool Next();
    // Without an end, the records after the last check are unchecked: a cut
    // recording plays as far as its checks go.
    void KeepWhatTheChecksVouchFor();
    int64_t Passes() const { return passes_; }

private:
    // The record's call number: the previous one of its channel plus the
    // step in the head byte, or the varint that follows it.
    void ParseCallNumber(Record& r, Channel ch, int64_t small);
    void ParseReading(Record& r, uint8_t type);
    void ParseFailure(Record& r);
    // A check or the end: the totals and the checksum of the stretch.
    void ParseTotals(Record& r, bool isEnd);
    // What a check vouches for, should the file be cut after it.
    void MarkGood();

    Cursor c_;
    Demo& d_;
    std::array<int64_t, kChannels> last_;
    std::array<int64_t, kChannels> lastFailure_;
    uint32_t timerBits_ = 0;
    int32_t ticks_ = 0;
    KeySnapshot keys_{};
    Fnv32 sum_;
    size_t stretchFrom_;
    // The sizes of the demo's lists at the last check. They stay 0 until there is one, so a
    // recording cut before its first check comes out with no records and no passes.
    size_t recordsGood_ = 0, keysGood_ = 0, miceGood_ = 0, textsGood_ = 0, checksGood_ = 0;
    int64_t passesGood_ = 0;
    int64_t passes_ = 0;
};

// Items such as texts and key snapshots enter the demo before their record does. If a read throws
// in between, they are left without a record until KeepWhatTheChecksVouchFor drops them.
bool RecordParser::Next() {
    const size_t at = c_.Pos();
    const uint8_t head = c_.Byte();
    // Undoes Writer::Begin: head 67 gives type 3 and step 2.
    const uint8_t type = head & 31;
    const int64_t small = head >> 5;
    Record r;
    r.type = type;
    if (IsReadingType(type) || Is(type, RecordType::PumpClosed)) {
        ParseCallNumber(r, Is(type, RecordType::PumpClosed) ? Channel::Pump : static_cast<Channel>(type), small);
        ParseReading(r, type);
    } else if (Is(type, RecordType::ScoreFile)) {
        ParseCallNumber(r, Channel::ScoreFile, small);
        r.value = c_.Byte();
        if (r.value > 1) throw Bad{"an impossible answer of the score file"};
        r.ref = static_cast<uint32_t>(d_.texts.size());
        d_.texts.push_back(c_.String());
    } else if (Is(type, RecordType::Failure)) {
        // Failures, checks and ends have no step, so set top bits cannot come from the writer.
        if (small != 0) throw Bad{"an unknown record"};
        ParseFailure(r);
    } else if (Is(type, RecordType::Check) || Is(type, RecordType::End)) {
        if (small != 0) throw Bad{"an unknown record"};
        ParseTotals(r, Is(type, RecordType::End));
        if (d_.complete) {
            d_.records.push_back(r);
            if (!c_.AtEnd()) throw Bad{"bytes after its end"};
            return false;
        }
    } else {
        throw Bad{"an unknown record at byte " + std::to_string(at)};
    }
    d_.records.push_back(r);
    // After the push, so that the check's own record is among those kept.
    if (Is(type, RecordType::Check)) MarkGood();
    return true;
}

void RecordParser::ParseCallNumber(Record& r, Channel ch, int64_t small) {
    int64_t delta = small;
    if (delta == 0) delta = c_.Count(kMaxIndex, "call number");
    // Also refuses a varint step of 0, which would repeat the previous call.
    if (delta < 1) throw Bad{"a call number that goes back"};
    int64_t& l = last_[static_cast<size_t>(ch)];
    if (l + delta > kMaxIndex) throw Bad{"an impossible call number"};
    l += delta;
    r.channel = ch;
    r.index = l;
}

void RecordParser::ParseReading(Record& r, uint8_t type) {
    switch (r.channel) {
        case Channel::Timer: {
            const int64_t v = int64_t{timerBits_} + c_.Signed();
            if (v < 0 || v > 0xffffffffLL) throw Bad{"an impossible clock reading"};
            timerBits_ = static_cast<uint32_t>(v);
            float f;
            std::memcpy(&f, &timerBits_, sizeof f);
            // The bits are a float, and an infinity or NaN is no usable time.
            if (!std::isfinite(f)) throw Bad{"an impossible clock reading"};
            r.value = timerBits_;
            break;
        }
        case Channel::Ticks: {
            const int64_t v = int64_t{ticks_} + c_.Signed();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                throw Bad{"an impossible tick count"};
            }
            ticks_ = static_cast<int32_t>(v);
            r.value = ticks_;
            break;
        }
        case Channel::Keys: {
            const int64_t n = c_.Count(256, "number of keys");
            // A first record without changes still stores a snapshot, all zero, as there is no
            // earlier one to point at.
            if (n == 0 && !d_.keys.empty()) {
                // Nothing changed: the snapshot in force stays, and costs no
                // copy.
                r.ref = static_cast<uint32_t>(d_.keys.size() - 1);
                break;
            }
            int prev = -1;
            for (int64_t k = 0; k < n; ++k) {
                const int code = c_.Byte();
                // Strictly rising codes also rule out the same key twice in one record.
                if (code <= prev) throw Bad{"keys out of order"};
                prev = code;
                keys_[static_cast<size_t>(code)] = c_.Byte();
            }
            r.ref = static_cast<uint32_t>(d_.keys.size());
            d_.keys.push_back(keys_);
            break;
        }
        case Channel::Mouse: {
            MouseState s;
            s.dx = c_.Int32("mouse movement");
            s.dy = c_.Int32("mouse movement");
            s.wheel = c_.Int32("mouse wheel");
            for (auto& b : s.buttons) b = c_.Byte();
            r.ref = static_cast<uint32_t>(d_.mice.size());
            d_.mice.push_back(s);
            break;
        }
        case Channel::Question:
            r.value = c_.Byte();
            if (r.value > 2) throw Bad{"an impossible answer to the question"};
            break;
        // All 64 bits are kept; a seed with its top bit set merely looks negative in value.
        case Channel::Seed: r.value = static_cast<int64_t>(c_.Varint()); break;
        case Channel::Pump:
            r.value = Is(type, RecordType::PumpClosed) ? 0 : 1;
            ++passes_;
            break;
        default:  // the yes-or-no answers
            r.value = c_.Byte();
            if (r.value > 1) throw Bad{std::string("an impossible answer of the ") + ChannelName(r.channel)};
            break;
    }
}

void RecordParser::ParseFailure(Record& r) {
    const uint8_t ch = c_.Byte();
    if (ch >= kChannels) throw Bad{"a failure of an unknown kind of call"};
    r.channel = static_cast<Channel>(ch);
    r.index = c_.Count(kMaxIndex, "call number");
    // Failures come in call order; one at most per call.
    if (r.index <= lastFailure_[ch]) throw Bad{"failures out of order"};
    lastFailure_[ch] = r.index;
    r.ref = static_cast<uint32_t>(d_.texts.size());
    d_.texts.push_back(c_.String());
}

void RecordParser::ParseTotals(Record& r, bool isEnd) {
    Totals t;
    t.passes = c_.Count(kMaxIndex, "number of passes");
    t.calls = c_.Count(kMaxIndex, "number of calls");
    t.draws = c_.Count(kMaxIndex, "number of random draws");
    const uint8_t flags = c_.Byte();
    if (flags > 1) throw Bad{"an unknown record"};
    t.hasHash = flags == 1;
    if (t.hasHash) t.hash = c_.Fixed<uint64_t>();
    // The passes are counted while parsing, so a check with another number does not belong to
    // these records.
    if (t.passes != passes_) throw Bad{"a check that counts the passes wrong"};
    Ending e;
    if (isEnd) {
        e.status = c_.Int32("exit status");
        e.message = c_.String();
    }
    // From the end of the previous checksum, or of the header, through the totals and, for an end,
    // its status and message: the same bytes that Writer::Sum covers.
    sum_.Add(c_.Data(stretchFrom_), c_.Pos() - stretchFrom_);
    if (c_.Fixed<uint32_t>() != sum_.Value()) {
        throw Bad{"the bytes before byte " + std::to_string(c_.Pos()) + " do not match their checksum"};
    }
    sum_ = Fnv32{};
    stretchFrom_ = c_.Pos();
    r.ref = static_cast<uint32_t>(d_.checks.size());
    // The end's totals join the list as well, so r.ref is valid for both kinds of record.
    d_.checks.push_back(t);
    if (isEnd) {
        e.totals = t;
        d_.ending = e;
        d_.complete = true;
    }
}

void RecordParser::MarkGood() {
    recordsGood_ = d_.records.size();
    keysGood_ = d_.keys.size();
    miceGood_ = d_.mice.size();
    textsGood_ = d_.texts.size();
    checksGood_ = d_.checks.size();
    passesGood_ = passes_;
}

// Only shortens the lists. The running state such as last_ and keys_ is not taken back, so nothing
// may be parsed afterwards.
void RecordParser::KeepWhatTheChecksVouchFor() {
    d_.records.resize(recordsGood_);
    d_.keys.resize(keysGood_);
    d_.mice.resize(miceGood_);
    d_.texts.resize(textsGood_);
    d_.checks.resize(checksGood_);
    passes_ = passesGood_;
}

}  // namespace

Demo Parse(const std::string& bytes, const std::string& path) {
    Demo d;
    d.path = path;
    RecordParser records(bytes, ParseHeader(bytes, path, d.header), d);
    try {
        // A file cut exactly between two records stops here without an exception and is treated
        // like one cut inside a record: with the last check at pass 60 and the cut after pass 75,
        // 60 passes remain.
        while (!records.AtEnd() && records.Next()) {}
    } catch (const Truncated&) {
        // Cut short: only what a check vouches for is played.
    } catch (const Bad& b) {
        throw Damaged(path, "damaged: " + b.why);
    }
    if (!d.complete) records.KeepWhatTheChecksVouchFor();
    d.passes = records.Passes();
    return d;
}

Demo Load(const std::string& path) {
    std::string bytes, why;
    if (!ReadInputFile(path, kMaxDemoBytes, bytes, why)) {
        throw DemoError(DemoError::Kind::Unreadable, path + ": cannot read the demo: " + why);
    }
    try {
        return Parse(bytes, path);
    } catch (const std::bad_alloc&) {
        // A file within the size limit can still unfold into far more memory: a key record of four
        // bytes stores a whole snapshot.
        throw DemoError(DemoError::Kind::Damaged, path + ": too large to load");
    }
}

}  // namespace kelvo::demo
