/*
 * Turns the settings into commented text and back, and carries them between the disk and the
 * running game. Loading parses the file whole or falls back to the defaults, setting a damaged
 * file aside; saving formats every setting anew and writes it through a FileReplacement.
 * ParseSettings has to accept what FormatSettings writes, so a new key needs a place in both, and
 * in the merge of KeptSettings::Changed as well.
 */
#include "system/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "base/Failure.h"
#include "system/FileReplacement.h"
#include "system/InputFile.h"

namespace kelvo {

namespace {

constexpr const char* kWhat = "the settings";

// These words are the ones ParseSettings compares with; one changed here alone would make the
// game's own file count as damaged.
const char* ScalingName(Scaling s) {
    switch (s) {
        case Scaling::Integer: return "integer";
        case Scaling::Smooth: return "smooth";
        case Scaling::Sharp: break;
    }
    return "sharp";
}

// Carriage returns go too, so a file with CRLF line ends reads the same. A string of blanks gives
// an empty one.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool YesNo(const std::string& v, bool& out) {
    if (v != "yes" && v != "no") return false;
    out = v == "yes";
    return true;
}

bool Percent(const std::string& v, int32_t& out) {
    // At most three digits get past this line, so stoi can neither throw nor overflow: "-5" and
    // "1000" stop here, "101" at the range check below, and "007" gives 7.
    if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    const int32_t n = std::stoi(v);
    if (n > 100) return false;
    out = n;
    return true;
}

// Beside the file, under a name nothing holds yet: the first damaged copy
// is never overwritten by a later one.
bool SetAside(const std::string& path, std::string& aside) {
    for (int n = 1; n <= 99; ++n) {
        aside = path;
        aside += ".damaged";
        if (n > 1) aside += '.' + std::to_string(n);
        // link fails with EEXIST when the name is taken, where rename would silently replace the
        // older copy. If the unlink fails, the file keeps both names and the result is false.
        if (::link(path.c_str(), aside.c_str()) == 0) return ::unlink(path.c_str()) == 0;
        if (errno == EEXIST) continue;
        // A file system without hard links.
        struct stat s {};
        // rename replaces what it finds, so the name is looked up first; lstat also sees a
        // symbolic link that points nowhere.
        if (::lstat(aside.c_str(), &s) == 0) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0;
    }
    return false;
}

}  // namespace

std::string SettingsPath(const Environment& env) {
    return PlayerFolder(env, "XDG_CONFIG_HOME", "/.config", kWhat) + "/kelvo/kelvo.conf";
}

bool ParseSettings(const std::string& text, Settings& out, std::string& why) {
    // Filled apart from out, which is assigned only once every line has passed: a bad last line
    // leaves the caller's settings as they were.
    Settings s;
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lands one past it,
        // which ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        const std::string l = Trimmed(raw);
        if (l.empty() || l[0] == '#') continue;
        const auto fail = [&](const std::string& what) {
            why = "line " + std::to_string(line) + ": " + what;
            return false;
        };
        if (l.find('\0') != std::string::npos) return fail("not text");
        const auto eq = l.find('=');
        if (eq == std::string::npos) return fail("not key = value");
        // The split is at the first '=', so "volume = 5 = 6" has the value "5 = 6" and is refused.
        // A key given twice is no error: the later line wins.
        const std::string key = Trimmed(l.substr(0, eq)), value = Trimmed(l.substr(eq + 1));
        if (key == "fullscreen" || key == "mute") {
            if (!YesNo(value, key == "mute" ? s.mute : s.fullscreen)) return fail(key + " is yes or no");
        } else if (key == "scaling") {
            if (value == "sharp") {
                s.scaling = Scaling::Sharp;
            } else if (value == "integer") {
                s.scaling = Scaling::Integer;
            } else if (value == "smooth") {
                s.scaling = Scaling::Smooth;
            } else {
                return fail("scaling is sharp, integer or smooth");
            }
        } else if (key == "volume") {
            if (!Percent(value, s.volume)) return fail("volume is a whole number from 0 to 100");
        } else {
            return fail("no setting is called \"" + key + "\"");
        }
    }
    out = s;
    return true;
}

std::string FormatSettings(const Settings& s) {
    const auto yesNo = [](bool b) { return b ? "yes" : "no"; };
    return std::string(
               "# Kelvo's settings, rewritten by the game when Alt+Enter or the sound keys\n"
               "# change them. Options on the command line count for one run only.\n"
               "\n"
               "# Full screen (yes) or a window (no).\n"
               "fullscreen = ") +
           yesNo(s.fullscreen) +
           "\n"
           "# The picture's scaling: sharp (whole multiples, then smoothly to fit),\n"
           "# integer (whole multiples only) or smooth.\n"
           "scaling = " +
           ScalingName(s.scaling) +
           "\n"
           "# The sound's volume, 0 to 100.\n"
           "volume = " +
           std::to_string(s.volume) +
           "\n"
           "# No sound at all: yes or no.\n"
           "mute = " +
           yesNo(s.mute) + "\n";
}

Settings LoadSettings(const std::string& path, std::string& notice) {
    notice.clear();
    Settings s;
    struct stat st {};
    // Only a missing file is passed over in silence. After any other failure st is still all
    // zeros, so the S_ISREG test below does not take it for a regular file.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return s;
    std::string text, why;
    if (!ReadInputFile(path, kMaxSettingsBytes, text, why)) {
        // A folder, a file the player may not read: named, and left alone.
        notice = "cannot read the settings file " + path + ": " + why + "; playing with the defaults";
        // A regular file over the size limit goes on to be set aside like one that does not parse,
        // and its notice is replaced below.
        if (!S_ISREG(st.st_mode) || st.st_size <= kMaxSettingsBytes) return s;
    } else if (ParseSettings(text, s, why)) {
        return s;
    }
    s = Settings{};
    std::string aside;
    if (SetAside(path, aside)) {
        notice = "the settings file " + path + " is damaged (" + why + "); it is kept as " + aside +
                 " and the defaults are used";
    } else {
        notice = "the settings file " + path + " is damaged (" + why + ") and cannot be set aside (" +
                 std::strerror(errno) + "); the defaults are used";
    }
    return s;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string& why) {
    try {
        MakePlayerFolders(std::filesystem::path(path).parent_path().string(), kWhat);
    } catch (const GameFailure& e) {
        why = e.what();
        return false;
    }
    const std::string text = FormatSettings(settings);
    FileReplacement file(path);
    // Commit runs only after a complete write, and the one Failed test after it covers opening,
    // writing and committing alike.
    if (!file.Failed() && file.Write(text.data(), text.size())) file.Commit();
    if (!file.Failed()) return true;
    why = "cannot write the settings file " + file.Target() + ": " + file.Why();
    return false;
}

bool KeptSettings::Changed(const Settings& now, std::string& why) {
    const Settings before = file_;
    // Each field is compared with the run, not with the file. With a window in the file and
    // --fullscreen for the run, turning the volume from 100 to 90 writes volume = 90 and leaves
    // fullscreen = no.
    if (now.fullscreen != run_.fullscreen) file_.fullscreen = now.fullscreen;
    if (now.scaling != run_.scaling) file_.scaling = now.scaling;
    if (now.volume != run_.volume) file_.volume = now.volume;
    if (now.mute != run_.mute) file_.mute = now.mute;
    // Both sets move on before the write, so a failed one is not tried again for the same
    // settings; the next change that alters file_ writes it whole, this change included.
    run_ = now;
    if (file_ == before || path_.empty()) return true;
    return SaveSettings(path_, file_, why);
}

}  // namespace kelvo
