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
// The browser owns Escape (it leaves full screen and the pointer lock with
// it), so during play Escape opens the pause menu, as Return does; so does
// a hidden tab, at once, so that the pause counts the time away. Elsewhere
// Escape ends the game as it does on the desktop.
//
// The score table lives in the program folder in memory; the browser's
// storage (IndexedDB, read by the page before this starts) holds the table
// every tab shares. After a save the rows the game added are merged into the
// stored table as it is then (ScoreMerge.h), and the merged table comes back.
// The game records itself and keeps its scores' runs beside the table
// (WebRuns.h); the page stores them with the merged table.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "app/web/ScoreMerge.h"
#include "app/web/WebRuns.h"
#include "base/Failure.h"
#include "game/frmKelvo.h"
#include "platform/web/WebKeyboard.h"
#include "platform/web/WebMouse.h"
#include "platform/web/WebPlatform.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace {

constexpr const char* kFolder = "/kelvo";
constexpr const char* kTable = "/kelvo/hscores.dat";

kelvo::web::WebPlatform* web = nullptr;
kelvo::web::Runs* runs = nullptr;
kelvo::frmKelvo* game = nullptr;
bool looping = false, ended = false, pauseWanted = false;
const char* screenShown = "";
// The table file as this tab last knew it: written by its game, or stored.
struct stat lastSaved {};
std::string lastTable;

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_ask, (const char* title, const char* text), {
    KelvoPage.ask(UTF8ToString(title), UTF8ToString(text), function(answer) { Module._kelvo_answered(answer); });
});

EM_JS(void, kelvo_ended, (int status, const char* message), { KelvoPage.showEnded(status, UTF8ToString(message)); });

EM_JS(void, kelvo_save_table, (const char* before, const char* after), {
    KelvoPage.saveTable(UTF8ToString(before), UTF8ToString(after));
});

// The stored table, or nothing; the caller frees it.
EM_JS(char*, kelvo_stored_table, (), {
    const text = KelvoPage.storedTable();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, kelvo_screen, (const char* name), { KelvoPage.setScreen(UTF8ToString(name)); });
// clang-format on

bool Same(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtime == b.st_mtime &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool ReadTable(std::string& text) {
    std::string why;
    return kelvo::ReadInputFile(kTable, kelvo::kMaxHighScoreFileBytes, text, why);
}

void WriteTable(const std::string& text) {
    std::ofstream out(kTable, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    stat(kTable, &lastSaved);
    ReadTable(lastTable);
}

// The stored table, when there is one, replaces the page's default.
void RestoreScores() {
    if (char* stored = kelvo_stored_table()) {
        WriteTable(stored);
        std::free(stored);
    }
    stat(kTable, &lastSaved);
    ReadTable(lastTable);
}

// After a save, what it added goes to the browser's storage.
void PersistScores() {
    struct stat st {};
    if (stat(kTable, &st) != 0 || Same(st, lastSaved)) return;
    lastSaved = st;
    std::string now;
    if (!ReadTable(now)) return;
    kelvo_save_table(lastTable.c_str(), now.c_str());
    lastTable = now;
}

// The screen the next pass shows, for the page's touch controls.
const char* Screen() {
    if (!game->blnGameStarted) return game->blnHighScoreScreen ? "scores" : "start";
    if (game->blnPaused) return "paused";
    if (game->blnInputHighScore) return "name";
    if (game->blnGameOver) return "over";
    return "play";
}
bool InPlay() { return game->blnGameStarted && !game->blnPaused && !game->blnInputHighScore && !game->blnGameOver; }

void End(const kelvo::EndProgram& end) {
    ended = true;
    PersistScores();
    kelvo_ended(end.Status(), end.Message().c_str());
}

// One turn of the loop; false once the game has ended.
bool Turn() {
    if (ended) return false;
    kelvo::web::WebKeyboard& keys = web->Keys();
    // The pause opens as Return opens it: pressed for one pass.
    if (keys.TakeEscape() && InPlay()) {
        keys.HideEscape();
        pauseWanted = true;
    }
    if (pauseWanted && InPlay()) keys.PressOnce(kelvo::dik::RETURN);
    pauseWanted = false;
    try {
        if (!runs->Frame()) game->LoopPass();
    } catch (const kelvo::EndProgram& end) {
        End(end);
        return false;
    } catch (const std::exception& e) {
        End(kelvo::EndProgram(kelvo::kExitFailed, e.what()));
        return false;
    }
    PersistScores();
    const char* screen = Screen();
    if (screen != screenShown) kelvo_screen(screenShown = screen);
    return true;
}

EM_BOOL Frame(double now, void*) {
    if (ended) return EM_FALSE;
    if (web->Paused() || !web->Pacer().Due(now)) return EM_TRUE;
    return Turn() ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!e->hidden) return EM_FALSE;
    // Nothing let go while away is ever reported.
    web->LetGo();
    // The pass runs now: no animation frame comes while the tab is hidden,
    // and the pause must begin before the time away.
    if (looping && InPlay()) {
        pauseWanted = true;
        Turn();
    }
    return EM_FALSE;
}

EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    // The browser's Escape leaves full screen without a key for the page.
    if (!e->isFullscreen && looping) pauseWanted = true;
    return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kelvo_answered(int answer) {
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
    looping = true;
    kelvo_screen(screenShown = Screen());
    emscripten_request_animation_frame_loop(Frame, nullptr);
}

// The page's touch controls: a key held (by its KeyboardEvent.code name) or
// typed, and a tap on the picture at its pixel (x, y).
EMSCRIPTEN_KEEPALIVE void kelvo_hold_key(const char* code, int down) {
    web->Keys().page.Hold(kelvo::web::DikFromDomCode(code), down != 0);
}
EMSCRIPTEN_KEEPALIVE void kelvo_type_key(const char* code) { web->Keys().page.Type(kelvo::web::DikFromDomCode(code)); }
EMSCRIPTEN_KEEPALIVE void kelvo_tap(int x, int y, int right) { web->Pointer().Tap(x, y, right != 0); }

// The stored table merged with a save: the merged table, or "!" and why not.
EMSCRIPTEN_KEEPALIVE const char* kelvo_merge_table(const char* stored, const char* before, const char* after) {
    static std::string out;
    try {
        out = kelvo::web::MergeSavedRows(stored, before, after, kTable);
    } catch (const kelvo::GameFailure& failure) {
        out = std::string("!") + failure.what();
    }
    return out.c_str();
}

// The stored table has changed (this tab's save merged, or another tab's):
// it becomes this tab's, unless a save of this tab is on its way there.
EMSCRIPTEN_KEEPALIVE void kelvo_table_stored(const char* text) {
    struct stat st {};
    if (stat(kTable, &st) == 0 && !Same(st, lastSaved)) return;
    WriteTable(text);
}

}  // extern "C"

int main() {
    web = new kelvo::web::WebPlatform(kFolder);
    RestoreScores();
    runs = new kelvo::web::Runs(web->Get());
    game = &runs->Game();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnFullscreen);
    kelvo_ask(kelvo::frmKelvo::kQuestionTitle, kelvo::frmKelvo::kQuestionText);
    // The runtime stays alive for the answer and the frames.
    return 0;
}
