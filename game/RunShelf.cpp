/*
 * Keeps one recorded run per row of the score table, in files whose names are computed from the
 * rows, so no index is stored. ShelveRuns writes the new run first, then lists the folder and
 * removes run files that no row of the given table names. RunFileName and ShelveRuns must number
 * equal rows the same way, through SameKey and FileName, or a run just written would be swept
 * away. IsRunFileName decides what the sweep may touch.
 */
#include "game/RunShelf.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Fnv1a.h"
#include "system/FileReplacement.h"
#include "system/FolderFiles.h"

namespace kelvo {

namespace {

constexpr std::string_view kPrefix = "run-", kSuffix = ".demo";

uint64_t NameHash(const std::string& name) {
    Fnv64 h;
    h.Add(name.data(), name.size());
    return h.Value();
}

// Compares the hashes, not the names, because the file name carries only the hash: names that
// collide are then numbered apart instead of sharing a file.
bool SameKey(const tHighScore& a, const tHighScore& b) {
    return a.Score == b.Score && NameHash(a.Name) == NameHash(b.Name);
}

std::string FileName(const tHighScore& row, int32_t k) {
    char b[64];
    // The longest result has 49 characters, with an 11-character score and k, so it fits the
    // buffer.
    std::snprintf(b, sizeof b, "run-%" PRId32 "-%016" PRIx64 "-%" PRId32 ".demo", row.Score, NameHash(row.Name), k);
    return b;
}

// Digits from `at`, at least one and at most max; advances at.
bool Digits(std::string_view s, size_t& at, size_t max) {
    size_t n = 0;
    while (at < s.size() && n < max && s[at] >= '0' && s[at] <= '9') ++at, ++n;
    // A further digit after max of them is a failure, not a stop: with max 2, "123" is refused.
    return n > 0 && !(at < s.size() && s[at] >= '0' && s[at] <= '9');
}

// A temporary file of a run's file left by a killed write: the run's name.
std::string_view RunOfTemporary(std::string_view entry) {
    // "." name ".kelvo-" six letters ".tmp"
    constexpr size_t kTail = std::string_view(".kelvo-").size() + 6 + std::string_view(".tmp").size();
    // The tail is 7 + 6 + 4 = 17 characters, so an entry of 18 or fewer has no room for a name
    // between the dot and the tail. The view returned points into entry.
    if (entry.size() <= 1 + kTail || entry[0] != '.') return {};
    const std::string_view name = entry.substr(1, entry.size() - 1 - kTail);
    if (!IsRunFileName(name) || !IsTemporaryName(std::string(entry), std::string(name))) return {};
    return name;
}

}  // namespace

std::string RunFolderOf(const std::string& highScoresFile) {
    const size_t slash = highScoresFile.rfind('/');
    // "scores.txt" gives "./replays", "data/scores.txt" gives "data/replays", and a file directly
    // under the root gives "/replays".
    const std::string folder = slash == std::string::npos ? "." : highScoresFile.substr(0, slash);
    return (folder.empty() ? "" : folder) + "/replays";
}

std::string RunFileName(const HighScoreTable& table, int32_t rank) {
    const tHighScore& row = table(rank);
    int32_t k = 1;
    // Counts the equal rows above: if rows 2 and 4 are alike, row 2 has k 1 and row 4 has k 2.
    for (int32_t i = 1; i < rank; ++i) k += SameKey(table(i), row);
    return FileName(row, k);
}

std::string KeptRunOf(const std::string& highScoresFile, const HighScoreTable& table, int32_t rank) {
    std::string file = RunFolderOf(highScoresFile) + "/" + RunFileName(table, rank);
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? file : std::string();
}

bool IsRunFileName(std::string_view entry) {
    if (entry.size() < kPrefix.size() + kSuffix.size() || entry.substr(0, kPrefix.size()) != kPrefix) return false;
    if (entry.substr(entry.size() - kSuffix.size()) != kSuffix) return false;
    const std::string_view s = entry.substr(0, entry.size() - kSuffix.size());
    size_t at = kPrefix.size();
    if (at < s.size() && s[at] == '-') ++at;
    // Ten digits are enough for the magnitude of any int32_t score.
    if (!Digits(s, at, 10) || at >= s.size() || s[at++] != '-') return false;
    for (int k = 0; k < 16; ++k, ++at) {
        if (at >= s.size() || !((s[at] >= '0' && s[at] <= '9') || (s[at] >= 'a' && s[at] <= 'f'))) return false;
    }
    if (at >= s.size() || s[at++] != '-' || !Digits(s, at, 2)) return false;
    // Nothing may follow k, so a file with a longer name is not taken for a run and the sweep
    // leaves it alone.
    return at == s.size();
}

std::string ShelveRuns(const std::string& highScoresFile, const HighScoreTable& table, const tHighScore& entry,
                       const std::string* run) {
    const std::string folder = RunFolderOf(highScoresFile);
    std::string problems, why;
    auto problem = [&](const std::string& file, const std::string& what) {
        if (!problems.empty()) problems += "; ";
        problems += file + ": " + what;
    };
    std::array<std::string, 10> kept;
    for (int32_t i = 1; i <= 10; ++i) kept[static_cast<size_t>(i - 1)] = RunFileName(table, i);
    if (run) {
        // The last of the rows like it: a row of the same score and name that
        // fell out leaves its file to this one.
        int32_t k = 0;
        // With one equal row already in the table, k becomes 2 and that row's file 1 is not
        // overwritten. An entry that did not enter counts 0 and is written as 1, a name no row
        // keeps, so the sweep below removes it.
        for (int32_t i = 1; i <= 10; ++i) k += SameKey(table(i), entry);
        const std::string file = folder + "/" + FileName(entry, std::max(k, 1));
        if (!MakeFolder(folder, why)) {
            problem(folder, "cannot make the folder: " + why);
        } else if (!WriteFileWhole(file, *run, why)) {
            problem(file, "cannot write the run: " + why);
        }
    }
    std::vector<std::string> entries;
    // Without a listing there is nothing to sweep, but problems from the write above are still
    // returned.
    if (!FolderEntries(folder, entries, why)) {
        problem(folder, "cannot read the folder: " + why);
        return problems;
    }
    for (const std::string& name : entries) {
        // Comes before the run-name test, which refuses the leading dot and would skip these
        // leftovers.
        if (const std::string_view of = RunOfTemporary(name); !of.empty()) {
            RemoveStaleTemporaries(folder, std::string(of));
            continue;
        }
        if (!IsRunFileName(name) || std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
        // A failed removal is noted and the sweep goes on with the other entries.
        if (!RemoveFile(folder + "/" + name, why)) problem(folder + "/" + name, "cannot remove the run: " + why);
    }
    return problems;
}

}  // namespace kelvo
