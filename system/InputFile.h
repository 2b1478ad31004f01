// A file the game reads: the bitmaps, the waves, the high-score table, a demo,
// a map. They come from outside the program, so each must be a regular file no
// larger than its kind can be; a folder, a named pipe, a device or a file of
// absurd size is refused with the reason, never waited on or read into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path for reading, following links, without ever blocking. False,
    // with Why() set, when it is missing, unreadable, not a regular file or
    // longer than maxBytes.
    bool Open(const std::string& path, int64_t maxBytes);
    // The length the file had when it was opened.
    int64_t Size() const { return size_; }
    // Reads exactly n bytes on from the last read; false at the end of the
    // file or on an error.
    bool Read(void* out, size_t n);
    // Appends the rest of the file to out, never more than the limit.
    bool ReadRest(std::string& out);
    // Waits for a shared lock of the file, so that no replacement that
    // writes it in place is half done while it is read (FileReplacement.h).
    // A file system without locks is read unlocked.
    void LockShared();
    // Why the last step failed, as the end of a sentence that names the file:
    // "No such file or directory", "it is a folder, not a file", ...
    const std::string& Why() const { return why_; }

private:
    bool Fail(const std::string& why);
    void Close();

    int fd_ = -1;
    int64_t size_ = 0;
    int64_t limit_ = 0;
    int64_t read_ = 0;
    std::string why_;
};

// The whole file into out (replacing what it held, keeping its capacity);
// false with why set as InputFile::Why.
bool ReadInputFile(const std::string& path, int64_t maxBytes, std::string& out, std::string& why);

}  // namespace kelvo
