/*
 * Reads regular files of bounded size through one descriptor. Open must succeed first: it sets the
 * limit and the length, and Read and ReadRest then go on from the same position, adding what they
 * read to read_. A failed Open closes the descriptor, after which both reads return false; a
 * failed read leaves it open until the next Open or the destructor. ReadInputFile runs the whole
 * sequence for one file.
 */
#include "system/InputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelvo {

namespace {

// Empty for a regular file, else what it is instead.
std::string NotAFile(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "it is a named pipe, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
    if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string TooLong(int64_t size, int64_t limit) {
    return "it is " + std::to_string(size) + " bytes long, more than the " + std::to_string(limit) +
           " such a file can be";
}

}  // namespace

InputFile::~InputFile() { Close(); }

void InputFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks it closed, so that a later Close, such as the destructor's after a failed Open, cannot
    // close a number since given to another file.
    fd_ = -1;
}

bool InputFile::Fail(const std::string& why) {
    why_ = why;
    Close();
    return false;
}

bool InputFile::Open(const std::string& path, int64_t maxBytes) {
    Close();
    why_.clear();
    size_ = read_ = 0;
    limit_ = maxBytes;
    // Looked at before it is opened, so that no device is ever opened; looked
    // at again once open, in case it was swapped in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Fail(std::strerror(errno));
    if (std::string no = NotAFile(st); !no.empty()) return Fail(no);
    if (st.st_size > maxBytes) return Fail(TooLong(st.st_size, maxBytes));
    // Should a named pipe take the file's place after the first check, O_NONBLOCK keeps open from
    // waiting for a writer, and fstat then refuses it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return Fail(std::strerror(errno));
    if (::fstat(fd_, &st) != 0) return Fail(std::strerror(errno));
    if (std::string no = NotAFile(st); !no.empty()) return Fail(no);
    if (st.st_size > maxBytes) return Fail(TooLong(st.st_size, maxBytes));
    size_ = st.st_size;
    return true;
}

bool InputFile::Read(void* out, size_t n) {
    if (fd_ < 0) return false;
    auto* p = static_cast<char*>(out);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd_, p + done, n - done);
        if (got > 0) {
            // read may give less than asked: for n = 10, a first read of 4 leaves 6 to fetch at p
            // + 4.
            done += static_cast<size_t>(got);
        } else if (got == 0) {
            why_ = "the file ends early";
            return false;
        } else if (errno != EINTR) {
            why_ = std::strerror(errno);
            return false;
        }
    }
    read_ += static_cast<int64_t>(n);
    return true;
}

bool InputFile::ReadRest(std::string& out) {
    if (fd_ < 0) return false;
    // The length at opening is a good guess, not a promise: the file may
    // shrink or grow while it is read, but never past the limit.
    out.reserve(out.size() + static_cast<size_t>(std::max<int64_t>(size_ - read_, 0)));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            why_ = std::strerror(errno);
            return false;
        }
        read_ += got;
        // Checked before the append: with a limit of 100, a file of 90 bytes that grows to 150
        // fails here and the chunk that crossed the limit stays out of out.
        if (read_ > limit_) {
            why_ = "it grew past the " + std::to_string(limit_) + " bytes such a file can be while it was read";
            return false;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
}

void InputFile::LockShared() {
    // Only an interrupted wait is tried again; any other error ends the loop without a lock.
    // Closing the descriptor releases the lock.
    while (fd_ >= 0 && ::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {}
}

bool ReadInputFile(const std::string& path, int64_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    InputFile f;
    if (f.Open(path, maxBytes) && f.ReadRest(out)) return true;
    why = f.Why();
    // ReadRest may have appended some chunks before it failed, so the partial contents are
    // dropped.
    out.clear();
    return false;
}

}  // namespace kelvo
