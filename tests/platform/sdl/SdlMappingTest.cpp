// The pure pieces of the SDL back end: the key table, the letterbox
// rectangle and the wrapping of message-box text.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/sdl/KeyMap.h"
#include "platform/sdl/WrapText.h"

namespace kelvo::sdl {
namespace {

// SDL scancodes are the USB HID usage numbers; written out here so the table
// is checked against the numbers themselves.
TEST(KeyMap, ScancodesToDirectInputCodes) {
    struct Case {
        int hid;
        int dik;
        const char* key;
    };
    const Case cases[] = {
        {41, 1, "Escape"},      {30, 2, "1"},          {38, 10, "9"},         {39, 11, "0"},       {45, 12, "-"},
        {46, 13, "="},          {42, 14, "Backspace"}, {43, 15, "Tab"},       {20, 16, "Q"},       {26, 17, "W"},
        {8, 18, "E"},           {21, 19, "R"},         {23, 20, "T"},         {28, 21, "Y"},       {24, 22, "U"},
        {12, 23, "I"},          {18, 24, "O"},         {19, 25, "P"},         {47, 26, "["},       {48, 27, "]"},
        {40, 28, "Return"},     {224, 29, "LCtrl"},    {4, 30, "A"},          {22, 31, "S"},       {7, 32, "D"},
        {9, 33, "F"},           {10, 34, "G"},         {11, 35, "H"},         {13, 36, "J"},       {14, 37, "K"},
        {15, 38, "L"},          {51, 39, ";"},         {52, 40, "'"},         {53, 41, "`"},       {225, 42, "LShift"},
        {49, 43, "\\"},         {29, 44, "Z"},         {27, 45, "X"},         {6, 46, "C"},        {25, 47, "V"},
        {5, 48, "B"},           {17, 49, "N"},         {16, 50, "M"},         {54, 51, ","},       {55, 52, "."},
        {56, 53, "/"},          {229, 54, "RShift"},   {85, 55, "KP*"},       {226, 56, "LAlt"},   {44, 57, "Space"},
        {57, 58, "CapsLock"},   {58, 59, "F1"},        {62, 63, "F5"},        {67, 68, "F10"},     {83, 69, "NumLock"},
        {71, 70, "ScrollLock"}, {95, 71, "KP7"},       {96, 72, "KP8"},       {97, 73, "KP9"},     {86, 74, "KP-"},
        {92, 75, "KP4"},        {93, 76, "KP5"},       {94, 77, "KP6"},       {87, 78, "KP+"},     {89, 79, "KP1"},
        {90, 80, "KP2"},        {91, 81, "KP3"},       {98, 82, "KP0"},       {99, 83, "KP."},     {68, 87, "F11"},
        {69, 88, "F12"},        {88, 156, "KP Enter"}, {228, 157, "RCtrl"},   {84, 181, "KP/"},    {230, 184, "RAlt"},
        {74, 199, "Home"},      {82, 200, "Up"},       {75, 201, "PageUp"},   {80, 203, "Left"},   {79, 205, "Right"},
        {77, 207, "End"},       {81, 208, "Down"},     {78, 209, "PageDown"}, {73, 210, "Insert"}, {76, 211, "Delete"},
    };
    // The key name goes into the failure message, because two bare numbers would not say which row
    // is wrong.
    for (const Case& c : cases) EXPECT_EQ(DikFromScancode(c.hid), c.dik) << c.key;
    // None of these is a key. 512 is one past the range the next test walks, and 270 lies inside
    // that range but has no game code. The answer must be 0, not a read outside the table.
    for (int outside : {0, -1, 512, 100000, 270}) EXPECT_EQ(DikFromScancode(outside), 0) << outside;
}

// Walks the 512 scancodes and remembers which one first gave each game code, so a second scancode
// with the same code fails and both are named.
TEST(KeyMap, NoTwoKeysShareACode) {
    std::map<int, int> seen;  // dik -> scancode
    for (int sc = 0; sc < 512; ++sc) {
        const int dik = DikFromScancode(sc);
        // A scancode without a game code gives 0. Without this skip those scancodes would count as
        // sharing one code.
        if (dik == 0) continue;
        EXPECT_GT(dik, 0);
        // A code is an index into the 256 entries of a key snapshot, so 255 is the highest that
        // fits.
        EXPECT_LT(dik, 256);
        // The ISO key beside Return (50) deliberately reads as backslash (49).
        if (sc == 50) {
            // Scancode 49 has already put 43 in the map, so 50 is checked here and skipped before
            // the emplace, which would report the pair as a clash.
            EXPECT_EQ(dik, 43);
            continue;
        }
        // emplace leaves an existing entry alone, so on a clash it->second is still the earlier
        // scancode.
        const auto [it, fresh] = seen.emplace(dik, sc);
        EXPECT_TRUE(fresh) << "scancodes " << it->second << " and " << sc << " both give " << dik;
    }
}

// Checks the wrapped lines one by one, then joins them with single spaces and compares the result
// with the question, so a word that was lost, cut in two or moved shows up.
TEST(WrapText, BreaksLongLinesAtSpaces) {
    const std::string question =
        "Start with beginning screen?  If the game doesn't run with the beginning screen, run it without it.  "
        "I'll fix the problems later, but for now you can only see the high score if you can use the beginning "
        "screen.";
    const std::string wrapped = WrapText(question, 60);
    std::istringstream lines(wrapped);
    std::string line, joined;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(line.size(), 60u) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    // The question is over 200 characters long and three lines of 60 hold 180, so fewer than four
    // lines would mean lost text.
    EXPECT_GE(count, 4);
    std::string squeezed = question;  // the question with its double spaces made single
    for (size_t at; (at = squeezed.find("  ")) != std::string::npos;) squeezed.erase(at, 1);
    std::string joinedSqueezed = joined;
    // A double space survives inside a line but vanishes where a break falls on it, so both texts
    // are squeezed before they are compared.
    for (size_t at; (at = joinedSqueezed.find("  ")) != std::string::npos;) joinedSqueezed.erase(at, 1);
    EXPECT_EQ(joinedSqueezed, squeezed);
}

TEST(WrapText, ShortTextsLongWordsAndLineBreaks) {
    EXPECT_EQ(WrapText("Unable to Continue.", 60), "Unable to Continue.");
    EXPECT_EQ(WrapText("", 60), "");
    const std::string word(70, 'x');
    // A word longer than the width is not cut: it gets a line to itself, even though that line is
    // 70 wide.
    EXPECT_EQ(WrapText("a " + word + " b", 10), "a\n" + word + "\nb");
    // The break already in the text is kept and the count starts again after it. "three four" is
    // exactly 10 characters and still fits; adding " five" would make 15.
    EXPECT_EQ(WrapText("one two\nthree four five", 10), "one two\nthree four\nfive");
}

}  // namespace
}  // namespace kelvo::sdl
