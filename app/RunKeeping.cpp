/*
 * Connects the moment a game saves a score with the demo being recorded or played. RecordedGame
 * builds recorder, game and RecordingRuns and hands the last to the game as scoreRuns; on a save
 * it shelves the recording so far. In a playback PlaybackRuns gets the same call and may end the
 * game there.
 */
#include "app/RunKeeping.h"

#include "game/GameStateHash.h"
#include "game/RunShelf.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/demo/DemoRecorder.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"
#include "system/ScratchFile.h"

namespace kelvo {

demo::Header RecordingHeader(const Platform& base) {
    demo::Header header;
    header.programVersion = KELVO_VERSION;
    // A table that cannot be read is left out; the game then says why.
    std::string why;
    // A failed read only leaves hasHighScores false; the reason in why is dropped.
    header.hasHighScores = ReadInputFile(base.highScoresFile, kMaxHighScoreFileBytes, header.highScores, why);
    return header;
}

RecordingRuns::RecordingRuns(demo::Recorder* recorder, const frmKelvo& game, Say say, WatchRequest watch)
    : recorder_(recorder), game_(game), say_(std::move(say)), watch_(std::move(watch)) {}

void RecordingRuns::TableRead(std::string& text, bool& found) {
    if (recorder_) recorder_->ScoreFile(text, found);
}

void RecordingRuns::Saving(const HighScoreTable& table, const tHighScore& entry) {
    std::string why;
    std::optional<std::string> run;
    if (recorder_) run = recorder_->SoFar(GameStateHash(game_), why);
    if (recorder_ && !run && say_) say_("the run of the score " + std::to_string(entry.Score) + " is not kept: " + why);
    // Called even without a run, with a null pointer, so that the shelf still follows the table.
    const std::string problems = ShelveRuns(game_.platform.highScoresFile, table, entry, run ? &*run : nullptr);
    if (!problems.empty() && say_) say_(problems);
}

void RecordingRuns::Watch(int32_t rank) {
    if (watch_) watch_(game_.g.HighScores, rank);
}

void PlaybackRuns::TableRead(std::string& text, bool& found) { playback_.ScoreFile(text, found); }

void PlaybackRuns::Saving(const HighScoreTable&, const tHighScore&) {
    // A recording may hold several saves; the game plays on through those before its recorded end.
    if (!playback_.AtRecordedEnd()) return;
    // Set before the throw, since nothing after it runs; RunCheck reads it for endsAtSave.
    endedAtSave_ = true;
    throw EndProgram(kExitEnded);
}

RecordedGame::RecordedGame(Platform& base, Say say) {
    std::string why;
    const int scratch = OpenScratchFile(why);
    if (scratch >= 0) {
        try {
            recorder_ = std::make_unique<demo::Recorder>(base, scratch, RecordingHeader(base));
        } catch (const demo::DemoError& e) {
            why = e.what();
        }
    }
    // Has to come before say is moved into runs_ below.
    if (!recorder_ && say) say("this game is not recorded, so its scores keep no runs: " + why);
    // Without a recorder the game runs directly on base.
    game_ = std::make_unique<frmKelvo>(recorder_ ? recorder_->Get() : base);
    if (recorder_) recorder_->SetStateHash([this] { return GameStateHash(*game_); });
    // The lambda looks at watch_ when called, so OnWatch may set it after construction.
    runs_ = std::make_unique<RecordingRuns>(recorder_.get(), *game_, std::move(say),
                                            [this](const HighScoreTable& table, int32_t rank) {
                                                if (watch_) watch_(table, rank);
                                            });
    game_->scoreRuns = runs_.get();
}

// The game goes before the recording it runs on.
RecordedGame::~RecordedGame() {
    // Left to themselves, members are destroyed in reverse order, runs_ first, while the game
    // still points at it through scoreRuns.
    game_.reset();
    runs_.reset();
}

}  // namespace kelvo
