#include "app/web/WebRuns.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/RunKeeping.h"
#include "app/RunViewer.h"
#include "base/Failure.h"
#include "game/HighScoreTable.h"
#include "game/RunShelf.h"
#include "game/frmKelvo.h"
#include "system/FolderFiles.h"

namespace kelvo::web {

namespace {

Runs* theRuns = nullptr;

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
// The names of the runs the browser has stored, a line each; the caller frees it.
EM_JS(char*, kelvo_stored_run_names, (), {
    const text = KelvoPage.storedRunNames();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// The stored run of that name becomes the file at path.
EM_JS(int, kelvo_write_stored_run, (const char* name, const char* path), {
    return KelvoPage.writeStoredRun(UTF8ToString(name), UTF8ToString(path)) ? 1 : 0;
});
// The page lets the stored runs go once the game has taken them.
EM_JS(void, kelvo_stored_runs_taken, (), { KelvoPage.storedRunsTaken(); });
// clang-format on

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

}  // namespace

struct Runs::Impl {
    explicit Impl(Platform& web)
        : box(web.messageBox),
          base{web.display, web.keyboard, web.mouse,         web.audio,         web.clock,
               web.random,  box,          web.programFolder, web.highScoresFile},
          folder(RunFolderOf(web.highScoresFile)),
          recorded(base, [](const std::string& line) { std::fprintf(stderr, "kelvo: %s\n", line.c_str()); }) {
        recorded.OnWatch([this](const HighScoreTable& table, int32_t rank) {
            if (viewer) return;
            const std::string file = KeptRunOf(base.highScoresFile, table, rank);
            if (!file.empty()) viewer = std::make_unique<RunViewer>(base, file, RunRow{rank, table(rank)});
        });
    }

    AnsweredBox box;
    Platform base;
    std::string folder;
    RecordedGame recorded;
    std::unique_ptr<RunViewer> viewer;
};

Runs::Runs(Platform& web) {
    impl_ = std::make_unique<Impl>(web);
    theRuns = this;
    TakeStoredRuns();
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

void Runs::TakeStoredRuns() {
    char* listed = kelvo_stored_run_names();
    const std::string names = listed ? listed : "";
    std::free(listed);
    std::string why;
    bool madeFolder = false;
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find('\n', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        at = end + 1;
        // Stored names are outside input: only a run's name becomes a path.
        if (!IsRunFileName(name)) continue;
        const std::string file = impl_->folder + "/" + name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0) continue;
        if (!madeFolder && !(madeFolder = MakeFolder(impl_->folder, why))) {
            std::fprintf(stderr, "kelvo: the stored runs are not taken: %s\n", why.c_str());
            break;
        }
        kelvo_write_stored_run(name.c_str(), file.c_str());
    }
    kelvo_stored_runs_taken();
}

std::string Runs::RunNames(const std::string& tableText) const {
    std::string names;
    try {
        const HighScoreTable table = ParseHighScoreFile(tableText, impl_->folder).table;
        for (int32_t rank = 1; rank <= 10; ++rank) names += (rank > 1 ? "\n" : "") + RunFileName(table, rank);
    } catch (const GameFailure&) {
        // A damaged table has no rows, so no runs.
    }
    return names;
}

const std::string& Runs::Folder() const { return impl_->folder; }

std::string Runs::RunOfRank(int rank) const {
    if (rank < 1 || rank > 10) return {};
    return KeptRunOf(impl_->base.highScoresFile, impl_->recorded.Game().g.HighScores, rank);
}

bool Runs::Watch(const std::string& file) {
    if (impl_->viewer) return false;
    impl_->viewer = std::make_unique<RunViewer>(impl_->base, file, std::nullopt);
    return true;
}

}  // namespace kelvo::web

// The page's ways to the runs: a row's file to download, a file to watch,
// and, for the browser's storage, the runs a table's rows have and the stored
// runs to take.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvo_run_of_rank(int rank) {
    static std::string file;
    file = kelvo::web::theRuns ? kelvo::web::theRuns->RunOfRank(rank) : std::string();
    return file.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int kelvo_watch_file(const char* file) {
    return kelvo::web::theRuns && file && kelvo::web::theRuns->Watch(file) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvo_run_names(const char* table) {
    static std::string names;
    names = kelvo::web::theRuns && table ? kelvo::web::theRuns->RunNames(table) : std::string();
    return names.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvo_run_folder() {
    static std::string folder;
    folder = kelvo::web::theRuns ? kelvo::web::theRuns->Folder() : std::string();
    return folder.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kelvo_runs_stored() {
    if (kelvo::web::theRuns) kelvo::web::theRuns->TakeStoredRuns();
}
