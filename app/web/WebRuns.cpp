#include "app/web/WebRuns.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/RunKeeping.h"
#include "app/RunViewer.h"
#include "game/RunShelf.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoFormat.h"
#include "system/FolderFiles.h"
#include "system/InputFile.h"

namespace kelvo::web {

namespace {

constexpr const char* kStoredRuns = "/persist/replays";

Runs* theRuns = nullptr;

// The question is the page's; its answer comes back through this box, so
// that the recording keeps it as the game's own asking.
class AnsweredBox : public MessageBox {
public:
    explicit AnsweredBox(MessageBox& page) : page_(page) {}
    Answer AskYesNoCancel(const std::string&, const std::string&) override { return answer; }
    void ShowOk(const std::string& title, const std::string& text) override { page_.ShowOk(title, text); }
    Answer answer = Answer::Cancel;

private:
    MessageBox& page_;
};

// Every run file of from that to lacks or holds otherwise goes there, and
// to's runs that from has not go.
void Mirror(const std::string& from, const std::string& to) {
    std::vector<std::string> have, had;
    std::string why, bytes, old;
    if (!FolderEntries(from, have, why) || !FolderEntries(to, had, why)) return;
    if (!MakeFolder(to, why)) return;
    for (const std::string& name : have) {
        if (!IsRunFileName(name) || !ReadInputFile(from + "/" + name, demo::kMaxDemoBytes, bytes, why)) continue;
        if (ReadInputFile(to + "/" + name, demo::kMaxDemoBytes, old, why) && old == bytes) continue;
        WriteFileWhole(to + "/" + name, bytes, why);
    }
    for (const std::string& name : had) {
        if (IsRunFileName(name) && std::find(have.begin(), have.end(), name) == have.end()) {
            RemoveFile(to + "/" + name, why);
        }
    }
}

}  // namespace

struct Runs::Impl {
    explicit Impl(Platform& web)
        : box(web.messageBox),
          base{web.display, web.keyboard, web.mouse,         web.audio,         web.clock,
               web.random,  box,          web.programFolder, web.highScoresFile},
          folder(RunFolderOf(web.highScoresFile)),
          recorded(base, [](const std::string& line) { std::fprintf(stderr, "kelvo: %s\n", line.c_str()); }) {
        recorded.OnWatch([this](const HighScoreTable& table, int32_t rank) {
            const std::string file = folder + "/" + RunFileName(table, rank);
            struct stat st {};
            if (!viewer && ::stat(file.c_str(), &st) == 0) {
                viewer = std::make_unique<RunViewer>(base, file, RunRow{rank, table(rank)});
            }
        });
    }

    AnsweredBox box;
    Platform base;
    std::string folder;
    RecordedGame recorded;
    std::unique_ptr<RunViewer> viewer;
};

Runs::Runs(Platform& web) {
    Mirror(kStoredRuns, RunFolderOf(web.highScoresFile));
    impl_ = std::make_unique<Impl>(web);
    theRuns = this;
}

Runs::~Runs() { theRuns = nullptr; }

frmKelvo& Runs::Game() { return impl_->recorded.Game(); }

Answer Runs::Asked(Answer answer) {
    impl_->box.answer = answer;
    return Game().platform.messageBox.AskYesNoCancel(frmKelvo::kQuestionTitle, frmKelvo::kQuestionText);
}

bool Runs::Frame() {
    if (!impl_->viewer) return false;
    if (!impl_->viewer->Frame()) impl_->viewer.reset();
    return true;
}

void Runs::Store() { Mirror(impl_->folder, kStoredRuns); }

std::string Runs::RunOfRank(int rank) const {
    if (rank < 1 || rank > 10) return {};
    const std::string file = impl_->folder + "/" + RunFileName(impl_->recorded.Game().g.HighScores, rank);
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? file : std::string();
}

bool Runs::Watch(const std::string& file) {
    if (impl_->viewer) return false;
    impl_->viewer = std::make_unique<RunViewer>(impl_->base, file, std::nullopt);
    return true;
}

}  // namespace kelvo::web

// The page's two ways to the runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvo_run_of_rank(int rank) {
    static std::string file;
    file = kelvo::web::theRuns ? kelvo::web::theRuns->RunOfRank(rank) : std::string();
    return file.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int kelvo_watch_file(const char* file) {
    return kelvo::web::theRuns && file && kelvo::web::theRuns->Watch(file) ? 1 : 0;
}
