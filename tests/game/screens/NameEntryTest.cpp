// The name entry: where a score goes in the table, the typed name with its
// key repeat, Return putting the entry into the table and its file, and the
// cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

class NameEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int32_t scores[10] = {1000, 900, 900, 800, 700, 700, 700, 500, 400, 400};
        for (int i = 1; i <= 10; ++i) {
            t.game.g.HighScores(i).Score = scores[i - 1];
            t.game.g.HighScores(i).Name = "ROW" + std::to_string(i);
        }
    }
    // As a game that ends with a qualifying score hands over.
    void Enter(int32_t score) {
        t.game.g.lngScore = score;
        t.game.blnGameStarted = true;
        t.game.blnInputHighScore = true;
        t.game.g.sngNameKeyTime = t.Now();
        t.game.g.sngCursorTime = t.Now();
        t.game.g.intCursorBlink = 1;
    }
    void Frame(std::initializer_list<int> keys, double later = 0.5) {
        t.Advance(later);
        t.Keys(keys);
        t.game.CheckKeysInputHighScore();
    }
    std::string Names() const {
        std::string s;
        for (int i = 1; i <= 10; ++i)
            s += std::to_string(t.game.g.HighScores(i).Score) + ":" + t.game.g.HighScores(i).Name + " ";
        return s;
    }
    test::ScreenGame t;
};

TEST_F(NameEntryTest, EqualScoreGoesAboveTheEntriesItTies) {
    const struct {
        int32_t score, rank;
    } cases[] = {{2000, 1}, {1000, 1}, {950, 2}, {900, 2}, {899, 4}, {700, 5}, {600, 8}, {400, 9}, {399, 11}, {-5, 11}};
    for (const auto& c : cases) {
        t.game.g.lngScore = c.score;
        EXPECT_EQ(t.game.RankSearch(), c.rank) << c.score;
    }
}

TEST_F(NameEntryTest, ReturnInsertsTheEntryAndSavesTheTable) {
    Enter(700);
    Frame({30, 48, 18});  // A, B, E: typed in code order
    Frame({dik::RETURN});
    EXPECT_EQ(Names(), "1000:ROW1 900:ROW2 900:ROW3 800:ROW4 700:EAB 700:ROW5 700:ROW6 700:ROW7 500:ROW8 400:ROW9 ");
    EXPECT_EQ(test::ReadFile(t.folder.File("hscores.dat")),
              "1000,\"ROW1\"\r\n900,\"ROW2\"\r\n900,\"ROW3\"\r\n800,\"ROW4\"\r\n700,\"EAB\"\r\n"
              "700,\"ROW5\"\r\n700,\"ROW6\"\r\n700,\"ROW7\"\r\n500,\"ROW8\"\r\n400,\"ROW9\"\r\n");
    EXPECT_TRUE(t.game.blnGameOver);
    EXPECT_FALSE(t.game.blnInputHighScore);
    EXPECT_EQ(t.game.g.sngGameOverTime, t.Now());
    EXPECT_EQ(t.game.g.lngBigExplosionCount, 0);
}

TEST_F(NameEntryTest, ScoreEqualToTheTenthPushesItOut) {
    Enter(400);
    Frame({dik::RETURN});  // an empty name is stored too
    EXPECT_EQ(t.game.g.HighScores(9).Score, 400);
    EXPECT_EQ(t.game.g.HighScores(9).Name, "");
    EXPECT_EQ(t.game.g.HighScores(10).Name, "ROW9");
    const std::string file = test::ReadFile(t.folder.File("hscores.dat"));
    EXPECT_NE(file.find("500,\"ROW8\"\r\n400,\"\"\r\n400,\"ROW9\"\r\n"), std::string::npos) << file;
}

TEST_F(NameEntryTest, EveryLetterKeyTypesItsLetterAndOthersNothing) {
    const struct {
        int first;
        const char* letters;
    } rows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};
    Enter(900);
    for (const auto& row : rows) {
        for (int k = 0; row.letters[k]; ++k) {
            t.game.g.strPlayerName.clear();
            Frame({row.first + k, dik::KEY_3});  // digits type nothing
            EXPECT_EQ(t.game.g.strPlayerName, std::string(1, row.letters[k])) << "key " << row.first + k;
        }
    }
    t.game.g.strPlayerName.clear();
    // Tab, brackets, Control, punctuation, both Shifts, Alt, digits: nothing.
    Frame({15, 26, 27, 29, 39, 40, 41, 42, 43, 51, 52, 53, 54, 55, 56, 2, 11, 58});
    EXPECT_EQ(t.game.g.strPlayerName, "");
    // Several in one frame: in code order, with a blank; the highest is the last key.
    Frame({dik::SPACE, 50, 16, 30, 42});
    EXPECT_EQ(t.game.g.strPlayerName, "QAM ");
    EXPECT_EQ(t.game.g.lngLastNameKey, dik::SPACE);
}

TEST_F(NameEntryTest, HeldKeysRepeatBackspaceTwiceAsFast) {
    Enter(900);
    t.game.g.strPlayerName = "ABCDEFGH";
    // Backspace held for 0.48 seconds, read every 0.03: at 0, 0.12, 0.24, 0.36, 0.48.
    Frame({dik::BACK});
    for (int i = 0; i < 16; ++i) Frame({dik::BACK}, 0.03);
    EXPECT_EQ(t.game.g.strPlayerName, "ABC");
    // A letter held as long: at 0, 0.21, 0.42.
    Frame({}, 0.03);
    Frame({17});
    for (int i = 0; i < 16; ++i) Frame({17}, 0.03);
    EXPECT_EQ(t.game.g.strPlayerName, "ABCWWW");
    // Once the key is let go, the next key is read at once.
    Frame({}, 0.01);
    Frame({18}, 0.01);
    EXPECT_EQ(t.game.g.strPlayerName, "ABCWWWE");
    // Backspace on an empty name does nothing.
    t.game.g.strPlayerName.clear();
    Frame({dik::BACK});
    EXPECT_EQ(t.game.g.strPlayerName, "");
}

TEST_F(NameEntryTest, AKeyDownWhenTheEntryOpensTypesNothingUntilLetGo) {
    const struct {
        const char* what;
        int key;
        const char* typedAfterRelease;
    } cases[] = {
        {"fire, the blank", dik::SPACE, "AB "},
        {"a letter", 30, "ABA"},
        {"Backspace", dik::BACK, "A"},
        {"Return", dik::RETURN, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.game.g.strPlayerName = "AB";
        t.game.g.lngScore = 950;
        t.game.blnGameStarted = true;
        t.game.blnGameOver = false;
        t.Keys({c.key});
        t.game.OpenNameEntry();
        // Held well past every repeat time: nothing typed, nothing confirmed.
        for (int i = 0; i < 40; ++i) Frame({c.key}, 0.05);
        EXPECT_EQ(t.game.g.strPlayerName, "AB");
        EXPECT_TRUE(t.game.blnInputHighScore);
        // Another key works at once while it is still held.
        Frame({c.key, 46}, 0.05);
        EXPECT_EQ(t.game.g.strPlayerName, "ABC");
        t.game.g.strPlayerName = "AB";
        Frame({}, 0.05);
        Frame({c.key}, 0.01);
        if (c.typedAfterRelease) {
            EXPECT_EQ(t.game.g.strPlayerName, c.typedAfterRelease);
            EXPECT_TRUE(t.game.blnInputHighScore);
        } else {
            EXPECT_FALSE(t.game.blnInputHighScore);
            EXPECT_EQ(t.game.g.HighScores(2).Name, "AB");
        }
    }
}

// However many letters are typed, the name stays as wide as its row on the
// high-score screen and its line here allow; Backspace and Return still work.
TEST_F(NameEntryTest, ANameIsNoLongerThanItsRowCanShow) {
    for (const int key : {17, 23}) {  // W, the widest letter, and I, a narrow one
        SCOPED_TRACE(key);
        Enter(950);
        t.game.g.strPlayerName.clear();
        for (int i = 0; i < 60; ++i) {
            Frame({key});
            Frame({});
        }
        const std::string name = t.game.g.strPlayerName;
        ASSERT_FALSE(name.empty());
        EXPECT_LT(name.size(), 60u);
        EXPECT_TRUE(t.game.NameFits(name));
        EXPECT_FALSE(t.game.NameFits(name + name.back())) << "stopped short of the row: " << name;
        EXPECT_LE(290 + 19 * static_cast<int>(name.size() + 1), 640) << "the cursor runs off the screen";
        if (test::TextIsDrawn()) {
            EXPECT_LT(300 + t.Back().TextWidth(name, FontDesc{"Verdana", 20, true, false}), 589);
        }
        Frame({dik::BACK});
        EXPECT_EQ(t.game.g.strPlayerName.size(), name.size() - 1);
    }
}

TEST_F(NameEntryTest, KeysUpWhenTheEntryOpensWorkFromItsFirstFrame) {
    t.game.g.lngScore = 950;
    t.game.blnGameStarted = true;
    t.Keys({});
    t.game.OpenNameEntry();
    Frame({dik::SPACE}, 0.01);
    EXPECT_EQ(t.game.g.strPlayerName, " ");
}

TEST_F(NameEntryTest, SecondEntryStartsWithTheFirstName) {
    Enter(950);
    Frame({30});
    Frame({48});
    Frame({dik::RETURN});
    EXPECT_EQ(t.game.g.HighScores(2).Name, "AB");
    Enter(960);
    Frame({46});  // C
    Frame({dik::RETURN});
    EXPECT_EQ(t.game.g.HighScores(2).Name, "ABC");
    EXPECT_EQ(t.game.g.HighScores(3).Name, "AB");
}

TEST_F(NameEntryTest, CursorBlinksAndSitsAfterTheName) {
    Enter(900);
    t.game.g.strPlayerName = "ABC";
    auto draw = [&](double later) {
        t.Advance(later);
        t.game.oEngine->Clear(0);
        t.game.DrawInputHighScore();
        return t.game.g.intCursorBlink;
    };
    EXPECT_EQ(draw(0.4), 1);
    EXPECT_EQ(draw(0.1), -1);  // shown for 0.45 seconds
    EXPECT_EQ(draw(0.03), -1);
    EXPECT_EQ(draw(0.03), 1);  // hidden for 0.05
    EXPECT_EQ(t.Back().Font(), (FontDesc{"Courier New", 24, true, false}));
    EXPECT_TRUE(t.Back().FontTransparency());

    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    const uint16_t amber = PackRgb565(Rgb(235, 153, 0));
    auto amberIn = [&](const Rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += t.Back().Pixel(x, y) == amber;
        return n;
    };
    const Rect name{290, 250, 290 + 3 * 19, 300}, cursor{290 + 3 * 19, 250, 290 + 4 * 19, 300};
    EXPECT_GT(amberIn(name), 0);
    EXPECT_GT(amberIn(cursor), 0);
    draw(0.5);  // hidden: drawn in black
    EXPECT_EQ(amberIn(cursor), 0);
    EXPECT_GT(amberIn(name), 0);
}

TEST_F(NameEntryTest, CursorWaitsStrictlyPastItsLimitAsAFloat) {
    // The limits 0.45 and 0.05 taken as floats: exactly there the cursor
    // keeps its state, one float later it changes.
    const struct {
        int16_t blink;
        float limit;
    } cases[] = {{1, 0.45f}, {-1, 0.05f}};
    Enter(900);
    for (const auto& c : cases) {
        for (const bool past : {false, true}) {
            SCOPED_TRACE(testing::Message() << "blink " << c.blink << (past ? " past" : " at") << " the limit");
            t.game.g.intCursorBlink = c.blink;
            t.game.g.sngCursorTime = 0;
            t.hp.clock.Set(past ? std::nextafter(c.limit, 1.0f) : c.limit);
            t.game.DrawInputHighScore();
            EXPECT_EQ(t.game.g.intCursorBlink, past ? -c.blink : c.blink);
        }
    }
}

// Fire held through the last hit and on into the name entry, as players do.
TEST(NameEntryRoad, FireHeldAsTheGameEndsTypesNoBlank) {
    test::GameHarness h;
    h.hp.clock.Set(1000);
    h.SetUp();
    frmKelvo& k = h.game;
    k.blnGameStarted = true;
    k.g.lngScore = 363580;
    for (int i = 0; i < 10; ++i) h.PassHolding({dik::SPACE}, 0.05);
    ASSERT_GT(k.cPlayerBullets.Count(), 0) << "fire is held";
    k.g.sngShield = 5;
    test::AimABulletAtTheShip(k);
    h.PassHolding({dik::SPACE}, 0.05);
    ASSERT_TRUE(k.blnInputHighScore);

    for (int i = 0; i < 30; ++i) h.PassHolding({dik::SPACE}, 0.05);
    EXPECT_EQ(k.g.strPlayerName, "");
    h.PassHolding({}, 0.05);
    h.PassHolding({dik::SPACE}, 0.05);
    EXPECT_EQ(k.g.strPlayerName, " ");
    h.PassHolding({}, 0.05);
    h.PassHolding({30}, 0.05);
    h.PassHolding({}, 0.05);
    h.PassHolding({dik::RETURN}, 0.05);
    EXPECT_TRUE(k.blnGameOver);
    EXPECT_EQ(k.g.HighScores(1).Name, " A");
}

}  // namespace
}  // namespace kelvo
