// Replaces a file's contents whole, so that a failed write or a kill never
// costs the old contents: the new ones go to a temporary file beside the file
// and are renamed over it. The file keeps what makes it the player's: a link
// is followed and the file it names is replaced, the file's own permissions
// decide whether it may be written, and its mode, owner and group carry over.
// Where no temporary file can be made or given the file's owner (a folder the
// player may not write, a shared table of another user), the file is written
// in place instead. Temporary files left by an earlier run that was killed are
// removed.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo {

// Writes all n bytes to fd, going on after interruptions; 0, or the errno of
// the step that failed.
int WriteAll(int fd, const char* data, size_t n);

class FileReplacement {
public:
    // Gets ready to write; Failed() tells whether it can.
    explicit FileReplacement(const std::string& path);
    // Removes the temporary file unless Commit made it the file.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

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

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool inPlace_ = false;
    bool committed_ = false;
    long long written_ = 0;
    std::string why_;
};

}  // namespace kelvo
