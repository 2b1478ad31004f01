// The SDL back end with a virtual game controller plugged in and out while
// it runs: its buttons and stick reach the keyboard snapshot, and pulling it
// out lets go of what it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlPlatform.h"

namespace kelvo::sdl {
namespace {

constexpr size_t kUp = 200, kRight = 205, kSpace = 57, kReturn = 28;

int AttachPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "kelvo test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

int DeviceIndex(SDL_JoystickID id) {
    for (int k = 0; k < SDL_NumJoysticks(); ++k) {
        if (SDL_JoystickGetDeviceInstanceID(k) == id) return k;
    }
    return -1;
}

TEST(SdlController, HotPlugButtonsAndStick) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlPlatform sdl(Options({.fullscreen = false}));
    Keyboard& keyboard = sdl.Get().keyboard;
    ASSERT_TRUE(keyboard.Acquire());
    KeySnapshot keys;
    // The platform holds the controller subsystem for its whole life; the
    // test's own reference keeps the virtual device's functions available.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first plug" : "plugged in again");
        const int index = AttachPad();
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        keyboard.ReadState(keys);  // the arrival is announced
        EXPECT_EQ(keys[kSpace], 0);

        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        keyboard.ReadState(keys);
        EXPECT_EQ(keys[kSpace], 0x80);
        EXPECT_EQ(keys[kUp], 0x80);
        EXPECT_EQ(keys[kReturn], 0x80);
        EXPECT_EQ(keys[kRight], 0x80);

        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
        keyboard.ReadState(keys);
        EXPECT_EQ(keys[kReturn], 0);
        EXPECT_EQ(keys[kRight], 0);
        EXPECT_EQ(keys[kSpace], 0x80);

        // Pulled out with the buttons still held.
        SDL_JoystickClose(pad);
        ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndex(id)), 0) << SDL_GetError();
        keyboard.ReadState(keys);
        EXPECT_EQ(keys[kSpace], 0);
        EXPECT_EQ(keys[kUp], 0);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace kelvo::sdl
