// The runs of the scores in the browser: the game records itself as on the
// desktop and keeps its scores' runs in replays/ beside the table. The page
// stores them with the table, in the same transaction (the runs of the merged
// table's rows, page.js), and gives back at the start, or when another tab
// has stored, those this tab lacks; it can download a row's run and open a
// run file to watch it (the same files as the desktop's). While a run is
// watched the viewer takes the frames and the game waits.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace kelvo {
class frmKelvo;
}

namespace kelvo::web {

class Runs {
public:
    // Over the browser's platform; the runs stored in the browser are put
    // back first.
    explicit Runs(Platform& web);
    ~Runs();
    Runs(const Runs&) = delete;
    Runs& operator=(const Runs&) = delete;

    frmKelvo& Game();
    // The page's answer to the question, recorded as the game's own asking
    // would be.
    Answer Asked(Answer answer);
    // Takes the frame while a run is watched; false when it is the game's.
    bool Frame();
    // The runs the browser has stored that the folder lacks come into it.
    void TakeStoredRuns();
    // The names of the runs of the rows of a table's text, a line each.
    std::string RunNames(const std::string& tableText) const;
    // The folder the runs are kept in.
    const std::string& Folder() const;

    // For the page: the file of the run of the row at rank, or empty.
    std::string RunOfRank(int rank) const;
    // Watches the run in file; false when a run is watched already.
    bool Watch(const std::string& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::web
