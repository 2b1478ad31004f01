#include "system/GameFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "base/Failure.h"
#include "system/FileReplacement.h"
#include "system/InputFile.h"

#ifndef KELVO_DATA_FROM_BIN
#define KELVO_DATA_FROM_BIN "../share/kelvo"
#endif

namespace kelvo {

namespace {

// The first bitmap the game loads: where it lies, the data lies.
constexpr const char* kDataProbe = "myship.bmp";
constexpr const char* kTableWhat = "the high-score table";

bool HoldsData(const std::string& folder) {
    struct stat s {};
    return stat((folder + "/" + kDataProbe).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

std::string Why() { return std::strerror(errno); }

// A variable that names a folder counts only when it is an absolute path,
// as the base directory rules say of XDG_DATA_HOME.
const char* AbsoluteFolder(const Environment& env, const char* name) {
    const char* v = env(name);
    return v && v[0] == '/' ? v : nullptr;
}

std::string ReadDefaultTable(const std::string& path) {
    std::string text, why;
    if (!ReadInputFile(path, kMaxHighScoreFileBytes, text, why)) {
        throw GameFailure("cannot read the shipped high-score table " + path + ": " + why);
    }
    return text;
}

// Writes `contents` to a new file beside `path` and links it in place, so
// that the table appears whole or not at all and a table that another start
// made meanwhile stays as it is.
void CreateWhole(const std::string& path, const std::string& contents) {
    // Named and locked as a save's temporary file is, so that a save going
    // on at the same moment does not take it for one left by a killed run.
    std::string temp;
    const int fd = MakeLockedTemporary(path, temp);
    if (fd < 0) throw GameFailure("cannot create the high-score file " + path + ": " + Why());
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    int error = WriteAll(fd, contents.data(), contents.size());
    if (error == 0 && fsync(fd) != 0) error = errno;
    // The lock is held until the temporary file is the table or gone.
    if (error == 0 && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: the table was missing a moment ago.
        const bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
        error = errno;
        if (noLinks && std::rename(temp.c_str(), path.c_str()) == 0) {
            close(fd);
            return;
        }
    }
    std::remove(temp.c_str());
    close(fd);
    if (error != 0) {
        errno = error;
        throw GameFailure("cannot create the high-score file " + path + ": " + Why());
    }
}

}  // namespace

std::string PlayerFolder(const Environment& env, const char* variable, const char* underHome, const std::string& what) {
    if (const char* xdg = AbsoluteFolder(env, variable)) return xdg;
    if (const char* home = AbsoluteFolder(env, "HOME")) return home + std::string(underHome);
    // Started without HOME (from a service, say): the account's own folder.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir + std::string(underHome);
    }
    throw GameFailure("cannot find a folder for " + what + ": neither " + variable + " nor HOME is set");
}

// mkdir -p; folders made here are private to the player, as the base
// directory rules ask.
void MakePlayerFolders(const std::string& folder, const std::string& what) {
    std::string path;
    std::stringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        path += "/" + part;
        if (mkdir(path.c_str(), 0700) == 0) continue;
        const int error = errno;
        struct stat s {};
        if (error == EEXIST && stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) continue;
        errno = error == EEXIST ? ENOTDIR : error;
        throw GameFailure("cannot make the folder " + path + " for " + what + ": " + Why());
    }
}

GameFiles BesideExecutable(const std::string& folder) { return {folder, folder + "/" + kHighScoreFileName, false}; }

std::string InstalledDataFolder(const std::string& exeFolder) {
    return (std::filesystem::path(exeFolder) / KELVO_DATA_FROM_BIN).lexically_normal().string();
}

GameFiles LocateGameFiles(const std::string& exeFolder, const Environment& env) {
    const std::string data = InstalledDataFolder(exeFolder);
    // Neither place holding it, the game fails as before, naming the bitmap
    // it misses beside the executable.
    if (HoldsData(exeFolder) || !HoldsData(data)) return BesideExecutable(exeFolder);
    return {data, PlayerFolder(env, "XDG_DATA_HOME", "/.local/share", kTableWhat) + "/kelvo/" + kHighScoreFileName,
            true};
}

GameFiles LocateGameFiles(const std::string& exeFolder) {
    return LocateGameFiles(exeFolder, [](const char* name) -> const char* { return std::getenv(name); });
}

void PrepareHighScores(const GameFiles& files) {
    if (!files.installed) return;
    const std::string& table = files.highScoresFile;
    struct stat s {};
    if (lstat(table.c_str(), &s) == 0) return;
    if (errno != ENOENT && errno != ENOTDIR) {
        throw GameFailure("cannot reach the high-score file " + table + ": " + Why());
    }
    const std::string contents = ReadDefaultTable(files.dataFolder + "/" + kHighScoreFileName);
    MakePlayerFolders(std::filesystem::path(table).parent_path().string(), kTableWhat);
    CreateWhole(table, contents);
}

}  // namespace kelvo
