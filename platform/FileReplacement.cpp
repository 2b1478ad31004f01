#include "platform/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace kelvo {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

// name is base followed by a dot and the six letters or digits mkstemp adds.
bool IsTemporaryOf(const char* name, const std::string& base) {
    if (std::strncmp(name, base.c_str(), base.size()) != 0 || name[base.size()] != '.') return false;
    const char* tail = name + base.size() + 1;
    for (int k = 0; k < 6; ++k) {
        const char c = tail[k];
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return tail[6] == '\0';
}

// Temporary files of base that an earlier replacement left when it was
// killed. Every replacement holds a lock on its temporary file while it
// writes, so one that is still locked belongs to a save going on now.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, base)) continue;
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

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
    target_ = path;
    Prepare(path);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool FileReplacement::Fail(int error) { return Fail(std::string(std::strerror(error))); }

bool FileReplacement::Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
}

void FileReplacement::Prepare(const std::string& path) {
    if (const int error = FollowLinks(path, target_)) {
        Fail(error);
        return;
    }
    // The file's own permissions decide: a file the player may not write is
    // not replaced, whatever the folder allows.
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
        return;
    }
    int existing = -1;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            Fail(S_ISDIR(old.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
            return;
        }
        existing = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (existing < 0) {
            Fail(errno);
            return;
        }
    }
    RemoveStaleTemporaries(FolderOf(target_), NameOf(target_));

    const auto inPlace = [&] {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
        fd_ = existing;
        inPlace_ = true;
    };
    temp_ = target_ + ".XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        // A folder the player may not write: the table the player may write
        // is written where it is.
        if (existing >= 0 && (error == EACCES || error == EPERM || error == EROFS)) {
            inPlace();
            return;
        }
        if (existing >= 0) ::close(existing);
        Fail(error);
        return;
    }
    ::flock(fd_, LOCK_EX);
    if (!exists) {
        if (::fchmod(fd_, 0644) != 0) Fail(errno);
        return;
    }
    // The new file must be the old one's: its owner and group, then its mode
    // (a change of owner clears the set-id bits, so the mode comes after).
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0) {
        ::close(existing);
        Fail(errno);
        return;
    }
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        // Only its owner could make such a file: write the file itself.
        inPlace();
        return;
    }
    ::close(existing);
    if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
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

bool FileReplacement::Write(const char* data, size_t n) {
    if (Failed()) return false;
    // Written in place, the file was opened at its start and is written in
    // order, so its length is what was written.
    if (const int error = WriteAll(fd_, data, n)) return Fail(error);
    written_ += static_cast<long long>(n);
    return true;
}

bool FileReplacement::Commit() {
    if (Failed()) return false;
    if (inPlace_ && ::ftruncate(fd_, written_) != 0) return Fail(errno);
    if (::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (!inPlace_ && std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    return true;
}

}  // namespace kelvo
