// The name entry for a new high score: letters and blanks typed with key
// repeat, Backspace, and Return putting the entry into the table and its file;
// or picked with a controller, letter by letter, at the cursor.
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Colours.h"
#include "game/HighScoreTable.h"
#include "game/NumberText.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

const std::string kNewHighScore = "~ New High Score ~", kNameLabel = "Name: ", kCursor = "_";
constexpr int32_t kOrange = colours::Colour(255, 152, 62);
constexpr int32_t kBlue = colours::Colour(50, 100, 255);
constexpr int32_t kAmber = colours::Colour(235, 153, 0);

// The character each key from Backspace (14) to Space (57) types; 0 for the
// keys the name ignores. Backspace is handled on its own.
constexpr int32_t kLowestNameKey = dik::BACK, kHighestNameKey = dik::SPACE;
// Laid out by key code ranges; the formatter would put one entry a line.
// clang-format off
constexpr char kKeyChar[kHighestNameKey + 1] = {
    // 0 to 15: Tab at 15 and everything below it types nothing.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 16 to 25
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
    // 26 to 29: brackets, Return, Control
    0, 0, 0, 0,
    // 30 to 38
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L',
    // 39 to 43: punctuation, left Shift, backslash
    0, 0, 0, 0, 0,
    // 44 to 50
    'Z', 'X', 'C', 'V', 'B', 'N', 'M',
    // 51 to 56: punctuation, right Shift, keypad *, Alt
    0, 0, 0, 0, 0, 0,
    // 57
    ' ',
};
// clang-format on
static_assert(kKeyChar[dik::Q] == 'Q' && kKeyChar[dik::A] == 'A' && kKeyChar[dik::Z] == 'Z' &&
              kKeyChar[dik::M] == 'M' && kKeyChar[dik::SPACE] == ' ');
static_assert(dik::RETURN <= kHighestNameKey);

// The name is typed in Courier New 24 from column 290, one character 19
// pixels wide; the cursor stands after its last letter.
constexpr int32_t kNameEntryLeft = 290;
int64_t CursorLeft(size_t letters) { return kNameEntryLeft + int64_t{19} * static_cast<int64_t>(letters); }

// What a controller picks from, in the order up steps through them: the
// letters the keys type, then the blank, which shows as a dot.
constexpr char kPadLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
constexpr int32_t kPadLetterCount = sizeof kPadLetters - 1;
const std::string kPadBlank = "\xC2\xB7";
// A held up or down steps again after this long, then at this pace.
constexpr float kPadFirstRepeat = 0.33f, kPadRepeat = 0.12f;

}  // namespace

int32_t frmKelvo::RankSearch() const { return RankIn(g.HighScores, g.lngScore); }

bool frmKelvo::NameFits(const std::string& name) const {
    // Inside its row on the high-score screen, and with the cursor after it
    // on this screen.
    const int32_t onTable = oEngine->oBackBuffer->TextWidth(name, FontDesc{"Verdana", 20, true, false});
    return kNameLeft + onTable < kNameRight && CursorLeft(name.size() + 1) <= kScreenWidth;
}

void frmKelvo::OpenNameEntry() {
    blnInputHighScore = true;
    g.sngNameKeyTime = Timer();
    g.sngCursorTime = Timer();
    g.intCursorBlink = 1;
    padLetter_ = -1;
    for (int32_t code = kLowestNameKey; code <= kHighestNameKey; ++code) {
        nameKeysHeld_[static_cast<size_t>(code)] = oInput && oInput->GetKeyState(code);
    }
}

void frmKelvo::CheckKeysInputHighScore() {
    // Players hold fire as the game ends, and fire is also the blank: a key
    // that was down when the entry opened counts only after it was let go.
    for (int32_t code = kLowestNameKey; code <= kHighestNameKey; ++code) {
        bool& held = nameKeysHeld_[static_cast<size_t>(code)];
        if (held && !oInput->GetKeyState(code)) held = false;
    }
    CheckPadInputHighScore();
    // The controller's south button also presses Space, which must not type
    // a blank as it takes a letter.
    auto down = [&](int32_t code) {
        if (code == dik::SPACE && oInput->GetPadState(pad::SOUTH)) return false;
        return !nameKeysHeld_[static_cast<size_t>(code)] && oInput->GetKeyState(code);
    };

    const bool lastStillDown = down(g.lngLastNameKey);
    const float e = Timer() - g.sngNameKeyTime;
    if (lastStillDown && e <= 0.2 && (g.lngLastNameKey != dik::BACK || e <= 0.1)) return;
    g.sngNameKeyTime = Timer();

    for (int32_t code = kLowestNameKey; code <= kHighestNameKey; ++code) {
        if (!down(code)) continue;
        if (code == dik::BACK) {
            g.lngLastNameKey = code;
            if (!g.strPlayerName.empty()) g.strPlayerName.pop_back();
        } else if (kKeyChar[code] != 0) {
            g.lngLastNameKey = code;
            if (NameFits(g.strPlayerName + kKeyChar[code])) g.strPlayerName += kKeyChar[code];
        }
    }

    if (down(dik::RETURN)) {
        // The save puts the entry in at its rank, in the table as the file
        // holds it now, and makes that the table in memory.
        SaveHighScores(tHighScore{g.strPlayerName, g.lngScore});
        blnGameOver = true;
        blnInputHighScore = false;
        g.sngGameOverTime = Timer();
        g.lngBigExplosionCount = 0;
    }
}

void frmKelvo::CheckPadInputHighScore() {
    // Up and down step through the letters at once, and again while held;
    // the clock is read only while one is down.
    const bool up = oInput->GetPadState(pad::UP), down = oInput->GetPadState(pad::DOWN);
    int32_t step = 0;
    if (oInput->PadPressed(pad::UP) || oInput->PadPressed(pad::DOWN)) {
        step = up ? 1 : -1;
        padRepeatAt_ = Timer() + kPadFirstRepeat;
    } else if (up != down && Timer() > padRepeatAt_) {
        step = up ? 1 : -1;
        padRepeatAt_ = Timer() + kPadRepeat;
    }
    // The first step shows the first letter.
    if (step != 0) padLetter_ = padLetter_ < 0 ? 0 : (padLetter_ + step + kPadLetterCount) % kPadLetterCount;
    // Right or south takes the letter shown and goes on with it shown again;
    // west takes the last one back. Start is Return, which finishes.
    if (oInput->PadPressed(pad::RIGHT) || oInput->PadPressed(pad::SOUTH)) {
        if (padLetter_ < 0) {
            padLetter_ = 0;
        } else if (NameFits(g.strPlayerName + kPadLetters[padLetter_])) {
            g.strPlayerName += kPadLetters[padLetter_];
        }
    }
    if (oInput->PadPressed(pad::WEST) && !g.strPlayerName.empty()) g.strPlayerName.pop_back();
}

void frmKelvo::DrawInputHighScore() {
    SetFont({.transparent = true, .face = "Verdana", .size = 30, .bold = true});
    oEngine->PlotText(kNewHighScore, 90, 50, kOrange);

    SetFont({.size = 40});
    textWork_.clear();
    numtext::AppendInt(textWork_, RankSearch());
    textWork_ += " -> ";
    numtext::AppendZeroPadded(textWork_, g.lngScore, 9);
    oEngine->PlotText(textWork_, 80, 150, kOrange);

    SetFont({.size = 24});
    oEngine->PlotText(kNameLabel, 160, 250, kBlue);

    SetFont({.face = "Courier New", .size = 24});
    if (!g.strPlayerName.empty()) oEngine->PlotText(g.strPlayerName, kNameEntryLeft, 255, kAmber);

    // Shown 0.45 seconds, hidden 0.05, in turn. The limit is worked out in
    // double and compared as a float: in float arithmetic 0.25 - 0.2 comes
    // out one step below 0.05, and the cursor would come back a step early.
    const float sinceBlink = Timer() - g.sngCursorTime;
    const float blinkAfter = static_cast<float>(g.intCursorBlink * 0.2 + 0.25);
    if (sinceBlink > blinkAfter) {
        g.intCursorBlink = -Int(g.intCursorBlink);
        g.sngCursorTime = Timer();
    }
    const int32_t cursor = CheckedCast<int32_t>(CursorLeft(g.strPlayerName.size()), "cursor position");
    oEngine->PlotText(kCursor, cursor, 255, g.intCursorBlink == 1 ? kAmber : colours::kBlack);
    // The letter a controller is picking, where it will stand in the name,
    // in white until it is taken.
    if (padLetter_ >= 0) {
        textWork_.assign(1, kPadLetters[padLetter_]);
        oEngine->PlotText(textWork_ == " " ? kPadBlank : textWork_, cursor, 255, colours::kWhite);
    }
}

}  // namespace kelvo
