/*
 * Holds one loaded bitmap, replacing it only after the new one has loaded and has its colour key.
 */
#include "engine/GeSurface.h"

namespace kelvo {

bool GeSurface::LoadSurface(const std::string& sFilename, int32_t lw, int32_t lh, int32_t lColorkey) {
    lastError_.clear();
    auto loaded = Surface::LoadBitmap(sFilename, lw, lh, &lastError_);
    if (!loaded) return false;
    // Only the low 16 bits of lColorkey are kept.
    loaded->SetColorKey(static_cast<uint16_t>(lColorkey));
    oDDS = std::move(loaded);
    return true;
}

void GeSurface::Done() { oDDS.reset(); }

}  // namespace kelvo
