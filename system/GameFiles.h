// Where the game's files are. Beside the executable when its data is there
// (a build tree, an unpacked folder): the game reads and writes there, the
// score table included. Otherwise the game is installed: the read-only data
// lies in the data folder found relative to the executable, so that a prefix
// can move, and the player's score table in $XDG_DATA_HOME/kelvo
// (~/.local/share/kelvo), made from the shipped default at the first start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo {

// The table is ten short lines, and only they are read; 1 MiB still takes
// names longer than any screen shows and lines after the tenth, while a file
// that never ends is refused before it is read.
constexpr int64_t kMaxHighScoreFileBytes = int64_t{1} << 20;

// The score table's name, beside the program or in the player's folder.
constexpr const char* kHighScoreFileName = "hscores.dat";

struct GameFiles {
    std::string dataFolder;      // the bitmaps, the waves and the shipped score table
    std::string highScoresFile;  // the table the game reads and rewrites
    bool installed = false;
};

// An environment variable's value, or null when it is not set.
using Environment = std::function<const char*(const char*)>;

// The player's own folder for a kind of file, as the base directory rules
// have it: `variable` (XDG_DATA_HOME, XDG_CONFIG_HOME) when it names an
// absolute path, else the home folder followed by `underHome`. Throws
// GameFailure naming `what` when no home is known.
std::string PlayerFolder(const Environment& env, const char* variable, const char* underHome, const std::string& what);
// Makes the folder and those above it, private to the player; throws
// GameFailure naming the folder that failed and `what` it is for.
void MakePlayerFolders(const std::string& folder, const std::string& what);

// Everything in `folder`, the score table too.
GameFiles BesideExecutable(const std::string& folder);

// The installed data folder for an executable in `exeFolder`
// (<prefix>/share/kelvo for <prefix>/bin/kelvo).
std::string InstalledDataFolder(const std::string& exeFolder);

// Beside the executable when its data is there or nowhere else; installed
// when only the installed data folder holds it. Throws GameFailure when
// installed and no home folder is known. Without `env`, the process's own.
GameFiles LocateGameFiles(const std::string& exeFolder, const Environment& env);
GameFiles LocateGameFiles(const std::string& exeFolder);

// Installed and without a score table yet: makes its folders and copies the
// shipped table there. A table already there is never touched, however
// damaged: the game's load names it. Throws GameFailure naming the folder or
// file that failed.
void PrepareHighScores(const GameFiles& files);

}  // namespace kelvo
