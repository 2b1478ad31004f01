// Game controllers on the headless platform: controller events go in, the
// keyboard snapshot comes out with the arrows, Space and Return they hold and
// the controller's own bytes beside them; and a game in play takes them as it
// takes the keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/frmKelvo.h"
#include "platform/ControllerMap.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

// Indexes into a KeySnapshot. The first row holds the keyboard's keys and the second the
// controller's own bytes, so one d-pad press shows up under two indexes, such as kUp and kPadUp.
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kSpace = 57, kReturn = 28;
constexpr int kPadUp = pad::UP, kPadDown = pad::DOWN, kPadLeft = pad::LEFT, kPadRight = pad::RIGHT;

// One step of a table row. Each kind uses only some of the fields and the rest keep their
// defaults. The helpers below fill the struct by position, so a change in the order of the fields
// must be carried into them.
struct Event {
    enum Kind { Press, Let, Move, Plug, Unplug, Away } kind;
    int32_t pad = 0;
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::Other;
    int32_t value = 0;
};
Event Press(int32_t pad, PadButton b) { return {Event::Press, pad, b}; }
Event Let(int32_t pad, PadButton b) { return {Event::Let, pad, b}; }
// The button is filled with Other only to let the axis and the value land in their own fields.
Event Move(int32_t pad, PadAxis a, int32_t v) { return {Event::Move, pad, PadButton::Other, a, v}; }
Event Plug(int32_t pad) { return {Event::Plug, pad}; }
Event Unplug(int32_t pad) { return {Event::Unplug, pad}; }
Event Away() { return {Event::Away}; }

// Turns a step into the matching call on the map. The switch has no default, so a new kind without
// its own case would change nothing in the map. Away names no controller, since ReleaseAll lets go
// of what all of them hold.
void Feed(ControllerMap& map, const Event& e) {
    switch (e.kind) {
        case Event::Press: map.Button(e.pad, e.button, true); break;
        case Event::Let: map.Button(e.pad, e.button, false); break;
        case Event::Move: map.Axis(e.pad, e.axis, e.value); break;
        case Event::Plug: map.Added(e.pad); break;
        case Event::Unplug: map.Removed(e.pad); break;
        case Event::Away: map.ReleaseAll(); break;
    }
}

// Counts any byte that is not zero as held; the exact value of a held byte is checked apart, in
// the table test.
std::set<int> Down(const KeySnapshot& keys) {
    std::set<int> down;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k]) down.insert(static_cast<int>(k));
    }
    return down;
}

TEST(ControllerMap, EventsInKeysOut) {
    using B = PadButton;
    using A = PadAxis;
    // The edge itself still counts as rest: a stick at zone presses nothing, at zone + 1 it
    // presses right. On the Y axis negative is up.
    const int32_t zone = ControllerMap::kDeadZone;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::set<int> keys;
        std::vector<int> keyboard = {};  // keys held on the keyboard too
    };
    // A key stays down as long as one source holds it. With d-pad left pressed, the stick at
    // -20000 and the d-pad let go, kLeft and kPadLeft remain because the stick still holds them.
    const Case cases[] = {
        {"nothing plugged in", {}, {}},
        {"a controller at rest", {Plug(3)}, {}},
        {"d-pad directions", {Press(1, B::DpadUp), Press(1, B::DpadLeft)}, {kUp, kLeft, kPadUp, kPadLeft}},
        {"d-pad down and right", {Press(1, B::DpadDown), Press(1, B::DpadRight)}, {kDown, kRight, kPadDown, kPadRight}},
        {"south is Space, Start is Return",
         {Press(1, B::South), Press(1, B::Start)},
         {kSpace, kReturn, pad::SOUTH, pad::START}},
        {"east, west and north press only their own",
         {Press(1, B::East), Press(1, B::West), Press(1, B::North)},
         {pad::EAST, pad::WEST, pad::NORTH}},
        {"other buttons press nothing", {Press(1, B::Other)}, {}},
        {"a button let go", {Press(1, B::South), Let(1, B::South)}, {}},
        {"stick at the edge of the dead zone", {Move(1, A::LeftX, zone), Move(1, A::LeftY, -zone)}, {}},
        {"stick just past it",
         {Move(1, A::LeftX, zone + 1), Move(1, A::LeftY, -zone - 1)},
         {kRight, kUp, kPadRight, kPadUp}},
        {"stick full left and down",
         {Move(1, A::LeftX, -32768), Move(1, A::LeftY, 32767)},
         {kLeft, kDown, kPadLeft, kPadDown}},
        {"stick back to rest", {Move(1, A::LeftX, 30000), Move(1, A::LeftX, 1200)}, {}},
        {"the right stick presses nothing", {Move(1, A::Other, 32767)}, {}},
        {"d-pad and stick on one key: the d-pad let go",
         {Press(1, B::DpadLeft), Move(1, A::LeftX, -20000), Let(1, B::DpadLeft)},
         {kLeft, kPadLeft}},
        {"d-pad and stick on one key: the stick back",
         {Press(1, B::DpadLeft), Move(1, A::LeftX, -20000), Move(1, A::LeftX, 0)},
         {kLeft, kPadLeft}},
        {"d-pad and stick opposite",
         {Press(1, B::DpadLeft), Move(1, A::LeftX, 20000)},
         {kLeft, kRight, kPadLeft, kPadRight}},
        {"two controllers, one lets go",
         {Press(1, B::South), Press(2, B::South), Let(1, B::South)},
         {kSpace, pad::SOUTH}},
        {"pulled out while held",
         {Press(1, B::DpadUp), Move(1, A::LeftX, 32767), Press(2, B::Start), Unplug(1)},
         {kReturn, pad::START}},
        {"plugged in again starts at rest", {Press(1, B::South), Unplug(1), Plug(1)}, {}},
        {"the window left: all let go", {Press(1, B::South), Move(2, A::LeftY, -32768), Away()}, {}},
        {"a key held on the keyboard stays down", {Press(1, B::DpadUp), Let(1, B::DpadUp)}, {kUp}, {kUp}},
        {"keyboard and controller together", {Press(1, B::South)}, {kSpace, kLeft, pad::SOUTH}, {kLeft}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case, so nothing held in one row reaches the next.
        headless::HeadlessPlatform hp;
        ASSERT_TRUE(hp.keyboard.Acquire());
        // The keyboard's keys go down before the controller's events, so the row that presses and
        // lets go d-pad up shows that the release leaves the keyboard's own kUp down.
        for (int k : c.keyboard) hp.keyboard.Press(k);
        for (const Event& e : c.events) Feed(hp.keyboard.controllers, e);
        KeySnapshot keys;
        hp.keyboard.ReadState(keys);
        // Comparing whole sets catches a key pressed too many as well as one missing.
        EXPECT_EQ(Down(keys), c.keys);
        for (int k : c.keys) EXPECT_EQ(keys[static_cast<size_t>(k)], 0x80) << k;
    }
}

// The second Added(2) adds nothing, and the button from 7 counts it as present, which makes three:
// 1, 2 and 7. Removing 7 and 1 leaves one, and removing the unknown 42 changes nothing.
TEST(ControllerMap, APulledOutControllerIsForgotten) {
    ControllerMap map;
    map.Added(1);
    map.Added(2);
    map.Added(2);
    map.Button(7, PadButton::South, true);  // events before its arrival was seen
    EXPECT_EQ(map.Count(), 3u);
    map.Removed(7);
    map.Removed(1);
    map.Removed(42);
    EXPECT_EQ(map.Count(), 1u);
}

// A game in play takes the controller as it takes the keys: the stick moves
// the ship, the south button fires, Start pauses.
TEST(ControllerMap, PlaysTheGame) {
    test::GameHarness h;
    h.game.blnGameStarted = true;
    h.SetUp();
    ControllerMap& pad = h.hp.keyboard.controllers;
    h.hp.clock.sleepAdvances = true;
    h.hp.clock.Advance(1);
    pad.Added(0);

    // The ship moves 10 a pass: two passes to the right give x0 + 20, and one back to the left
    // gives x0 + 10.
    const int32_t x0 = h.game.oPlayer->lx;
    pad.Axis(0, PadAxis::LeftX, 32767);
    h.Pass();
    h.Pass();
    EXPECT_EQ(h.game.oPlayer->lx, x0 + 20);
    // The stick is centred first, since a stick to the right and d-pad left would hold both arrows
    // at once.
    pad.Axis(0, PadAxis::LeftX, 0);
    pad.Button(0, PadButton::DpadLeft, true);
    h.Pass();
    EXPECT_EQ(h.game.oPlayer->lx, x0 + 10);
    pad.Button(0, PadButton::DpadLeft, false);

    const int32_t bullets = h.game.cPlayerBullets.Count();
    pad.Button(0, PadButton::South, true);
    h.Pass();
    EXPECT_GT(h.game.cPlayerBullets.Count(), bullets);
    EXPECT_EQ(h.hp.audio.played.back(), h.hp.Get().programFolder + "/shot.wav");
    pad.Button(0, PadButton::South, false);

    // Shows that the pause below comes from Start and not from an earlier pass.
    EXPECT_FALSE(h.game.blnPaused);
    pad.Button(0, PadButton::Start, true);
    h.Pass();
    EXPECT_TRUE(h.game.blnPaused);

    // Pulled out while Start is held: the menu does not see Return any more.
    pad.Removed(0);
    // Read straight from the keyboard without another pass, so the result depends on the removal
    // alone; Start was never let go.
    KeySnapshot keys;
    h.hp.keyboard.ReadState(keys);
    EXPECT_EQ(keys[kReturn], 0);
}

}  // namespace
}  // namespace kelvo
