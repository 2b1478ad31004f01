// A run checked: a demo played headless, as fast as it goes and without a
// sound, to its recorded end, a pass at a time so that a viewer can show how
// far it has got. What it reached tells whether a score someone sends was
// really made: --verify prints it, the viewer shows a run only once its check
// is good.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/demo/DemoFormat.h"

namespace kelvo {

struct RunResult {
    // Played to its recorded end, as recorded.
    bool good = false;
    // The exit status of that: 0 when good, 2 when it cannot be used or was
    // cut short, 3 when the game does not play it as it was recorded.
    int status = 0;
    std::string why;          // when not good: what went wrong
    bool endsAtSave = false;  // it ends as its score is saved: the run of a score
    int64_t passes = 0;
    int32_t score = 0, level = 0;
    std::string name;  // the name typed for the table
    uint64_t state = 0;
    // The pass on which the last game it plays began (blnGameStarted was set).
    int64_t gameStart = 0;
};

class RunCheck {
public:
    // demo must outlive the check; the bitmaps come from assets. It plays
    // with the table the run recorded, held in memory.
    RunCheck(const demo::Demo& demo, const std::string& assets);
    ~RunCheck();
    RunCheck(const RunCheck&) = delete;
    RunCheck& operator=(const RunCheck&) = delete;

    // Plays up to n passes more; true once the run is over, however it ended.
    bool Step(int64_t n);
    bool Done() const;
    // Final once Done().
    const RunResult& Result() const;
    // The share of the recorded passes played, 0 to 1.
    double Progress() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// --verify: checks the file and prints
// verified=<file> score=<n> level=<n> passes=<n> state=<16 hex digits>[ name="..."]
// when it reaches its recorded end (status 0); otherwise says why on `err`.
int VerifyRun(const std::string& file, const std::string& assets, std::string& out, std::string& err,
              RunResult* result = nullptr);

// Text from a run fit to print or draw: what is not printable ASCII becomes '?'.
std::string Printable(const std::string& s);

}  // namespace kelvo
