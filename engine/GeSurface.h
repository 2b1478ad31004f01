// One off-screen surface loaded from a bitmap file, with black (or the given
// pixel value) as its source colour key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/Surface.h"

namespace kelvo {

class GeSurface {
public:
    std::unique_ptr<Surface> oDDS;

    // Loads the bitmap scaled to lw x lh; false when it cannot, with the
    // reason (naming the file) in LastError.
    bool LoadSurface(const std::string& sFilename, int32_t lw, int32_t lh, int32_t lColorkey);
    void Done();
    const std::string& LastError() const { return lastError_; }

private:
    std::string lastError_;
};

}  // namespace kelvo
