// The browser's program: the page asks the question, then the game runs one
// turn of its loop per animation frame, 60 a second, and gives the browser
// its control back after each. When the game ends the page says so and
// offers to start again.
//
// Why turns and not one long loop: a page that never returns to the browser
// shows nothing and hears nothing. Emscripten's Asyncify could unwind the
// game's own loop at every flip, but it instruments every function an
// indirect call may reach (here nearly all, through the platform's and the
// game's virtual calls), which makes the game larger and slower, and the
// Emscripten that Debian ships cannot combine it with WebAssembly's own
// exceptions, which carry the game's failures. The shell's loop comes apart
// into the answer, the set-up and one turn instead (frmKelvo::Answered,
// BeginLoop, LoopPass), the very steps of its Run.
//
// The score table lives in the program folder in memory; the browser's
// storage (IndexedDB, mounted at /persist by the page before this starts)
// keeps a copy, put back at the start and written after every save. The game
// records itself and keeps its scores' runs beside the table (WebRuns.h).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <exception>
#include <fstream>
#include <string>

#include "app/web/WebRuns.h"
#include "base/Failure.h"
#include "game/frmKelvo.h"
#include "platform/web/WebPlatform.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace {

constexpr const char* kFolder = "/kelvo";
constexpr const char* kTable = "/kelvo/hscores.dat";
constexpr const char* kStored = "/persist/hscores.dat";

kelvo::web::WebPlatform* web = nullptr;
kelvo::web::Runs* runs = nullptr;
kelvo::frmKelvo* game = nullptr;
struct stat lastSaved {};

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_ask, (const char* title, const char* text), {
    KelvoPage.ask(UTF8ToString(title), UTF8ToString(text), function(answer) { Module._kelvo_answered(answer); });
});

EM_JS(void, kelvo_ended, (int status, const char* message), { KelvoPage.showEnded(status, UTF8ToString(message)); });

EM_JS(void, kelvo_store, (), { KelvoPage.store(); });
// clang-format on

bool Same(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}

// The file at from, whole, over to; false when from is no table (not a
// regular file, or longer than any table) or to cannot be written.
bool Copy(const char* from, const char* to) {
    std::string bytes, why;
    if (!kelvo::ReadInputFile(from, kelvo::kMaxHighScoreFileBytes, bytes, why)) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// The stored table, when there is one, replaces the page's default.
void RestoreScores() {
    Copy(kStored, kTable);
    stat(kTable, &lastSaved);
}

// After a save the new table goes to the browser's storage.
void PersistScores() {
    struct stat st {};
    if (stat(kTable, &st) != 0 || Same(st, lastSaved)) return;
    lastSaved = st;
    if (Copy(kTable, kStored)) {
        runs->Store();
        kelvo_store();
    }
}

void End(const kelvo::EndProgram& end) {
    PersistScores();
    kelvo_ended(end.Status(), end.Message().c_str());
}

EM_BOOL Frame(double now, void*) {
    if (web->Paused() || !web->Pacer().Due(now)) return EM_TRUE;
    try {
        if (!runs->Frame()) game->LoopPass();
    } catch (const kelvo::EndProgram& end) {
        End(end);
        return EM_FALSE;
    } catch (const std::exception& e) {
        End(kelvo::EndProgram(kelvo::kExitFailed, e.what()));
        return EM_FALSE;
    }
    PersistScores();
    return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kelvo_answered(int answer) {
    const kelvo::Answer a = answer == 0 ? kelvo::Answer::Yes : answer == 1 ? kelvo::Answer::No : kelvo::Answer::Cancel;
    try {
        game->Answered(runs->Asked(a));
        game->BeginLoop();
    } catch (const kelvo::EndProgram& end) {
        End(end);
        return;
    } catch (const std::exception& e) {
        End(kelvo::EndProgram(kelvo::kExitFailed, e.what()));
        return;
    }
    emscripten_request_animation_frame_loop(Frame, nullptr);
}

int main() {
    web = new kelvo::web::WebPlatform(kFolder);
    RestoreScores();
    runs = new kelvo::web::Runs(web->Get());
    game = &runs->Game();
    kelvo_ask(kelvo::frmKelvo::kQuestionTitle, kelvo::frmKelvo::kQuestionText);
    // The runtime stays alive for the answer and the frames.
    return 0;
}
