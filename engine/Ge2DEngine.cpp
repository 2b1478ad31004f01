/*
 * Opens the display, fills, writes on and flips its back buffer, counts frames, keeps the named
 * surfaces and draws clipped, zoomed sprites. Init has to succeed before drawing, since it
 * supplies both the back buffer pointer and the screen size that sprites are clipped to. A sprite
 * carries a surface name and no pointer, so DrawSprite looks the name up in the registry that
 * LoadSurface fills and KillSurface empties.
 */
#include "engine/Ge2DEngine.h"

#include "base/Numeric.h"

namespace kelvo {

namespace {

// Folds ASCII letters alone, whatever the locale: "Tiles" matches "TILES", while other bytes must
// be equal.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

void Ge2DEngine::InitFPS() { lTimer = platform_.clock.TickCount(); }

// Meant to be called once per frame, since it counts its own calls. The result keeps its old value
// until a call comes 1000 ticks or more after lTimer. That call counts too: 59 calls inside the
// window and the one that closes it give 60.
int32_t Ge2DEngine::FPS() {
    const int32_t t = platform_.clock.TickCount();
    // Compared in 64 bits, so a window near the end of the 32-bit range
    // still closes instead of failing.
    if (int64_t{t} < int64_t{lTimer} + 1000) {
        iFrameCount_ = Int(iFrameCount_) + 1;
    } else {
        lTimer = platform_.clock.TickCount();
        iFPS_ = Int(iFrameCount_) + 1;
        iFrameCount_ = 0;
    }
    return iFPS_;
}

bool Ge2DEngine::Init(int32_t ResX, int32_t ResY, int32_t BPP, bool Fullscreen) {
    try {
        if (!platform_.display.Open(ResX, ResY, BPP)) return false;
        resX_ = ResX;
        resY_ = ResY;
        bpp_ = BPP;
        fullscreen_ = Fullscreen;
        oBackBuffer = &platform_.display.BackBuffer();
        oBackBuffer->BltColorFill(Rect{0, 0, resX_, resY_}, 0);
        return true;
    } catch (const GameFailure&) {
        return false;
    }
}

void Ge2DEngine::PlotText(const std::string& sText, int32_t lx, int32_t ly, int32_t lColor, int32_t lRight) {
    if (!oBackBuffer) throw GameFailure("PlotText without a display");
    oBackBuffer->SetForeColor(static_cast<uint32_t>(lColor));
    oBackBuffer->DrawText(lx, ly, sText, lRight);
}

void Ge2DEngine::Clear(int32_t lColor) {
    if (!oBackBuffer) throw GameFailure("Clear without a display");
    // The fill takes a 16-bit pixel value, so the upper half of lColor is dropped; PlotText passes
    // on all 32 bits.
    oBackBuffer->BltColorFill(Rect{0, 0, resX_, resY_}, static_cast<uint16_t>(lColor));
}

void Ge2DEngine::Flip() {
    if (!oBackBuffer) throw GameFailure("Flip without a display");
    platform_.display.Flip();
}

void Ge2DEngine::Done() {
    // Dropped before the display closes, so later drawing meets a null pointer: PlotText, Clear
    // and Flip then throw, and DrawSprite returns silently.
    oBackBuffer = nullptr;
    platform_.display.Close();
}

bool Ge2DEngine::LoadSurface(const std::string& sName, const std::string& sFilename, int32_t lw, int32_t lh,
                             int32_t lColorkey) {
    lastLoadError_.clear();
    auto surface = std::make_unique<GeSurface>();
    if (!surface->LoadSurface(sFilename, lw, lh, lColorkey)) {
        lastLoadError_ = surface->LastError();
        return false;
    }
    // Checked after loading, so an unreadable file is reported ahead of a duplicate name. Refusing
    // duplicates keeps one entry per name, which lets KillSurface stop at its first match.
    if (FindSurface(sName)) {
        lastLoadError_ = "surface name already registered: " + sName;
        return false;
    }
    surfaces_.push_back(Entry{sName, std::move(surface)});
    return true;
}

// Succeeds for an unknown name too. Pointers that FindSurface gave out for this surface must not
// be used afterwards, as the entry owns it.
bool Ge2DEngine::KillSurface(const std::string& sName) {
    for (auto it = surfaces_.begin(); it != surfaces_.end(); ++it) {
        if (SameNameIgnoringCase(it->name, sName)) {
            it->surface->Done();
            surfaces_.erase(it);
            break;
        }
    }
    return true;
}

Surface* Ge2DEngine::FindSurface(std::string_view name) const {
    for (const auto& e : surfaces_) {
        if (SameNameIgnoringCase(e.name, name)) return e.surface->oDDS.get();
    }
    return nullptr;
}

std::shared_ptr<GeSprite> Ge2DEngine::CreateSprite(const std::string& sSurfaceName, int32_t lx, int32_t ly, int32_t lw,
                                                   int32_t lh) {
    auto sprite = std::make_shared<GeSprite>();
    CreateSpriteInto(*sprite, sSurfaceName, lx, ly, lw, lh);
    return sprite;
}

void Ge2DEngine::CreateSpriteInto(GeSprite& into, std::string_view sSurfaceName, int32_t sourceLeft, int32_t sourceTop,
                                  int32_t sourceWidth, int32_t sourceHeight) {
    into.lx = 0;
    into.ly = 0;
    into.lSpeedX = 0;
    into.lSpeedY = 0;
    into.i = 0;
    into.lZoom(1);
    into.lOffsetX = sourceLeft;
    into.lOffsetY = sourceTop;
    into.lWidth = sourceWidth;
    into.lHeight = sourceHeight;
    into.sSurfaceName.assign(sSurfaceName);
}

void Ge2DEngine::DrawSprite(const GeSprite& aSprite) {
    try {
        if (!oBackBuffer) return;
        Rect s{aSprite.lOffsetX, aSprite.lOffsetY, Lng(aSprite.lOffsetX) + aSprite.lWidth,
               Lng(aSprite.lOffsetY) + aSprite.lHeight};
        // The zoom scales only the screen rectangle; the source rectangle stays in surface pixels,
        // so each clip below divides the hidden screen pixels by the rounded zoom.
        const double z = aSprite.lZoom();
        Rect d{aSprite.lx, aSprite.ly, NearestI32(aSprite.lWidth * z + aSprite.lx),
               NearestI32(aSprite.lHeight * z + aSprite.ly)};
        if (aSprite.lx < 0) {
            d.left = 0;
            s.left = Lng(s.left) - Lng(aSprite.lx) / NearestI32(z);
        }
        if (aSprite.ly < 0) {
            d.top = 0;
            s.top = Lng(s.top) - Lng(aSprite.ly) / NearestI32(z);
        }
        // With a screen 800 wide, zoom 2, width 32 and lx 780, d.right is 844: 44 hidden columns
        // take 22 off the source, and the 10 left fill columns 780 to 799. The source is cut first
        // because it needs the unclipped d.right.
        if (d.right > resX_) {
            s.right = Lng(s.right) - (Lng(d.right) - resX_) / NearestI32(z);
            d.right = resX_;
        }
        if (d.bottom > resY_) {
            s.bottom = Lng(s.bottom) - (Lng(d.bottom) - resY_) / NearestI32(z);
            d.bottom = resY_;
        }
        const Surface* surface = FindSurface(aSprite.sSurfaceName);
        if (!surface) return;
        oBackBuffer->BltKeyed(d, *surface, s);
    } catch (const GameFailure&) {
        // A sprite that cannot be drawn draws nothing.
    }
}

}  // namespace kelvo
