// Replaces a file's contents whole, so that a failed write or a kill never
// costs the old contents. The file keeps what makes it the player's: a link
// is followed and the file it names is replaced, the file's own permissions
// decide whether it may be written, and its mode, owner and group carry over.
//
// A replacement holds an exclusive lock on the file from the moment it is
// made until it ends, so that a caller can read the file as it is now, change
// it and write it back while no other replacement of the same file (another
// game saving its score) runs in between.
//
// The new contents go to a temporary file beside the file, locked before it
// has a name, and are renamed over it. Where no such file can be made or
// given the file's owner (a folder the player may not write, a shared table
// of another user), the file is written in place: the room for the new
// contents is taken before the first old byte changes, and a write that
// fails puts the old bytes back, so the file always holds one whole version.
// Temporary files left by an earlier run that was killed are removed; only
// names of the program's own (TemporaryPrefix, six letters or digits,
// TemporarySuffix) that no lock holds are ever taken for such files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// Writes all n bytes to fd, going on after interruptions; 0, or the errno of
// the step that failed.
int WriteAll(int fd, const char* data, size_t n);

// The name of a temporary file of the file `name`: TemporaryPrefix(name),
// then six letters or digits, then kTemporarySuffix.
std::string TemporaryPrefix(const std::string& name);
constexpr const char* kTemporarySuffix = ".tmp";
// Whether a folder entry is a temporary file of the file `name`.
bool IsTemporaryName(const std::string& entry, const std::string& name);
// Makes a temporary file of path beside it, named as above, and takes its
// exclusive lock; it is made again when a clean-up removed it before the lock
// was ours. The descriptor with the file's name in temp, or -1 with errno.
int MakeLockedTemporary(const std::string& path, std::string& temp);
// Removes the temporary files of the file `name` in folder that an earlier
// run left when it was killed: those of the program's own naming, the
// player's, that no lock holds.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name);

class FileReplacement {
public:
    // Takes the file's lock and gets ready to write; Failed() tells whether
    // it can.
    explicit FileReplacement(const std::string& path);
    // Removes the temporary file unless Commit made it the file, and lets
    // the lock go.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Whether the file was there when the replacement began.
    bool Existed() const { return existing_ >= 0; }
    // The file's contents as they are under the lock, at most maxBytes;
    // false with Why() set when they cannot be read. Empty when the file did
    // not exist.
    bool ReadCurrent(std::string& out, int64_t maxBytes);

    bool Write(const char* data, size_t n);
    // The new contents become the file's.
    bool Commit();

    bool Failed() const { return !why_.empty(); }
    // The reason of the first step that failed ("Permission denied", ...).
    const std::string& Why() const { return why_; }
    // The file that is written: the path with its links followed.
    const std::string& Target() const { return target_; }

private:
    bool Fail(int error);
    bool Fail(const std::string& why);
    void Prepare(const std::string& path);
    int LockTarget();
    bool MakeTemporary();
    bool NameTemporary();
    bool CommitInPlace();
    void GoInPlace();

    std::string target_;
    std::string temp_;      // the temporary file's name, once it has one
    int existing_ = -1;     // the file itself, locked; -1 when it did not exist
    int fd_ = -1;           // the temporary file
    bool unnamed_ = false;  // the temporary file has no name yet
    bool inPlace_ = false;
    bool committed_ = false;
    std::string contents_;  // the new contents, written at Commit
    std::string why_;
};

}  // namespace kelvo
