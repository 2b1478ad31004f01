/*
 * Makes, lists, fills and empties a folder with plain POSIX calls. Each function returns false on
 * failure with the reason in why, and leaves why alone on success. Writing takes a locked
 * temporary file from FileReplacement.h and gives it the final name by a rename.
 */
#include "system/FolderFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/FileReplacement.h"

namespace kelvo {

bool MakeFolder(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    const int error = errno;
    struct stat st {};
    // mkdir gives EEXIST for anything of that name, so stat decides; it follows links, so a link
    // to a folder passes.
    if (error == EEXIST && ::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        why = "it is not a folder";
        return false;
    }
    why = std::strerror(error);
    return false;
}

bool FolderEntries(const std::string& path, std::vector<std::string>& names, std::string& why) {
    names.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        if (errno == ENOENT) return true;
        why = std::strerror(errno);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& why) {
    std::string temp;
    const int fd = MakeLockedTemporary(path, temp);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int error = WriteAll(fd, bytes.data(), bytes.size());
    // fchmod is not narrowed by the umask, so the mode is exactly 0644.
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    // Synced before the rename, so that after a crash the name does not lead to contents that
    // never reached the disk.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The temporary file stays locked until it has the file's name.
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    ::close(fd);
    if (error != 0) why = std::strerror(error);
    return error == 0;
}

bool RemoveFile(const std::string& path, std::string& why) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
}

}  // namespace kelvo
