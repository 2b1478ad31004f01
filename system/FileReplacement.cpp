#include "system/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace kelvo {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them
// Another save replacing the file between our open and our lock sends us
// round again; this many rounds means something keeps swapping it.
constexpr int kMaxLockRounds = 1000;
constexpr int kNameLetters = 6;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file of path up to its six letters: beside it, so that a
// rename can make it the file.
std::string TemporaryBase(const std::string& path) { return FolderOf(path) + "/" + TemporaryPrefix(NameOf(path)); }

bool LetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The file path names once its links are followed; a link to nothing names
// the file it would make. 0 or the error.
int FollowLinks(std::string path, std::string& target) {
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return 0;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) return n < 0 ? errno : ENOENT;
        const std::string to(link, static_cast<size_t>(n));
        path = to[0] == '/' ? to : FolderOf(path) + "/" + to;
    }
    return ELOOP;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Blocks until fd holds the exclusive lock. A file system without locks
// (some network ones) is written unlocked, as it was before locks existed.
int LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return 0;
        return errno;
    }
    return 0;
}

std::string RandomLetters() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string s;
    for (int k = 0; k < kNameLetters; ++k) s += kLetters[pick(random)];
    return s;
}

int PWriteAll(int fd, const char* data, size_t n, off_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, n, at);
        if (w > 0) {
            data += w;
            n -= static_cast<size_t>(w);
            at += w;
        } else if (w == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// The first n bytes of fd into out; 0 or the error.
int PReadAll(int fd, std::string& out, size_t n) {
    out.resize(n);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(got));
        if (r > 0) {
            got += static_cast<size_t>(r);
        } else if (r == 0) {
            break;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    out.resize(got);
    return 0;
}

}  // namespace

std::string TemporaryPrefix(const std::string& name) { return "." + name + ".kelvo-"; }

bool IsTemporaryName(const std::string& entry, const std::string& name) {
    const std::string prefix = TemporaryPrefix(name);
    const size_t suffix = std::strlen(kTemporarySuffix);
    if (entry.size() != prefix.size() + kNameLetters + suffix) return false;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    if (entry.compare(prefix.size() + kNameLetters, suffix, kTemporarySuffix) != 0) return false;
    return std::all_of(entry.begin() + static_cast<ptrdiff_t>(prefix.size()),
                       entry.begin() + static_cast<ptrdiff_t>(prefix.size() + kNameLetters), LetterOrDigit);
}

// Every replacement holds a lock on its temporary file from before it has a
// name until it is renamed, so one that is still locked belongs to a save
// going on now; and this runs only under the file's own lock.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

int MakeLockedTemporary(const std::string& path, std::string& temp) {
    const std::string base = TemporaryBase(path);
    for (int round = 0; round < kMaxLockRounds; ++round) {
        temp = base + "XXXXXX" + kTemporarySuffix;
        const int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC);
        if (fd < 0) return -1;
        // Until the lock is ours a clean-up could take the file for a killed
        // run's: when the name no longer leads to it, make another.
        struct stat mine {
        }, named{};
        if (LockExclusive(fd) == 0 && ::fstat(fd, &mine) == 0 && ::stat(temp.c_str(), &named) == 0 &&
            SameFile(mine, named)) {
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

FileReplacement::FileReplacement(const std::string& path) {
    target_ = path;
    Prepare(path);
}

FileReplacement::~FileReplacement() {
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    if (fd_ >= 0) ::close(fd_);
    if (existing_ >= 0) ::close(existing_);
}

bool FileReplacement::Fail(int error) { return Fail(std::string(std::strerror(error))); }

bool FileReplacement::Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
}

int FileReplacement::LockTarget() {
    for (int round = 0; round < kMaxLockRounds; ++round) {
        struct stat before {};
        if (::stat(target_.c_str(), &before) != 0) {
            if (errno != ENOENT) Fail(errno);
            return -1;
        }
        // The file's own permissions decide: a file the player may not
        // write is not replaced, whatever the folder allows.
        if (!S_ISREG(before.st_mode)) {
            Fail(S_ISDIR(before.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
            return -1;
        }
        const int fd = ::open(target_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            Fail(errno);
            return -1;
        }
        struct stat mine {
        }, now{};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            Fail(S_ISREG(mine.st_mode) ? std::strerror(errno) : "it is not a regular file");
            ::close(fd);
            return -1;
        }
        if (const int error = LockExclusive(fd)) {
            Fail(error);
            ::close(fd);
            return -1;
        }
        // A save that held the lock before us renamed a new file over the
        // one we locked: lock that one instead.
        if (::stat(target_.c_str(), &now) == 0 && SameFile(mine, now)) return fd;
        ::close(fd);
    }
    Fail("the file keeps being replaced by another program");
    return -1;
}

void FileReplacement::Prepare(const std::string& path) {
    if (const int error = FollowLinks(path, target_)) {
        Fail(error);
        return;
    }
    existing_ = LockTarget();
    if (Failed()) return;
    if (existing_ >= 0) RemoveStaleTemporaries(FolderOf(target_), NameOf(target_));

    if (!MakeTemporary()) {
        const int error = errno;
        // A folder the player may not write: the table the player may write
        // is written where it is.
        if (existing_ >= 0 && (error == EACCES || error == EPERM || error == EROFS)) {
            GoInPlace();
            return;
        }
        Fail(error);
        return;
    }
    if (existing_ < 0) {
        if (::fchmod(fd_, 0644) != 0) Fail(errno);
        return;
    }
    // The new file must be the old one's: its owner and group, then its mode
    // (a change of owner clears the set-id bits, so the mode comes after).
    struct stat old {
    }, mine{};
    if (::fstat(existing_, &old) != 0 || ::fstat(fd_, &mine) != 0) {
        Fail(errno);
        return;
    }
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        // Only its owner could make such a file: write the file itself.
        GoInPlace();
        return;
    }
    if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
}

bool FileReplacement::MakeTemporary() {
#ifdef O_TMPFILE
    // A file without a name, locked before it gets one at Commit: no
    // clean-up can ever take it for a killed run's.
    fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        unnamed_ = true;
        if (const int error = LockExclusive(fd_)) Fail(error);
        return true;
    }
    // File systems without unnamed files make a named one below.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
    fd_ = MakeLockedTemporary(target_, temp_);
    if (fd_ < 0) {
        temp_.clear();
        return false;
    }
    return true;
}

void FileReplacement::GoInPlace() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    inPlace_ = true;
}

int WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w > 0) {
            data += w;
            n -= static_cast<size_t>(w);
        } else if (w == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

bool FileReplacement::ReadCurrent(std::string& out, int64_t maxBytes) {
    out.clear();
    if (Failed()) return false;
    if (existing_ < 0) return true;
    struct stat st {};
    if (::fstat(existing_, &st) != 0) return Fail(errno);
    if (st.st_size > maxBytes) {
        return Fail("it is " + std::to_string(st.st_size) + " bytes long, more than the " + std::to_string(maxBytes) +
                    " such a file can be");
    }
    if (const int error = PReadAll(existing_, out, static_cast<size_t>(st.st_size))) return Fail(error);
    return true;
}

bool FileReplacement::Write(const char* data, size_t n) {
    if (Failed()) return false;
    contents_.append(data, n);
    return true;
}

bool FileReplacement::NameTemporary() {
    const std::string base = TemporaryBase(target_);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int round = 0; round < kMaxLockRounds; ++round) {
        temp_ = base + RandomLetters() + kTemporarySuffix;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        int error = errno;
        // Without /proc, a program allowed to may name the file itself.
        if (error == ENOENT && ::linkat(fd_, "", AT_FDCWD, temp_.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (error == ENOENT) error = errno;
        if (error != EEXIST) {
            temp_.clear();
            return Fail(error);
        }
    }
    temp_.clear();
    return Fail(EEXIST);
}

bool FileReplacement::CommitInPlace() {
    struct stat st {};
    if (::fstat(existing_, &st) != 0) return Fail(errno);
    std::string old;
    if (const int error = PReadAll(existing_, old, static_cast<size_t>(st.st_size))) return Fail(error);
    const size_t n = contents_.size(), o = old.size();
    const auto putBack = [&] {
        PWriteAll(existing_, old.data(), o, 0);
        if (::ftruncate(existing_, static_cast<off_t>(o)) == 0) ::fsync(existing_);
    };
    // The room first, after the old contents, whose first ten lines are
    // all that is read: a full disk or a size limit fails here, before the
    // first old byte has changed.
    if (n > o) {
        if (const int error = PWriteAll(existing_, contents_.data() + o, n - o, static_cast<off_t>(o))) {
            if (::ftruncate(existing_, static_cast<off_t>(o)) == 0) ::fsync(existing_);
            return Fail(error);
        }
    }
    // Over room the file already holds, so no more is needed.
    if (const int error = PWriteAll(existing_, contents_.data(), std::min(n, o), 0)) {
        putBack();
        return Fail(error);
    }
    if (n < o && ::ftruncate(existing_, static_cast<off_t>(n)) != 0) {
        const int error = errno;
        putBack();
        return Fail(error);
    }
    if (::fsync(existing_) != 0) return Fail(errno);
    committed_ = true;
    return true;
}

bool FileReplacement::Commit() {
    if (Failed()) return false;
    if (inPlace_) return CommitInPlace();
    if (const int error = WriteAll(fd_, contents_.data(), contents_.size())) return Fail(error);
    if (::fsync(fd_) != 0) return Fail(errno);
    if (unnamed_ && !NameTemporary()) return false;
    // The temporary file stays locked until it is the file.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    const int fd = fd_;
    fd_ = -1;
    ::close(fd);
    return true;
}

}  // namespace kelvo
