// The back buffer shown on the page's 640 x 480 canvas, each RGB565 pixel
// turned into the canvas' RGBA bytes through one table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/TextRenderer.h"
#include "platform/Display.h"

namespace kelvo::web {

class WebDisplay : public Display {
public:
    // The back buffer draws its text with the platform's renderer.
    explicit WebDisplay(text::TextRenderer& text) : text_(text) {}

    bool Open(int32_t w, int32_t h, int32_t bpp) override;
    bool IsOpen() const override { return back_ != nullptr; }
    Surface& BackBuffer() override;
    void Flip() override;
    void Close() override { back_.reset(); }
    // The browser delivers its events between frames; nothing asks the
    // page to close but the browser itself, which ends everything.
    bool PumpEvents() override { return true; }

private:
    text::TextRenderer& text_;
    std::unique_ptr<Surface> back_;
    std::vector<uint32_t> rgba_;
    std::vector<uint32_t> table_;
};

}  // namespace kelvo::web
