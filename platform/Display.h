// The window and its back buffer. The game draws a 640 x 480 picture into
// the back buffer; Flip shows it, scaled to the window with its aspect kept.
#pragma once

#include <cstdint>

#include "media/Surface.h"

namespace kelvo {

class Display {
public:
    virtual ~Display() = default;
    // Takes the screen at w x h x bpp; false when it cannot.
    virtual bool Open(int32_t w, int32_t h, int32_t bpp) = 0;
    virtual bool IsOpen() const = 0;
    // Valid between Open and Close.
    virtual Surface& BackBuffer() = 0;
    // Shows the back buffer; throws GameFailure when the display is gone.
    virtual void Flip() = 0;
    // Gives the screen back; safe to call twice.
    virtual void Close() = 0;
    // Delivers pending window events. Returns false when the window was
    // asked to close.
    virtual bool PumpEvents() = 0;
};

}  // namespace kelvo
