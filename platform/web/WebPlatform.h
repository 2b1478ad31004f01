// The browser's back end, on Emscripten's HTML5 interfaces and Web Audio:
// the back buffer shown on a 640 x 480 canvas that the page scales to fit
// with its aspect kept, the keyboard in DirectInput codes, the mouse through
// pointer lock, the four sounds through Web Audio, a clock on the page's
// timer and the message boxes as elements of the page.
//
// The browser runs the game one frame at a time (see app/web/main.cpp), so
// nothing here may wait: the game's sleep only holds the next frame back,
// and the question is asked by the page before the game starts.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/web/AnimationFramePacer.h"

namespace kelvo::web {

class WebKeyboard;
class WebMouse;

class WebPlatform {
public:
    // programFolder holds the bitmaps, waves and the score table.
    explicit WebPlatform(std::string programFolder);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    Platform& Get();
    AnimationFramePacer& Pacer();
    // The mouse was let go (the browser's Escape, another tab): the game
    // waits until the player clicks the picture again.
    bool Paused() const;
    // For the page's own controls: the keys it presses, the taps.
    WebKeyboard& Keys();
    WebMouse& Pointer();
    // Everything held is let go: nothing let go while the page is away is
    // reported.
    void LetGo();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::web
