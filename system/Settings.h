// The player's settings: window or full screen, the scaling of the picture,
// the sound's volume and mute. They are kept in
// $XDG_CONFIG_HOME/kelvo/kelvo.conf (~/.config/kelvo/ when the variable is
// unset), a short commented file of key = value lines, written whole as the
// score table is. A damaged file never stops the game: it is set aside
// beside its name and the defaults are used. Options on the command line
// count for their run only; what the player changes while playing (Alt+Enter,
// the sound keys) is written back.
#pragma once

#include <cstdint>
#include <string>

#include "system/GameFiles.h"

namespace kelvo {

enum class Scaling {
    Sharp,    // whole multiples with nearest pixels, then smoothly to fit
    Integer,  // whole multiples only
    Smooth,   // smoothly to fit
};

struct Settings {
    bool fullscreen = true;
    Scaling scaling = Scaling::Sharp;
    int32_t volume = 100;  // percent
    bool mute = false;
    bool operator==(const Settings&) const = default;
};

// A volume key changes the volume by this much.
constexpr int32_t kVolumeStep = 10;
// A settings file is a few short lines; anything near this size is not one.
constexpr int64_t kMaxSettingsBytes = 64 * 1024;

// kelvo.conf in the player's configuration folder. Throws GameFailure when
// neither XDG_CONFIG_HOME nor a home folder is known.
std::string SettingsPath(const Environment& env);

// The settings a file's text gives, over the defaults for what it leaves
// out. False, with why naming the line and what is wrong with it, when the
// text is not settings: a line that is not key = value, a key the game does
// not know, a value out of range.
bool ParseSettings(const std::string& text, Settings& out, std::string& why);
// The file's text, with a comment above each key saying what it takes.
std::string FormatSettings(const Settings& settings);

// The settings in the file, or the defaults when there is none. A file that
// cannot be read or is damaged is named in `notice` (empty when all went
// well); a damaged one is renamed beside itself (kelvo.conf.damaged, or
// .damaged.2 and on when that is taken) so that the next write does not
// lose it. Never throws.
Settings LoadSettings(const std::string& path, std::string& notice);
// Writes the file whole, making its folder; false with why when it cannot.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& why);

// One run's settings and the file they came from: the run starts from the
// file with the command line's choices over it; each change the player makes
// while playing is written to the file, field by field, so that an option
// given for the run alone never reaches the file.
class KeptSettings {
public:
    // path: empty when there is no file to keep them in.
    KeptSettings(std::string path, const Settings& inFile, const Settings& forRun)
        : path_(std::move(path)), file_(inFile), run_(forRun) {}

    const Settings& Run() const { return run_; }
    const Settings& File() const { return file_; }
    // The run's settings are now `now`: what differs from before goes to the
    // file. Returns false, with why, when the file cannot be written; the run
    // goes on with them all the same.
    bool Changed(const Settings& now, std::string& why);

private:
    std::string path_;
    Settings file_;
    Settings run_;
};

}  // namespace kelvo
